#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <iterator>

#include "programs/jobs.h"

namespace faunarc::test {
namespace {

using WholeSets = JobTest;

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

/// Whether the job works on the set SITE as a whole, which the test breaks: recontext reads only
/// its context file.
bool opens_site(const Job& job) {
    return opens(job, "SITE") && job.command != "recontext";
}

TEST_P(WholeSets, ASetWithoutOneOfItsCompanionsIsRefusedAndNoneIsMade) {
    if (!opens_site(job)) {
        GTEST_SKIP() << "works on no set";
    }
    for (const std::string extension : {"CT~", "AU~", "CM~", "MS~", "BT~", "AG~"}) {
        restore_folder(start);
        std::filesystem::remove("SITE." + extension);
        const Folder before = read_folder();
        const Outcome outcome = run(job.command, job.script);
        EXPECT_TRUE(failed_with(outcome, "SITE." + extension)) << extension;
        EXPECT_TRUE(outcome.complaint.starts_with("Cannot open ")) << outcome.complaint;
        EXPECT_EQ(read_folder(), before) << extension;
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

TEST_P(WholeSets, WhatIsNoFileIsRefusedWithoutWaiting) {
    const std::string names[] = {"CONFIG.CF~",   "codefile.cod", "SITE.F~~",  "SITE.CT~",
                                 "SITE.MS~",     "SITE.F~A",     "ALT.CT~",   "IX.IX~",
                                 "TMP~~~~~.IX~", "pick",         "CODES.CR~", "CONTEXTS.CR~"};
    for (const bool pipe : {false, true}) {
        for (const std::string& name : names) {
            restore_folder(start);
            std::filesystem::remove(name);
            if (pipe) {
                ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
            } else {
                std::filesystem::create_directory(name);
            }
            const Outcome outcome = run(job.command, job.script);
            // Every program but combine reads the configuration, so none may go on without it.
            const bool configured = !job.command.starts_with("combine");
            if (outcome.status != 0 || (name == "CONFIG.CF~" && configured)) {
                EXPECT_TRUE(failed_with(outcome, "Cannot open ")) << name << (pipe ? " pipe" : "");
                EXPECT_TRUE(contains(outcome.complaint, name));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Jobs, WholeSets, testing::ValuesIn(all_jobs()));

}  // namespace
}  // namespace faunarc::test
