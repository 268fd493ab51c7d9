#include <sys/stat.h>

#include <algorithm>

#include "programs/jobs.h"

namespace faunarc::test {
namespace {

using WholeSets = JobTest;

/// Whether the job works on the set SITE, which the test breaks. Saving code criteria names the
/// set only for its code file.
bool opens_site(const Job& job) {
    const bool typed = job.command == "compact" || job.command.starts_with("combine");
    return job.name != "SaveCodeCriteria" &&
           (job.command.find("SITE") != std::string::npos ||
            (typed && job.script.find("site,") != std::string::npos));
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
