#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <iterator>

#include "programs/jobs.h"

namespace faunarc::test {
namespace {

namespace fs = std::filesystem;

const std::string companion_extensions[] = {"CT~", "AU~", "CM~", "MS~", "BT~", "AG~"};

/// The seven files of a set whose data file is the one named.
std::vector<std::string> files_of_set(const std::string& data_file) {
    std::vector<std::string> names = {data_file};
    const std::string set = data_file.substr(0, data_file.find('.') + 1);
    for (const std::string& extension : companion_extensions) {
        names.push_back(set + extension);
    }
    return names;
}

using WholeSets = JobTest;

/// The set that the job opens, if any. Saving criteria names the set only for its code file.
std::optional<std::string> opened_set(const Job& job) {
    if (job.name.starts_with("Save")) {
        return std::nullopt;
    }
    for (const std::string word : {"-1", "#n"}) {
        if (const auto at = job.command.find(word); at != std::string::npos) {
            return job.command.substr(at + 2, job.command.find(' ', at) - at - 2);
        }
    }
    const bool typed = job.command == "recontext" || job.command.starts_with("com");
    return typed && job.script.find("site,") != std::string::npos ? std::optional("SITE")
                                                                  : std::nullopt;
}

/// Whether the job opens the set, by a word of its command or as a name that it asks for.
/// Saving code criteria names the set only for its code file.
bool opens(const Job& job, const std::string& set) {
    std::string typed_name = set + ",";
    std::ranges::transform(typed_name, typed_name.begin(), ::tolower);
    const bool asks = job.command == "compact" || job.command.starts_with("combine") ||
                      job.command == "recontext";
    return job.name != "SaveCodeCriteria" &&
           (job.command.find(set) != std::string::npos ||
            (asks && job.script.find(typed_name) != std::string::npos));
}

// Opening the rest would make them empty, and the entries would lose their data. So a set of which
// one file is there is no new set either: that file may be an alternative context file.
TEST_P(WholeSets, ASetWithoutOneOfItsCompanionsIsRefusedAndNoneIsMade) {
    const std::optional<std::string> set = opened_set(job);
    if (!set) {
        GTEST_SKIP() << "works on no set";
    }
    if (!exists(*set + ".F~~")) {
        write_set(*set, {});
        start = read_folder();
    }
    const std::vector<std::string> seven = files_of_set(*set + ".F~~");
    for (const std::string& kept : seven) {
        restore_folder(start);
        for (const std::string& name : seven) {
            if (name != kept) {
                fs::remove(name);
            }
        }
        const Folder before = read_folder();
        const Outcome outcome = run(job.command, job.script);
        EXPECT_TRUE(outcome.complaint.starts_with("Cannot open ")) << outcome.complaint;
        for (const std::string& name : seven) {
            // Beside the data file of a set left mid-replacement, the run's draft is no loss.
            const bool as_draft = kept == seven.front() && start.contains(name + "$");
            EXPECT_EQ(static_cast<bool>(contains(outcome.complaint, name)),
                      name != kept && !as_draft)
                << name << " with " << kept << " alone";
        }
        EXPECT_EQ(changed_files(before, read_folder()), "") << kept << " alone";
    }
    for (const std::string& missing : seven) {
        if (start.contains(missing + "$")) {
            continue;  // Of a set left mid-replacement: its draft takes the name.
        }
        restore_folder(start);
        fs::remove(missing);
        const Folder before = read_folder();
        const Outcome outcome = run(job.command, job.script);
        EXPECT_TRUE(failed_with(outcome, missing)) << missing;
        EXPECT_TRUE(outcome.complaint.starts_with("Cannot open ")) << outcome.complaint;
        EXPECT_EQ(changed_files(before, read_folder()), "") << "without " << missing;
    }
}

// A run stopped between the first rename of a new set and its last leaves the set to whichever
// program opens it next, reader or writer: it finishes the set from what is on the disk, before
// anything else is checked (a new set has its companions only as drafts), and then works on it
// as on any other.
TEST_P(WholeSets, ASetLeftMidReplacementIsFinishedByTheFirstProgramThatOpensIt) {
    std::vector<std::string> opened;
    std::ranges::copy_if(std::vector<std::string>{"SITE", "OLD"}, std::back_inserter(opened),
                         [&](const std::string& set) { return opens(job, set); });
    if (opened.empty()) {
        GTEST_SKIP() << "opens no set";
    }
    ASSERT_TRUE(finished(run(job.command, job.script)));
    const Folder end = read_folder();
    const std::pair<std::optional<Bones>, int> pictures[] = {
        {Bones{bone("STALE", "BOS").noted("Stale.")}, 0},
        {Bones{bone("STALE", "BOS").noted("Stale.")}, 4},
        {std::nullopt, 0},
        {std::nullopt, 6},
    };
    for (const std::string& set : opened) {
        for (const auto& [old, in_place] : pictures) {
            SCOPED_TRACE(set + (old ? " over an old set, " : " as a new set, ") +
                         std::to_string(in_place) + " companions in place");
            restore_folder(start);
            const Bones bones = read_set(start, set.c_str()).value();
            for (const auto& [name, bytes] : set_files(set, bones)) {
                ASSERT_EQ(bytes, start.at(name)) << "the set is not as the fixture makes it";
                std::filesystem::remove(name);
            }
            write_files(set_mid_replacement(set, old, bones, in_place));
            EXPECT_TRUE(finished(run(job.command, job.script)));
            const Folder now = read_folder();
            for (const auto& [name, bytes] : now) {
                EXPECT_TRUE(end.contains(name) && end.at(name) == bytes) << name;
            }
            for (const auto& [name, bytes] : end) {
                EXPECT_TRUE(now.contains(name)) << name << " is missing";
            }
        }
    }
}

/// What may stand at a name where a program expects a file.
enum class Stand { folder, pipe, loop, dangling_link };

void make_stand(const std::string& name, Stand stand) {
    switch (stand) {
    case Stand::folder:
        fs::create_directory(name);
        break;
    case Stand::pipe:
        ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
        break;
    case Stand::loop:
        fs::create_symlink(name, name);
        break;
    case Stand::dangling_link:
        fs::create_symlink("gone", name);
        break;
    }
}

// Only a name that is not there at all is a missing file, of which some programs have a default or
// make one. Whatever stands there, a link that leads nowhere included, is refused by a run that
// reads the file, as a folder is; and a run that does not read it does as it would otherwise.
TEST_P(WholeSets, WhatIsNoFileIsRefusedWithoutWaiting) {
    const std::string names[] = {"CONFIG.CF~", "codefile.cod", "SITE.COD",     "NEW.COD",
                                 "SITE.F~~",   "SITE.CT~",     "SITE.MS~",     "SITE.F~A",
                                 "ALT.CT~",    "IX.IX~",       "TMP~~~~~.IX~", "pick",
                                 "CODES.CR~",  "CONTEXTS.CR~"};
    // Every program but combine reads the configuration, so none may go on without it.
    const bool configured = !job.command.starts_with("combine");
    for (const std::string& name : names) {
        // A link where an output goes is replaced like any file there.
        const bool output =
            name.starts_with("TMP~") ||
            std::ranges::any_of(job.outputs, [&](auto& o) { return name.starts_with(o); });
        const bool judged = !output || name == "CONFIG.CF~";
        bool read = false;
        for (const Stand stand : {Stand::folder, Stand::pipe, Stand::loop, Stand::dangling_link}) {
            const std::string trace = name + " as " + std::to_string(static_cast<int>(stand));
            restore_folder(start);
            fs::remove(name);
            make_stand(name, stand);
            const Folder before = read_folder();
            const Outcome outcome = run(job.command, job.script);
            const bool refused = outcome.status != 0;
            if (stand == Stand::folder) {
                read = refused || (name == "CONFIG.CF~" && configured);
            }
            if (refused || (judged && read)) {
                EXPECT_TRUE(failed_with(outcome, "Cannot open ")) << trace;
                EXPECT_TRUE(contains(outcome.complaint, name)) << trace;
            }
            if (judged) {
                EXPECT_EQ(refused, read) << trace << "\n" << outcome.complaint;
            }
            if (judged && read && stand >= Stand::loop) {
                EXPECT_TRUE(inputs_unchanged(before, read_folder())) << trace;
                EXPECT_TRUE(fs::is_symlink(name)) << trace;
            }
        }
    }
}

// A set that the user has made read-only stays as it is, even for root, whom the system lets write
// anything: a program that would write it, in place or by replacing it, refuses it before any
// byte changes, though only one of its files may not be written.
TEST_P(WholeSets, ASetFileThatMayNotBeWrittenIsRefusedBeforeAnyByteChanges) {
    if (!job.set) {
        GTEST_SKIP() << "writes no set";
    }
    const auto written = [&](const std::string& name) {
        return start.contains(name) && std::ranges::any_of(job.outputs, [&](const auto& output) {
                   return name.starts_with(output);
               });
    };
    const std::vector<std::string> seven =
        files_of_set(job.set->name + ".F~" + job.set->designator);
    std::vector<std::string> kept;
    std::ranges::copy_if(seven, std::back_inserter(kept), written);
    if (kept.empty() ||
        std::ranges::any_of(seven, [&](auto& name) { return exists(name + "$"); })) {
        GTEST_SKIP() << "writes no set that is there, or one left mid-replacement";
    }
    for (const std::string& name : kept) {
        restore_folder(start);
        const fs::perms rights = fs::status(name).permissions();
        fs::permissions(name,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        const Outcome outcome = run(job.command, job.script);
        fs::permissions(name, rights);
        EXPECT_TRUE(failed_with(outcome, "Cannot open ")) << name;
        EXPECT_TRUE(contains(outcome.complaint, name));
        EXPECT_TRUE(contains(outcome.complaint, "Permission denied"));
        EXPECT_EQ(changed_files(start, read_folder()), "") << name << " may not be written";
    }
}

INSTANTIATE_TEST_SUITE_P(Jobs, WholeSets, testing::ValuesIn(all_jobs()));

/// What a way of opening a set may do besides refusing one that is damaged or missing.
enum class Leeway {
    none,
    salvage,  ///< It reads a cut file as far as it goes, and reports the cut at the end.
    new_set,  ///< Where none of the set's files is there, it makes a new set.
};

/// A way in which a program opens a set.
struct Opening {
    std::string name;
    std::string command;
    std::string script;
    std::string data_file;

    /// The files whose headers it must trust before it writes anything: the set's that it reads,
    /// and the alternative context file.
    std::vector<std::string> reads;

    /// Those of them in which it looks up what the live entries of its data file refer to.
    std::vector<std::string> follows;

    Leeway leeway = Leeway::none;
};

void PrintTo(const Opening& opening, std::ostream* out) {
    *out << opening.name;
}

std::vector<Opening> all_openings() {
    const auto whole = [](const std::string& data_file, const std::string& alternative = "") {
        std::vector<std::string> names = files_of_set(data_file);
        if (!alternative.empty()) {
            names.push_back(alternative);
        }
        return names;
    };
    // The companions, with the alternative context file in the place of the set's own.
    const auto companions = [&](const std::string& data_file, const std::string& alternative = "") {
        std::vector<std::string> names = whole(data_file);
        names.erase(names.begin());
        if (!alternative.empty()) {
            names.front() = alternative;
        }
        return names;
    };
    const std::string primary = "SITE.F~~";
    const std::string subfile = "SITE.F~A";
    const std::string selection = "SITE.F~$";
    const std::string ranges = "A\\Z,,BOS\\SUS," + repeat(",", 8);
    const std::vector<std::string> measured = {"SITE.CT~", "SITE.AU~", "SITE.MS~"};
    const std::vector<std::string> butchered = {"SITE.CT~", "SITE.AU~", "SITE.BT~"};
    const std::vector<std::string> aged = {"SITE.CT~", "SITE.AU~", "SITE.AG~"};
    const std::vector<std::string> both = {"SITE.CT~", "SITE.AU~", "SITE.BT~", "SITE.AG~"};
    const auto with = [](std::string data_file, std::vector<std::string> names) {
        names.insert(names.begin(), std::move(data_file));
        return names;
    };
    return {
        {"EntryFiles", "entry -1SITE -2~", "F{Esc}{Esc}", primary, whole(primary),
         companions(primary), Leeway::new_set},
        {"EntryLists", "entry -1SITE -2~", "RFraw,{Esc}{Esc}", primary, whole(primary),
         companions(primary)},
        {"EntryListsByIndex", "entry -1SITE -2~", "IFlisting,ix,{Esc}{Esc}", primary,
         whole(primary), companions(primary)},
        {"EntryTotalsByAlternativeContexts",
         "entry -1SITE -2~ -3ALT",
         "TFtotals,ix,{Esc}{Esc}",
         primary,
         whole(primary, "ALT.CT~"),
         {"ALT.CT~"}},
        {"EntryListsASubfile", "entry -1SITE -2A", "RFraw,{Esc}{Esc}", subfile, whole(subfile),
         companions(subfile)},
        // Edit shows what it cannot read as "?", and refuses only a change that would build on it.
        {"Edit", "edit -1SITE -2~", "{Esc}", primary, whole(primary)},
        {"EditsASubfile", "edit -1SITE -2A", "{Esc}", subfile, whole(subfile)},
        {"Index",
         "index -1SITE -2~ -3ALT",
         "ix,1234567 ",
         primary,
         {primary, "SITE.CT~", "ALT.CT~"},
         {"ALT.CT~"}},
        {"IndexesASubfile",
         "index -1SITE -2A",
         "ix,1234567 ",
         subfile,
         {subfile, "SITE.CT~"},
         {"SITE.CT~"}},
        {"Tabsort", "tabsort #nSITE #cALT", "91,", primary, {primary, "ALT.CT~"}, {"ALT.CT~"}},
        {"TabsortsASubfile",
         "tabsort #nSITE #aA",
         "91,",
         subfile,
         {subfile, "SITE.CT~"},
         {"SITE.CT~"}},
        {"TabsortsASelection",
         "tabsort #nSITE #a$",
         "91,",
         selection,
         {selection, "SITE.CT~"},
         {"SITE.CT~"}},
        {"Tabulate", "tabulate #nSITE $m", "FSout, ", primary, with(primary, measured), measured},
        {"TabulatesAging",
         "tabulate #nSITE $a",
         "FSout, ",
         primary,
         {primary, "SITE.CT~"},
         {"SITE.CT~"}},
        {"TabulatesButchery", "tabulate #nSITE $b", "FSout,2 ", primary, with(primary, butchered),
         butchered},
        {"TabulatesDentalAging", "tabulate #nSITE $d", "FSout, ", primary, with(primary, aged),
         aged},
        {"Tabselect", "tabselect #nSITE #1 $fpick $m", "", primary, with(primary, measured),
         measured},
        {"TabselectsButcheryAndDentalAging", "tabselect #nSITE $b $d", "", primary,
         with(primary, both), both},
        {"SubselectsASubfile",
         "subselect -1SITE -2A",
         "B," + ranges,
         subfile,
         {subfile, "SITE.CT~"},
         {"SITE.CT~"},
         Leeway::salvage},
        {"SubselectsByAlternativeContexts",
         "subselect -1SITE -3ALT",
         "B," + ranges,
         primary,
         {primary, "SITE.CT~", "ALT.CT~"},
         {"ALT.CT~"},
         Leeway::salvage},
        {"Recode",
         "recode -1SITE",
         "2codes,B,",
         primary,
         {primary, "SITE.CT~"},
         {"SITE.CT~"},
         Leeway::salvage},
        {"Recontext",
         "recontext",
         "2contexts,site,new,",
         primary,
         whole(primary),
         {},
         Leeway::salvage},
        {"Compacts", "compact", "site,,,new,", primary, whole(primary), companions(primary)},
        {"CompactsASubfileByAlternativeContexts", "compact", "site,a,alt,new,", subfile,
         whole(subfile, "ALT.CT~"), companions(subfile, "ALT.CT~")},
        {"CombinesFrom", "combine", "new,site,,,,", primary, whole(primary), companions(primary)},
        {"CombinesFromASubfileByAlternativeContexts", "combine", "new,site,a,alt,,", subfile,
         whole(subfile, "ALT.CT~"), companions(subfile, "ALT.CT~")},
        {"CombineAppendsTo", "combine", "site,Aold,,,,", primary, whole(primary),
         companions(primary), Leeway::new_set},
        // These replace the set whole and read none of it; but they must not make a mix with it.
        {"CombineOverwrites", "combine", "site,Oold,,,,", primary, {}, {}, Leeway::new_set},
        {"CompactsInto", "compact", "old,,,site,", primary, {}, {}, Leeway::new_set},
    };
}

class SetOpenings : public Sandbox, public testing::WithParamInterface<Opening> {
protected:
    SetOpenings() {
        write_job_folder(opening.command);
        if (!exists(opening.data_file)) {
            write_file(opening.data_file, read_file("SITE.F~A"));
        }
        start = read_folder();
    }

    /// Whether the folder is as it was, but perhaps with files that are new. A work file is the
    /// program's own: compact sorts into it before it follows what the entries refer to.
    static testing::AssertionResult as_before(const Folder& before, bool but_new_ones = false) {
        const Folder after = read_folder();
        for (const auto& [name, bytes] : after) {
            const bool is_new = !before.contains(name);
            if (name.starts_with("TMP~")) {
                continue;
            }
            if (is_new ? !but_new_ones : before.at(name) != bytes) {
                return testing::AssertionFailure() << name << (is_new ? " is new" : " has changed");
            }
        }
        for (const auto& [name, bytes] : before) {
            if (!after.contains(name)) {
                return testing::AssertionFailure() << name << " is gone";
            }
        }
        return testing::AssertionSuccess();
    }

    const Opening& opening = GetParam();
    Folder start;
};

/// A damage that opening a set must see in a file.
struct Damage {
    std::string name;
    std::function<void(const std::string& file)> make;

    /// Whether what is whole of the file can still be read, for a run that salvages it.
    bool cuts = false;

    /// Whether it is a damage only in a file of records longer than a byte.
    bool within_records = false;
};

const Damage damages[] = {
    {"a header below 4", [](const std::string& file) { set_header(file, 2); }},
    // A data file that is unfinished but whole, beside whole companions, is a new set that has
    // taken its first name, and is finished: cut inside an entry, it can be no such set.
    {"a header never finished",
     [](const std::string& file) {
         patch_file(file, 0, "****");
         if (file.find(".F~") != std::string::npos) {
             fs::resize_file(file, fs::file_size(file) - 1);
         }
     }},
    {"a file cut short",
     [](const std::string& file) { fs::resize_file(file, fs::file_size(file) - 1); }, true},
    {"a header a record past the end",
     [](const std::string& file) {
         set_header(file, static_cast<long long>(fs::file_size(file)) + record_size(file));
     },
     true},
    {"a header inside a record",
     [](const std::string& file) {
         set_header(file, static_cast<long long>(fs::file_size(file)) - 1);
     },
     false, true},
};

/// Has what the live entries of the data file refer to in the companion lie just past its end:
/// their context or auxiliary record, or, for an item file, the item of each auxiliary record.
void refer_past_the_end(const std::string& data_file, const std::string& companion) {
    const auto size = static_cast<long long>(fs::file_size(companion));
    if (record_size(companion) > 1) {
        const long long next = (size - 4) / record_size(companion) + 1;
        const std::size_t field = companion.ends_with("CT~") ? 0 : 12;
        const std::string entries = read_file(data_file);
        for (std::size_t entry = 4; entry + 14 <= entries.size(); entry += 14) {
            if (entries.substr(entry + 10, 2) != number(0, 2)) {
                patch_file(data_file, entry + field, number(next, 2));
            }
        }
        return;
    }
    // The place of each kind's reference in an auxiliary record, and its width.
    const std::map<std::string, std::pair<std::size_t, int>> references = {
        {"AG~", {0, 2}}, {"BT~", {2, 2}}, {"MS~", {4, 3}}, {"CM~", {7, 3}}};
    const auto [field, width] = references.at(companion.substr(companion.size() - 3));
    const std::string auxiliary = companion.substr(0, companion.size() - 3) + "AU~";
    for (std::size_t record = 4; record + 10 <= fs::file_size(auxiliary); record += 10) {
        patch_file(auxiliary, record + field, number(size + 1, width));
    }
}

TEST_P(SetOpenings, ADamagedIncompleteOrMissingSetIsRefusedBeforeAnythingIsWritten) {
    ASSERT_TRUE(finished(run(opening.command, opening.script)))
        << "the path must work on a sound set";

    for (const auto& [damage, make, cuts, within_records] : damages) {
        for (const std::string& file : opening.reads) {
            if (within_records && record_size(file) == 1) {
                continue;
            }
            SCOPED_TRACE(damage + " in " + file);
            restore_folder(start);
            make(file);
            const Folder before = read_folder();
            const Outcome outcome = run(opening.command, opening.script);
            EXPECT_TRUE(failed_with(outcome, " File error on "));
            EXPECT_TRUE(contains(outcome.complaint, file));
            // What is salvaged may go to a new file; nothing that was there is changed.
            EXPECT_TRUE(as_before(before, opening.leeway == Leeway::salvage && cuts));
        }
    }

    for (const std::string& file : opening.reads) {
        for (const Stand stand : {Stand::folder, Stand::pipe}) {
            SCOPED_TRACE(file + (stand == Stand::folder ? " as a folder" : " as a pipe"));
            restore_folder(start);
            fs::remove(file);
            make_stand(file, stand);
            const Folder before = read_folder();
            const Outcome outcome = run(opening.command, opening.script);
            EXPECT_TRUE(failed_with(outcome, "Cannot open "));
            EXPECT_TRUE(contains(outcome.complaint, file));
            EXPECT_TRUE(as_before(before));
        }
    }

    for (const std::string& file : opening.follows) {
        SCOPED_TRACE("a live entry's reference past the end of " + file);
        restore_folder(start);
        refer_past_the_end(opening.data_file, file);
        const Folder before = read_folder();
        const Outcome outcome = run(opening.command, opening.script);
        EXPECT_TRUE(failed_with(outcome, " File error on "));
        EXPECT_TRUE(contains(outcome.complaint, file));
        EXPECT_TRUE(as_before(before));
    }

    const std::vector<std::string> seven = files_of_set(opening.data_file);
    for (const std::string& missing : seven) {
        SCOPED_TRACE("without " + missing);
        restore_folder(start);
        fs::remove(missing);
        const Folder before = read_folder();
        const Outcome outcome = run(opening.command, opening.script);
        EXPECT_TRUE(failed_with(outcome, "Cannot open "));
        EXPECT_TRUE(contains(outcome.complaint, missing));
        EXPECT_TRUE(as_before(before));
    }

    restore_folder(start);
    std::ranges::for_each(seven, [](const std::string& name) { fs::remove(name); });
    const Folder before = read_folder();
    const Outcome outcome = run(opening.command, opening.script);
    if (opening.leeway == Leeway::new_set) {
        EXPECT_FALSE(contains(outcome.complaint, opening.data_file));
    } else {
        EXPECT_TRUE(failed_with(outcome, "Cannot open ")) << "no set";
        EXPECT_TRUE(contains(outcome.complaint, opening.data_file)) << "no set";
        EXPECT_TRUE(as_before(before)) << "no set";
    }
}

std::string name_of(const testing::TestParamInfo<Opening>& opening) {
    return opening.param.name;
}

INSTANTIATE_TEST_SUITE_P(Paths, SetOpenings, testing::ValuesIn(all_openings()), name_of);

}  // namespace
}  // namespace faunarc::test
