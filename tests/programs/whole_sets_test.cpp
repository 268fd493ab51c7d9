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
        // What outputs a refusal may leave is the rule for replaced files; here the set counts.
        const auto of_site = [](Folder folder) {
            std::erase_if(folder,
                          [](const auto& file) { return !file.first.starts_with("SITE."); });
            return folder;
        };
        EXPECT_EQ(of_site(read_folder()), of_site(before)) << extension;
    }
}

INSTANTIATE_TEST_SUITE_P(Jobs, WholeSets, testing::ValuesIn(all_jobs()));

}  // namespace
}  // namespace faunarc::test
