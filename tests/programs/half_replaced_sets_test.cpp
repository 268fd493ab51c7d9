#include <fcntl.h>
#include <sys/file.h>

#include <algorithm>
#include <csignal>
#include <ranges>
#include <set>
#include <sstream>
#include <thread>

#include "programs/jobs.h"

namespace faunarc::test {
namespace {

namespace fs = std::filesystem;

const std::string data_file = "OLD.F~~";
const std::string record = "OLD.RP~";
const std::vector<std::string> companions = {"OLD.CT~", "OLD.AU~", "OLD.CM~",
                                             "OLD.MS~", "OLD.BT~", "OLD.AG~"};
const std::vector<std::string> seven = [] {
    std::vector<std::string> all = {data_file};
    all.insert(all.end(), companions.begin(), companions.end());
    return all;
}();

bool is_draft(const std::string& name) {
    return name.ends_with('$');
}

/// Whether the file belongs to the set, or is a second name of one of its files; work files come
/// and go.
bool of_the_set(const std::string& name) {
    return fs::path(name).filename().string().starts_with("OLD.");
}

Folder only_the_set(Folder folder) {
    std::erase_if(folder, [](const auto& file) { return !of_the_set(file.first); });
    return folder;
}

bool begins_unfinished(const Folder& folder) {
    return folder.contains(data_file) && folder.at(data_file).starts_with("****");
}

/// A run that puts a new set OLD, made from SITE, in the place of the old one.
struct Replacement {
    std::string name;
    std::string command;
    std::string script;
};

void PrintTo(const Replacement& replacement, std::ostream* out) {
    *out << replacement.name;
}

const Replacement replacements[] = {
    {"Compact", "compact", "site,,,old,"},
    {"CombineOverwrite", "combine", "old,Osite,,,,"},
};

class HalfReplacedSets : public Sandbox, public testing::WithParamInterface<Replacement> {
protected:
    HalfReplacedSets() {
        write_job_folder(job.command);
        start = read_folder();
    }

    /// Runs the job to its end, and keeps what a kill would leave before each of its steps from
    /// the data file's first rename on: `look` is asked at each of them. The data file is known by
    /// the name that it takes.
    std::vector<Folder> kill_points(const std::function<Folder()>& look = read_folder,
                                    const std::string& data = data_file) {
        std::vector<Folder> left;
        bool committed = false;
        disk.allows = [&](const DiskStep& step) {
            if (committed) {
                if (Folder now = look(); std::ranges::find(left, now) == left.end()) {
                    left.push_back(std::move(now));
                }
            }
            committed |= step.kind == DiskStep::rename && step.file == data;
            return true;
        };
        EXPECT_TRUE(finished(run(job.command, job.script)));
        disk.allows = [](const DiskStep& /*step*/) { return true; };
        EXPECT_TRUE(committed) << "the job must put a new set in place";
        end = look();
        return left;
    }

    /// Whether the set can be finished to the new one: its record is there, and each of its
    /// files is the new one, under its name or, for a companion, as a draft.
    bool finishable(const Folder& folder) const {
        return folder.contains(record) &&
               folder.at(data_file) == "****" + end.at(data_file).substr(4) &&
               std::ranges::all_of(
                   companions, [&](const std::string& name) { return available(folder, name); });
    }

    bool available(const Folder& folder, const std::string& companion) const {
        const auto is_new = [&](const std::string& name) {
            return folder.contains(name) && folder.at(name) == end.at(companion);
        };
        return is_new(companion) || is_new(companion + "$");
    }

    /// A program that only reads, and leaves as soon as it has opened the set.
    Outcome open_set() { return run("index -1OLD -2~", "{Esc}"); }

    const Replacement& job = GetParam();
    Folder start;
    Folder end;
};

/// Something that a person or a tool does beside a set.
struct Touch {
    std::string what;
    std::function<void()> make;
    bool harmless = false;  ///< The set must be finished all the same.
};

/// What may be done to a picture of the set, by its files and drafts.
std::vector<Touch> touches(const Folder& picture, const Folder& old) {
    std::vector<Touch> all = {{"nothing", [] {}, true}};
    for (const auto& [name, bytes] : picture) {
        if (is_draft(name) || name == record) {
            all.push_back({"without " + name, [name] { fs::remove(name); }});
        }
    }
    // As a backup made of hard links does: every file of the folder gets a second name.
    all.push_back({"every file with a second name",
                   [] {
                       fs::create_directory("keep");
                       for (const fs::directory_entry& file : fs::directory_iterator(".")) {
                           if (file.is_regular_file()) {
                               fs::create_hard_link(file.path(), "keep" / file.path().filename());
                           }
                       }
                   },
                   true});
    all.push_back({"a stale draft beside each companion in place",
                   [&picture, &old] {
                       for (const std::string& name : companions) {
                           if (!picture.contains(name + "$") && old.contains(name)) {
                               write_file(name + "$", old.at(name));
                           }
                       }
                   },
                   true});
    // `cp OLD.*~ elsewhere/` takes the record along, but none of the drafts.
    all.push_back({"copied without its drafts", [&picture] {
                       for (const auto& [name, bytes] : picture) {
                           if (is_draft(name)) {
                               fs::remove(name);
                           }
                       }
                   }});
    if (!begins_unfinished(picture)) {
        all.push_back({"**** written over the header", [] { patch_file(data_file, 0, "****"); }});
    }
    return all;
}

// Wherever the run was stopped after its commit, and whatever was done to what it left, the
// program that opens the set next finishes it to the new set byte for byte, or refuses it and
// changes nothing; it never takes in a file that the run did not make.
TEST_P(HalfReplacedSets, AreFinishedOnlyFromWhatTheRunLeftOrRefusedUntouched) {
    std::vector<Folder> pictures = kill_points();
    pictures.insert(pictures.begin(), start);
    pictures.push_back(end);
    ASSERT_GE(pictures.size(), 9U) << "the pictures must reach from the first rename to the last";
    Folder recorded = end;
    recorded[data_file].replace(0, 4, "****");
    for (std::size_t number = 0; number < pictures.size(); ++number) {
        if (pictures[number].contains(record)) {
            EXPECT_EQ(pictures[number].at(record), replacement_record("OLD", recorded)) << number;
        }
        for (const auto& [what, make, harmless] : touches(pictures[number], start)) {
            SCOPED_TRACE("picture " + std::to_string(number) + ", " + what);
            restore_folder(pictures[number]);
            make();
            const Folder before = read_folder();
            // What the run leaves always suffices, beside whatever does it no harm.
            EXPECT_TRUE(!harmless || !begins_unfinished(before) || finishable(before));
            const Outcome outcome = open_set();
            const Folder after = read_folder();
            if (!begins_unfinished(before)) {
                EXPECT_TRUE(finished(outcome));
                EXPECT_EQ(changed_files(only_the_set(before), only_the_set(after)), "");
            } else if (!finishable(before)) {
                EXPECT_EQ(outcome.status, 2) << outcome.complaint;
                EXPECT_EQ(changed_files(only_the_set(before), only_the_set(after)), "");
                if (before.contains(record)) {
                    for (const std::string& name : companions) {
                        EXPECT_EQ(static_cast<bool>(contains(outcome.complaint, name)),
                                  !available(before, name))
                            << name;
                    }
                }
            } else {
                EXPECT_TRUE(finished(outcome));
                for (const std::string& name : companions) {
                    EXPECT_EQ(after.at(name), end.at(name)) << name;
                }
                EXPECT_EQ(after.at(data_file), end.at(data_file));
                EXPECT_FALSE(after.contains(record));
                // Only the run's drafts go, into their places; a stale one stays where it is.
                for (const auto& [name, bytes] : after) {
                    const bool one_of_seven =
                        name == data_file || std::ranges::count(companions, name) > 0;
                    // A second name of any file, the data file's too, keeps what it held.
                    EXPECT_TRUE(!of_the_set(name) || one_of_seven ||
                                (before.contains(name) && before.at(name) == bytes))
                        << name;
                }
                for (const auto& [name, bytes] : before) {
                    const std::string place = name.substr(0, name.size() - 1);
                    EXPECT_TRUE(
                        !of_the_set(name) || after.contains(name) || name == record ||
                        (is_draft(name) && after.contains(place) && after.at(place) == bytes))
                        << name << " is gone";
                }
            }
        }
    }
}

/// The seven files of the set in the current folder, and what is left of its replacement.
Folder set_and_leftovers() {
    Folder files;
    for (const fs::directory_entry& file : fs::directory_iterator(".")) {
        if (const std::string name = file.path().filename(); of_the_set(name)) {
            files[name] = read_file(name);
        }
    }
    return files;
}

/// Gives every file of the folder a second name in the folder "copy", as `cp -al . copy/` does.
void copy_as_hard_links() {
    fs::create_directory("copy");
    for (const fs::directory_entry& file : fs::directory_iterator(".")) {
        if (file.is_regular_file()) {
            fs::create_hard_link(file.path(), "copy" / file.path().filename());
        }
    }
}

// A copy made of hard links shares every file with its folder, the drafts and the record too. The
// program that finishes the set in one folder must leave the other as it was: still a set that is
// finished to the new one when it is opened, never one with the new data file and the old
// companions. Opened in either order, each folder is then the new set.
TEST_P(HalfReplacedSets, CopiedAsHardLinksAreEachFinishedOnTheirOwn) {
    const std::vector<Folder> pictures = kill_points();
    for (std::size_t number = 0; number < pictures.size(); ++number) {
        for (const bool copy_first : {false, true}) {
            SCOPED_TRACE("picture " + std::to_string(number) + (copy_first ? ", copy first" : ""));
            restore_folder(pictures[number]);
            copy_as_hard_links();
            const fs::path here = fs::current_path();
            for (const fs::path& folder : copy_first ? std::vector<fs::path>{"copy", "."}
                                                     : std::vector<fs::path>{".", "copy"}) {
                SCOPED_TRACE(folder);
                fs::current_path(here / folder);
                const Outcome outcome = open_set();
                Folder after = set_and_leftovers();
                fs::current_path(here);
                EXPECT_TRUE(finished(outcome));
                for (const std::string& name : seven) {
                    EXPECT_EQ(after[name], end.at(name)) << name;
                }
                EXPECT_TRUE(!after.contains(record) || !begins_unfinished(pictures[number]));
            }
        }
    }
}

// Where the finishing fails at any step, the copy of the shared data file included, it says so,
// and each folder is still finished to the new set by the next program that opens it.
TEST_P(HalfReplacedSets, CopiedAsHardLinksOutlastAFinishingThatFails) {
    const Folder picture = kill_points().front();
    restore_folder(picture);
    copy_as_hard_links();
    std::size_t steps = 0;
    disk.allows = [&](const DiskStep& /*step*/) {
        ++steps;
        return true;
    };
    ASSERT_TRUE(finished(open_set()));
    for (std::size_t failing = 0; failing < steps; ++failing) {
        SCOPED_TRACE("step " + std::to_string(failing));
        restore_folder(picture);
        copy_as_hard_links();
        std::size_t step = 0;
        disk.allows = [&](const DiskStep& /*step*/) { return step++ != failing; };
        const Outcome failed = open_set();
        disk.allows = [](const DiskStep& /*step*/) { return true; };
        // Of the finishing, or of the work that the program goes on to.
        EXPECT_TRUE(finished(failed) || failed_with(failed, "(No space left on device)"));
        if (contains(failed.complaint, "OLD.")) {
            EXPECT_TRUE(failed_with(failed, "the next program to open it finishes it") ||
                        failed_with(failed, "The new set is in place all the same"));
        }
        const fs::path here = fs::current_path();
        for (const fs::path& folder : {fs::path("."), fs::path("copy")}) {
            SCOPED_TRACE(folder);
            fs::current_path(here / folder);
            EXPECT_TRUE(finished(open_set()));
            Folder after = set_and_leftovers();
            fs::current_path(here);
            for (const std::string& name : seven) {
                EXPECT_EQ(after[name], end.at(name)) << name;
            }
        }
    }
}

// Drafts are found as every file is, whatever the case of their names, and take the names that
// their files have: a tool that spells them otherwise keeps the set from neither.
TEST_P(HalfReplacedSets, DraftsSpeltInAnotherCaseAreFinishedIntoTheirFilesNames) {
    const Folder picture = kill_points().front();
    restore_folder(picture);
    int respelt = 0;
    for (const auto& [name, bytes] : picture) {
        if (is_draft(name)) {
            fs::rename(name, "Old" + name.substr(3));
            ++respelt;
        }
    }
    ASSERT_EQ(respelt, 6) << "the first picture after the commit has every companion as a draft";
    EXPECT_TRUE(finished(open_set()));
    const Folder after = set_and_leftovers();
    for (const std::string& name : seven) {
        EXPECT_EQ(after.at(name), end.at(name)) << name;
    }
    EXPECT_EQ(after.size(), seven.size()) << testing::PrintToString(after);
}

/// The command that runs a real program under strace, which a leak check cannot run beside.
std::string traced(const std::string& options, const std::string& command) {
    return "cat ../keys | ASAN_OPTIONS=detect_leaks=0 timeout -s KILL 120 strace " + options + ' ' +
           shell_command(command);
}

/// A real run of a program that stops itself right after it first opens the named file, if it
/// gets that far, until it is continued.
class PausedRun {
public:
    PausedRun(const std::string& command, const std::string& script, const std::string& file) {
        write_file("../keys", bytes_for(script));
        fs::remove("../status");
        const std::string options = "-ff -o ../paused -P ./" + file +
                                    " -e trace=openat -e inject=openat:signal=STOP:when=1";
        std::system(
            ("(" + traced(options, command) + " >/dev/null 2>../errors; echo $? >../status) &")
                .c_str());
    }

    /// Waits until the program has stopped itself, as its trace says, and tells whether it did,
    /// or ended first.
    bool paused() {
        for (;;) {
            for (const fs::directory_entry& file : fs::directory_iterator("..")) {
                if (const std::string name = file.path().filename();
                    name.starts_with("paused.") &&
                    contains(read_file(file.path()), "stopped by SIGSTOP")) {
                    pid_ = std::stoi(name.substr(name.find('.') + 1));
                    return true;
                }
            }
            if (ended()) {
                return false;
            }
            std::this_thread::yield();
        }
    }

    /// Lets it go on, and waits for its end.
    Outcome finish() {
        if (pid_ != 0) {
            ::kill(pid_, SIGCONT);
        }
        while (!ended()) {
            std::this_thread::yield();
        }
        Outcome outcome;
        outcome.status = std::stoi(read_file("../status"));
        outcome.complaint = read_file("../errors");
        return outcome;
    }

private:
    static bool ended() { return exists("../status") && !read_file("../status").empty(); }

    int pid_ = 0;
};

// A program holds the set's data file before it opens any companion, so that nobody can finish
// the set in between: otherwise it would work on the new data file and on an old companion that
// no longer has a name, and what it filed there would be lost. Here the set is half replaced and
// another program is at work on its data file when entry starts; entry is stopped at its first
// look at the context file, that other program goes, the set is finished, and entry goes on.
TEST_P(HalfReplacedSets, AreNeverFinishedBetweenAProgramsOpeningsOfTheirFiles) {
    ASSERT_EQ(std::system("strace -o /dev/null true"), 0) << "these tests need strace";
    const Folder picture = kill_points().front();
    const std::string command = "entry -1OLD -2~";
    const std::string script = "FPIT 9," + form("BOS") + ",{Esc}{Esc}";
    restore_folder(picture);
    const int held = ::open(data_file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    PausedRun entry(command, script, companions.front());
    const bool between = entry.paused();
    ::close(held);
    if (between) {
        EXPECT_TRUE(finished(open_set()));
    }
    const Outcome outcome = entry.finish();
    const Folder after = set_and_leftovers();
    EXPECT_TRUE(finished(run("entry -1OLD -2~", "RFall,{Esc}{Esc}")));
    if (outcome.status == 2) {
        EXPECT_TRUE(contains(outcome.complaint, "another program is writing it"));
        EXPECT_EQ(changed_files(only_the_set(picture), after), "");
    } else {
        EXPECT_EQ(outcome.status, 0) << outcome.complaint;
        EXPECT_TRUE(contains(read_printout("ALL.PRN"), "PIT 9"));
    }
}

/// What lies in the folder that the set's links lead to. Nothing of the set may lie beside the
/// links but the links themselves.
Folder linked_store() {
    for (const fs::directory_entry& file : fs::directory_iterator(".")) {
        EXPECT_TRUE(!of_the_set(file.path().filename()) || file.is_symlink())
            << file.path() << " lies beside the links";
    }
    Folder store;
    for (const fs::directory_entry& file : fs::directory_iterator("store")) {
        store[file.path().filename()] = read_file(file.path());
    }
    return store;
}

void restore_linked_store(const Folder& store) {
    for (const fs::directory_entry& file : fs::directory_iterator(".")) {
        if (of_the_set(file.path().filename()) && !file.is_symlink()) {
            fs::remove(file);
        }
    }
    fs::remove_all("store");
    fs::create_directory("store");
    for (const auto& [name, bytes] : store) {
        write_file("store/" + name, bytes);
    }
}

/// Moves the set's seven files into the folder "store", under other names, and puts links to them
/// in their places.
void link_set_into_store() {
    fs::create_directory("store");
    for (const std::string& name : seven) {
        const std::string target = "store/kept" + name.substr(name.find('.'));
        fs::rename(name, target);
        fs::create_symlink(target, name);
    }
}

// A set whose files are links into another folder is replaced where the links lead, and the links
// stay links. What the run leaves, its drafts and its record, lies beside the files that the links
// lead to, and only there does the next program take them: a draft or a record beside a link,
// whatever it holds, is none of the set's.
TEST_P(HalfReplacedSets, ReachedThroughLinksAreFinishedFromBesideWhatTheLinksLeadTo) {
    link_set_into_store();
    const std::vector<Folder> pictures = kill_points(linked_store, "kept.F~~");
    const auto move_beside_links = [](const std::string& stored) {
        fs::rename("store/" + stored, "OLD" + stored.substr(stored.find('.')));
    };
    for (std::size_t number = 0; number < pictures.size(); ++number) {
        const Folder& picture = pictures[number];
        const bool unfinished = picture.at("kept.F~~").starts_with("****");
        std::vector<std::string> drafts;
        std::ranges::copy_if(std::views::keys(picture), std::back_inserter(drafts), is_draft);
        std::vector<std::string> records;
        std::ranges::copy_if(std::views::keys(picture), std::back_inserter(records),
                             [](const std::string& name) { return name.ends_with(".RP~"); });
        const std::tuple<std::string, std::vector<std::string>> touches[] = {
            {"nothing", {}},
            {"its drafts beside the links", drafts},
            {"its record beside the links", records},
        };
        for (const auto& [what, moved] : touches) {
            if (!unfinished && !moved.empty()) {
                continue;  // Nobody looks for a draft or a record beside a whole set.
            }
            SCOPED_TRACE("picture " + std::to_string(number) + ", " + what);
            restore_linked_store(picture);
            std::ranges::for_each(moved, move_beside_links);
            const Folder before = read_folder();
            const Outcome outcome = open_set();
            if (unfinished && !moved.empty()) {
                EXPECT_EQ(outcome.status, 2) << outcome.complaint;
                EXPECT_EQ(changed_files(only_the_set(before), only_the_set(read_folder())), "");
                continue;
            }
            EXPECT_TRUE(finished(outcome));
            const Folder store = linked_store();
            for (const auto& [name, bytes] : end) {
                EXPECT_EQ(store.at(name), bytes) << name;
            }
            EXPECT_TRUE(!unfinished || store.size() == end.size()) << "drafts or record left";
            for (const std::string& name : seven) {
                EXPECT_TRUE(fs::is_symlink(name)) << name;
            }
        }
    }
}

// Every rename there is on the disk before what relies on it, whether the run makes it or the
// program that finishes the set: a power cut in that folder, at any step of either, leaves the old
// set or one that the next program finishes to the new.
TEST_P(HalfReplacedSets, ReachedThroughLinksOutlastAPowerCutBesideWhatTheLinksLeadTo) {
    link_set_into_store();
    const Folder old = linked_store();
    disk.folder = "store";
    disk.settle();
    std::set<Folder> cuts;
    const auto cut_at_each_step = [&](const DiskStep& /*step*/) {
        cuts.insert(disk.power_cut());
        return true;
    };
    const std::vector<Folder> pictures = kill_points(
        [&] {
            cuts.insert(disk.power_cut());
            return linked_store();
        },
        "kept.F~~");
    for (const Folder& picture : pictures) {
        restore_linked_store(picture);
        disk.settle();
        disk.allows = cut_at_each_step;
        EXPECT_TRUE(finished(open_set()));
    }
    disk.allows = [](const DiskStep& /*step*/) { return true; };
    for (const Folder& cut : cuts) {
        restore_linked_store(cut);
        EXPECT_TRUE(finished(open_set()));
        const Folder opened = linked_store();
        const auto as_in = [&](const Folder& set) {
            return std::ranges::all_of(set, [&](const auto& file) {
                return opened.contains(file.first) && opened.at(file.first) == file.second;
            });
        };
        EXPECT_TRUE(as_in(old) || as_in(end)) << testing::PrintToString(opened);
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, HalfReplacedSets, testing::ValuesIn(replacements));

// Without the record that a replacement leaves, a data file that begins "****" is damage,
// whatever stands beside it: not a set to be finished by taking its length for its header.
using HandWrittenHeaders = Sandbox;

TEST_F(HandWrittenHeaders, AreDamageAndTheSetIsLeftAsItIs) {
    const std::pair<std::string, std::string> ways[] = {
        {"never replaced", ""},
        {"with its last entry taken back", "F{Del}Y{Esc}{Esc}"},
    };
    for (const auto& [what, keys] : ways) {
        SCOPED_TRACE(what);
        restore_folder({{"codefile.cod", code_file}});
        write_options({});
        write_set("SITE", small_assemblage());
        if (!keys.empty()) {
            ASSERT_TRUE(finished(run("entry -1SITE -2~", keys)));
        }
        patch_file("SITE.F~~", 0, "****");
        const Folder before = read_folder();
        EXPECT_TRUE(failed_with(run("index -1SITE -2~", "{Esc}"), "SITE.F~~"));
        EXPECT_EQ(changed_files(before, read_folder()), "");
    }
}

}  // namespace
}  // namespace faunarc::test
