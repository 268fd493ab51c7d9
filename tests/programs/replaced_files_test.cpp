#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "programs/jobs.h"

namespace faunarc::test {
namespace {

namespace fs = std::filesystem;

/// A run that replaces files which are already there.
struct Replacing {
    std::string name;
    std::string command;
    std::string script;
    std::vector<std::string> outputs;

    /// Inputs that make the run fail when they read as written in place and never finished, in
    /// some after the outputs are begun.
    std::vector<std::string> unfinished_inputs;

    /// The keys up to the last question, where the run is left with Esc or ended.
    std::string to_last_question;
    bool esc_leaves = true;

    /// The other inputs whose cut the run must find before it writes. A selection file or a
    /// code criterion file cut at a line end reads as a shorter one, and is none of them.
    std::vector<std::string> cut_inputs;

    /// An input that the run turns down and goes on, when it begins with "****".
    std::string refused_input;
};

void PrintTo(const Replacing& run, std::ostream* out) {
    *out << run.name;
}

const std::string ranges = "A\\Z,,BOS\\SUS," + repeat(",", 8);
const std::string recoding = "SUS,BOS," + repeat(",", 9);

// At combine's last question, for the next input, Esc ends the list as RETURN does.
const std::vector<std::string> set_companions = {"SITE.AU~", "SITE.CM~", "SITE.MS~", "SITE.BT~",
                                                 "SITE.AG~"};

std::vector<std::string> with(std::vector<std::string> names,
                              const std::vector<std::string>& more) {
    names.insert(names.end(), more.begin(), more.end());
    return names;
}

// At combine's last question, for the next input, Esc ends the list as RETURN does.
const Replacing replacing_runs[] = {
    {"Subselect",
     "subselect -1SITE",
     "A," + ranges,
     {"SITE.F~A"},
     {"SITE.CT~"},
     "A,A\\Z,,BOS\\SUS",
     true,
     {"SITE.F~~"}},
    {"SubselectByAlternativeContexts",
     "subselect -1SITE -3ALT",
     "A," + ranges,
     {"SITE.F~A"},
     {"SITE.CT~", "ALT.CT~"},
     "A,A\\Z,,BOS\\SUS",
     true,
     {"SITE.F~~"}},
    {"Tabselect",
     "tabselect #nSITE #1 $fpick $m",
     "",
     {"SITE.F~$"},
     {"SITE.CT~"},
     "",
     true,
     {"SITE.F~~", "SITE.AU~", "SITE.MS~"}},
    {"Recode",
     "recode -1SITE",
     "2codes,A,",
     {"SITE.F~A"},
     {"SITE.F~~", "SITE.CT~"},
     "2codes,A",
     true,
     {"SITE.CT~"}},
    {"CodeCriteria", "recode -1SITE", "1" + recoding + "new,", {"NEW.CR~"}, {}, "1" + recoding},
    {"Recontext",
     "recontext",
     "2contexts,site,alt,",
     {"ALT.CT~"},
     {"SITE.CT~"},
     "2contexts,site,alt",
     true,
     with({"CONTEXTS.CR~", "SITE.F~~"}, set_companions)},
    // Only Esc or an empty new context finishes the file; an end in between leaves the old one.
    {"RecontextTyped",
     "recontext",
     "3site,alt,X,A\\Z,,,",
     {"ALT.CT~"},
     {"SITE.CT~"},
     "3site,alt,X,A\\Z,,Y",
     false},
    {"ContextCriteria", "recontext", "1new,X,A\\Z,,,", {"NEW.CR~"}, {}, "1new"},
    {"Index",
     "index -1SITE -2~",
     "ix,1234567 ",
     {"IX.IX~"},
     {"SITE.CT~"},
     "ix,123456",
     true,
     {"SITE.F~~"}},
    {"Tabsort",
     "tabsort #nSITE #cALT",
     "91,",
     {"TMP~~~~~.IX~"},
     {"ALT.CT~"},
     "9",
     true,
     {"SITE.F~~"}},
    {"Compact",
     "compact",
     "site,,,old,",
     {"OLD."},
     {"SITE.CT~"},
     "site,,,old",
     true,
     with({"SITE.F~~"}, set_companions)},
    {"CombineOverwrite",
     "combine",
     "old,Osite,,,,",
     {"OLD."},
     {"SITE.CT~"},
     "old,Osite,,,",
     false,
     with({"SITE.F~~"}, set_companions)},
    {"Listing",
     "entry -1SITE -2~",
     "RFraw,{Esc}{Esc}",
     {"RAW.PRN"},
     {"SITE.CT~"},
     "RFraw",
     true,
     with({"SITE.F~~"}, set_companions)},
    {"IndexedListing",
     "entry -1SITE -2~ -3ALT",
     "IFlisting,ix,{Esc}{Esc}",
     {"LISTING.PRN"},
     {"SITE.CT~"},
     "IFlisting,ix",
     true,
     with({"SITE.F~~", "ALT.CT~", "IX.IX~"}, set_companions),
     "IX.IX~"},
    {"Totals",
     "entry -1SITE -2~ -3ALT",
     "TFtotals,ix,{Esc}{Esc}",
     {"TOTALS.PRN"},
     {"SITE.CT~"},
     "TFtotals,ix",
     true,
     with({"SITE.F~~", "ALT.CT~", "IX.IX~"}, set_companions),
     "IX.IX~"},
    {"Text",
     "tabulate #nSITE $a",
     "FSout, ",
     {"OUT.DAT"},
     {"SITE.CT~"},
     "FSout",
     true,
     {"SITE.F~~", "TMP~~~~~.IX~"}},
    {"Worksheet",
     "tabulate #nSITE $a",
     "FLout, ",
     {"OUT.WKS"},
     {"SITE.CT~"},
     "FLout",
     true,
     {"SITE.F~~", "TMP~~~~~.IX~"}},
    {"Dif",
     "tabulate #nSITE",
     "FDout, ",
     {"OUT.DIF"},
     {"SITE.CT~"},
     "FDout",
     true,
     {"SITE.F~~", "TMP~~~~~.IX~"}},
};

class ReplacedFiles : public Sandbox, public testing::WithParamInterface<Replacing> {
protected:
    ReplacedFiles() {
        write_job_folder(job.command);
        for (const std::string& output : job.outputs) {
            if (!output.ends_with('.') && !exists(output)) {
                write_file(output, "Old output.\r\n");
            }
        }
        start = read_folder();
    }

    /// The outputs hold their old bytes, and no file of their names is left beside them.
    testing::AssertionResult outputs_as_before() const { return outputs_as_in(start); }

    /// However the run ended, it left no file that was not there before, work files included.
    testing::AssertionResult nothing_left_behind() const {
        for (const auto& [name, bytes] : read_folder()) {
            if (!start.contains(name) && !is_output(name)) {
                return testing::AssertionFailure() << name << " is left behind";
            }
        }
        return testing::AssertionSuccess();
    }

    testing::AssertionResult outputs_as_in(const Folder& expected) const {
        const Folder now = read_folder();
        for (const auto& [name, bytes] : now) {
            if (is_output(name) && (!expected.contains(name) || expected.at(name) != bytes)) {
                return testing::AssertionFailure() << name << " has changed or is new";
            }
        }
        for (const auto& [name, bytes] : expected) {
            if (is_output(name) && !now.contains(name)) {
                return testing::AssertionFailure() << name << " is gone";
            }
        }
        return testing::AssertionSuccess();
    }

    static void forget_records_of_whole_sets() {
        for (const auto& [name, bytes] : read_folder()) {
            const std::string data = name.substr(0, name.size() - 3) + "F~~";
            if (name.ends_with(".RP~") && !(exists(data) && read_file(data).starts_with("****"))) {
                fs::remove(name);
            }
        }
    }

    bool is_output(const std::string& name) const {
        return std::ranges::any_of(
            job.outputs, [&](const std::string& output) { return name.starts_with(output); });
    }

    /// Runs the job undisturbed and keeps its steps, what it leaves and the names that its
    /// replacements take; then puts the folder back as it was.
    void run_whole() {
        disk.allows = [&](const DiskStep& step) {
            steps.push_back(step);
            return true;
        };
        ASSERT_TRUE(finished(run(job.command, job.script)));
        disk.allows = [](const DiskStep& /*step*/) { return true; };
        end = read_folder();
        // A new set's record of what its files are to be takes a name too, but only for the run.
        for (const DiskStep& step : steps) {
            if (step.kind == DiskStep::rename && is_output(step.file) && end.contains(step.file)) {
                replaced.push_back(step.file);
            }
        }
        ASSERT_FALSE(replaced.empty()) << "the run must replace something";
        restore_folder(start);
    }

    const Replacing& job = GetParam();
    Folder start;
    std::vector<DiskStep> steps;
    Folder end;
    std::vector<std::string> replaced;
};

/// What a file is besides its bytes.
struct Standing {
    fs::file_type type;
    unsigned permissions;
    uid_t owner;
    gid_t group;
    nlink_t links;

    bool operator==(const Standing&) const = default;
};

void PrintTo(const Standing& standing, std::ostream* out) {
    *out << "type " << static_cast<int>(standing.type) << ", mode " << std::oct
         << standing.permissions << std::dec << ", owner " << standing.owner << ':'
         << standing.group << ", links " << standing.links;
}

Standing standing_of(const std::string& name) {
    struct stat status {};
    EXPECT_EQ(::lstat(name.c_str(), &status), 0) << name;
    return {fs::symlink_status(name).type(), status.st_mode & 07777U, status.st_uid, status.st_gid,
            status.st_nlink};
}

std::map<std::string, Standing> standings_of(const std::vector<std::string>& names) {
    std::map<std::string, Standing> standings;
    for (const std::string& name : names) {
        standings.emplace(name, standing_of(name));
    }
    return standings;
}

/// A group that a file of this user's may be given, other than the user's own.
std::optional<gid_t> another_group() {
    if (::geteuid() == 0) {
        return ::getegid() + 1;
    }
    std::vector<gid_t> groups(static_cast<std::size_t>(::getgroups(0, nullptr)));
    groups.resize(
        static_cast<std::size_t>(::getgroups(static_cast<int>(groups.size()), groups.data())));
    const auto other =
        std::ranges::find_if(groups, [](gid_t group) { return group != ::getegid(); });
    return other == groups.end() ? std::nullopt : std::optional(*other);
}

/// Another user, whose file a program must not take for its own; none unless this one is root.
std::optional<uid_t> another_user() {
    return ::geteuid() == 0 ? std::optional<uid_t>(::geteuid() + 4242) : std::nullopt;
}

TEST_P(ReplacedFiles, ARunThatIsRefusedOrLeftKeepsTheOldFiles) {
    const Outcome whole = run(job.command, job.script);
    ASSERT_TRUE(finished(whole));
    ASSERT_FALSE(outputs_as_before()) << "the run must replace something";

    if (!job.unfinished_inputs.empty()) {
        restore_folder(start);
        for (const std::string& input : job.unfinished_inputs) {
            patch_file(input, 0, "****");
        }
        const Outcome refused = run(job.command, job.script);
        EXPECT_TRUE(failed_with(refused, ""));
        EXPECT_TRUE(outputs_as_before()) << "refused";
        EXPECT_TRUE(nothing_left_behind()) << "refused";
    }
    if (!job.refused_input.empty()) {
        restore_folder(start);
        patch_file(job.refused_input, 0, "****");
        EXPECT_TRUE(finished(run(job.command, job.script)));
        EXPECT_TRUE(outputs_as_before()) << "turned down";
        EXPECT_TRUE(nothing_left_behind()) << "turned down";
    }
    if (!job.to_last_question.empty()) {
        if (job.esc_leaves) {
            restore_folder(start);
            run(job.command, job.to_last_question + "{Esc}{Esc}{Esc}");
            EXPECT_TRUE(outputs_as_before()) << "left with Esc";
            EXPECT_TRUE(nothing_left_behind()) << "left with Esc";
        }
        restore_folder(start);
        const Outcome interrupted = run(job.command, job.to_last_question);
        EXPECT_NE(interrupted.status, 0);
        EXPECT_TRUE(outputs_as_before()) << "interrupted";
        EXPECT_TRUE(nothing_left_behind()) << "interrupted";
    }
}

/// How an input that a run reads is cut short.
struct Cut {
    std::string name;
    std::function<void(const std::string& input)> make;

    /// Whether it applies only to a file of a set or a context file.
    bool of_records = false;
};

const Cut cuts[] = {
    // A line of a text file without its line end still reads whole: such a file loses a line.
    {"its last byte",
     [](const std::string& input) {
         std::string bytes = read_file(input);
         bytes.pop_back();
         if (input.ends_with(".CR~")) {
             bytes.erase(bytes.find_last_of('\n') + 1);
         }
         write_file(input, bytes);
     }},
    // Only the cut itself shows then: whatever the entries refer to is whole, and so is every
    // entry, so what is salvaged reads as a whole file.
    {"a last record that nothing refers to",
     [](const std::string& input) {
         set_header(input, static_cast<long long>(fs::file_size(input)) + record_size(input));
     },
     true},
};

// What is left of a cut input may be less than the old output holds.
TEST_P(ReplacedFiles, AnInputCutShortKeepsTheOldFiles) {
    std::vector<std::string> inputs = job.cut_inputs;
    for (const std::string& input : job.unfinished_inputs) {
        if (std::ranges::find(inputs, input) == inputs.end()) {
            inputs.push_back(input);
        }
    }
    for (const auto& [cut, make, of_records] : cuts) {
        for (const std::string& input : inputs) {
            if (of_records && (input.ends_with(".IX~") || input.ends_with(".CR~"))) {
                continue;
            }
            SCOPED_TRACE(input + " without " + cut);
            restore_folder(start);
            make(input);
            const Outcome outcome = run(job.command, job.script);
            // An index that does not fit is turned down, and the run goes on without it.
            EXPECT_TRUE(input == job.refused_input ? finished(outcome)
                                                   : failed_with(outcome, input));
            EXPECT_TRUE(outputs_as_before());
        }
    }
}

// Whatever stands at a draft's name, the run's own new file takes the old one's place, and what
// that name led to stays as it was.
TEST_P(ReplacedFiles, WhateverStandsAtADraftsNameGivesWayAndIsNeverWrittenThrough) {
    run_whole();
    const auto user_file = [](const std::string& draft) {
        write_file(draft, "notes\n");
        fs::permissions(draft, fs::perms::all);
        if (const std::optional<uid_t> user = another_user()) {
            ASSERT_EQ(::chown(draft.c_str(), *user, -1), 0);
        }
    };
    const auto stale_draft = [](const std::string& draft) {
        write_file(draft, "half a dra");
        fs::permissions(draft, fs::perms::owner_read | fs::perms::owner_write);
    };
    const std::pair<std::string, std::function<void(const std::string&)>> plantings[] = {
        {"a link", [](const std::string& draft) { fs::create_symlink("thesis.txt", draft); }},
        {"a hard link",
         [](const std::string& draft) { fs::create_hard_link("thesis.txt", draft); }},
        {"a user's file", user_file},
        {"a stale draft", stale_draft},
    };
    for (const auto& [what, plant] : plantings) {
        SCOPED_TRACE(what + " at the draft's name");
        restore_folder(start);
        write_file("thesis.txt", "notes\n");
        const std::map<std::string, Standing> before = standings_of(replaced);
        for (const std::string& name : replaced) {
            plant(name + "$");
        }
        EXPECT_TRUE(finished(run(job.command, job.script)));
        EXPECT_EQ(read_file("thesis.txt"), "notes\n");
        EXPECT_EQ(standing_of("thesis.txt").links, 1U);
        for (const std::string& name : replaced) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(name + "$"))) << name;
            EXPECT_EQ(read_file(name), end.at(name));
        }
        EXPECT_EQ(standings_of(replaced), before);
    }
}

// The new file is the old one in all but its bytes: who may read it, and whether it may be
// replaced at all. Root, who may write anything, keeps a file that nobody may write.
TEST_P(ReplacedFiles, TheNewFileHasTheOldOnesRightsAndAFileThatMayNotBeWrittenIsRefused) {
    run_whole();
    const std::optional<gid_t> group = another_group();
    for (const std::string& name : replaced) {
        fs::permissions(name,
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        if (group) {
            ASSERT_EQ(::chown(name.c_str(), -1, *group), 0);
        }
    }
    const std::map<std::string, Standing> before = standings_of(replaced);
    EXPECT_TRUE(finished(run(job.command, job.script)));
    for (const std::string& name : replaced) {
        EXPECT_EQ(read_file(name), end.at(name));
    }
    EXPECT_EQ(standings_of(replaced), before);

    restore_folder(start);
    for (const std::string& name : replaced) {
        fs::permissions(name,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    const Outcome refused = run(job.command, job.script);
    EXPECT_TRUE(failed_with(refused, "Cannot open "));
    EXPECT_TRUE(contains(refused.complaint, "Permission denied"));
    EXPECT_TRUE(outputs_as_before());
}

// Up to the rename that puts it in place, the old file stands; after it, the new one.
TEST_P(ReplacedFiles, AFailedWriteAtAnyStepKeepsTheOldFilesAndIsReported) {
    run_whole();
    const auto first_rename = std::ranges::find_if(steps, [&](const DiskStep& step) {
        return step.kind == DiskStep::rename && std::ranges::count(replaced, step.file) > 0;
    });
    ASSERT_NE(first_rename, steps.end());
    const auto committed_at = static_cast<std::size_t>(first_rename - steps.begin());

    // Once, or at every step of its kind from there on, as on a disk whose renames stop working.
    for (std::size_t failing = 0; failing < steps.size(); ++failing) {
        for (const bool sticks : {false, true}) {
            SCOPED_TRACE("step " + std::to_string(failing) + " on " + steps[failing].file +
                         (sticks ? " and every one of its kind after it" : ""));
            restore_folder(start);
            std::size_t step_number = 0;
            disk.allows = [&](const DiskStep& step) {
                const std::size_t number = step_number++;
                return sticks ? number < failing || step.kind != steps[failing].kind
                              : number != failing;
            };
            const Outcome outcome = run(job.command, job.script);
            if (steps[failing].kind == DiskStep::remove ||
                steps[failing].kind == DiskStep::write_back) {
                // A work file that cannot be removed does no harm, nor a write-back that never
                // began, nor the record of a new set that is complete.
                forget_records_of_whole_sets();
                EXPECT_TRUE(outputs_as_before() || outputs_as_in(end));
                continue;
            }
            EXPECT_TRUE(failed_with(outcome, "File error on ") ||
                        failed_with(outcome, "Cannot open "));
            EXPECT_TRUE(nothing_left_behind());
            if (failing <= committed_at) {
                EXPECT_TRUE(outputs_as_before());
                continue;
            }
            // From the first rename on, a set is the new one: the next program to open it finishes
            // what the run could not, and the message says so.
            if (const std::string& set = job.outputs.front(); set.ends_with('.')) {
                EXPECT_TRUE(outcome.paused_at("The new set is in place") ||
                            outcome.paused_at("The set holds this run all the same"));
                disk.allows = [](const DiskStep& /*step*/) { return true; };
                run("index -1" + set.substr(0, set.size() - 1) + " -2~", "");
                forget_records_of_whole_sets();
            }
            EXPECT_TRUE(outputs_as_in(end));
        }
    }
}

// Drafts in a folder are made one at a time. A program stopped in that moment, or anything else
// that holds the folder, must not hold every later run there for good without a word: the run
// waits a moment, then is refused before it writes.
TEST_P(ReplacedFiles, AFolderThatAnotherProgramHoldsIsRefusedBeforeAnythingIsWritten) {
    const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(folder, LOCK_EX), 0);
    const Outcome outcome = run_executable(job.command, job.script, std::chrono::seconds(60));
    ::close(folder);
    EXPECT_TRUE(failed_with(outcome, "another program is writing in this folder"));
    EXPECT_TRUE(outputs_as_before());
    EXPECT_TRUE(nothing_left_behind());
}

// What cannot be cleared from a draft's name, such as a folder, is the draft's fault, and the
// message names the draft: the file that it would replace is a plain file, and stays as it was.
TEST_P(ReplacedFiles, AFolderAtADraftsNameIsReportedUnderTheDraftsName) {
    run_whole();
    for (const std::string& name : replaced) {
        SCOPED_TRACE(name);
        restore_folder(start);
        fs::create_directory(name + "$");
        const Outcome outcome = run(job.command, job.script);
        EXPECT_TRUE(failed_with(outcome, "Cannot open "));
        EXPECT_TRUE(contains(outcome.complaint, name + "$"));
        EXPECT_TRUE(contains(outcome.complaint, "(Is a directory)"));
        EXPECT_TRUE(outputs_as_before());
        fs::remove(name + "$");
    }
}

// A folder held for a moment, as while another program makes a draft there, is waited for: the
// run goes on once it is free, and ends as if it had never been held.
TEST_P(ReplacedFiles, AFolderThatAnotherProgramHoldsForAMomentIsWaitedFor) {
    run_whole();
    // Long beside the making of a draft, short beside how long a run waits.
    constexpr auto moment = std::chrono::milliseconds(200);
    int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(folder, LOCK_EX), 0);
    const auto held_since = std::chrono::steady_clock::now();
    at_attending = [&] {
        if (folder >= 0 && std::chrono::steady_clock::now() - held_since >= moment) {
            ::close(std::exchange(folder, -1));
        }
    };
    const Outcome outcome = run(job.command, job.script);
    at_attending = nullptr;
    if (folder >= 0) {
        ::close(folder);
    }
    EXPECT_TRUE(finished(outcome));
    forget_records_of_whole_sets();
    EXPECT_TRUE(outputs_as_in(end));
    EXPECT_TRUE(nothing_left_behind());
}

INSTANTIATE_TEST_SUITE_P(Runs, ReplacedFiles, testing::ValuesIn(replacing_runs));

class HeldFolder : public Sandbox {};

// A set that compact or combine made has no code file of its own yet; entry makes it as a copy,
// which needs the folder. When that is refused, no entry may be filed, or it would be typed again.
TEST_F(HeldFolder, EntryIntoASetWithoutItsCodeFileIsRefusedBeforeAnEntryIsFiled) {
    write_set("SITE", small_assemblage());
    ASSERT_FALSE(exists("SITE.COD"));
    const Folder before = read_folder();
    const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(folder, LOCK_EX), 0);
    const Outcome outcome = run_executable("entry -1SITE -2~", "FA," + form("BOS") + ",{Esc}{Esc}",
                                           std::chrono::seconds(60));
    ::close(folder);
    EXPECT_TRUE(failed_with(outcome, "another program is writing in this folder"));
    EXPECT_TRUE(contains(outcome.complaint, "A:\\SITE.COD"));
    EXPECT_EQ(read_folder(), before) << changed_files(before, read_folder());
}

}  // namespace
}  // namespace faunarc::test
