/*
 * Checks how names typed with DOS drives, backslashes and capitals lead to files of the host, and
 * how two names are compared, in a folder that each test fills itself.
 */
#include "platform/paths.h"

#include "support/sandbox.h"

namespace faunarc::test {
namespace {

using Paths = Sandbox;

TEST_F(Paths, LeadToHostFilesWhateverTheirDriveSlashesAndCase) {
    write_files({{"Data/site.f~~", ""}, {"twin", ""}, {"TWIN", ""}});
    const std::string here = std::filesystem::current_path();
    // What exists takes its case from the disk, and what does not keeps the case typed:
    // \data\New.IX~ becomes ./Data/New.IX~. Where twin and TWIN both exist, the exact match wins.
    const std::pair<std::string, std::string> cases[] = {
        {"                  A:\\DATA\\SITE.F~~", "./Data/site.f~~"},
        {"C:\\DATA/Site.F~~", "./Data/site.f~~"},
        {"\\data\\New.IX~", "./Data/New.IX~"},
        {"twin", "./twin"},
        {"TWIN", "./TWIN"},
        {here + "/../WORK/DATA\\SITE.F~~", here + "/../Work/Data/site.f~~"},
        {repeat("x", 200), "./" + repeat("x", 200)},
    };
    for (const auto& [name, path] : cases) {
        EXPECT_EQ(platform::host_path(name), path);
    }
}

TEST_F(Paths, TellOneFileByItselfAndNotByItsName) {
    write_files({{"one", ""}, {"other", ""}});
    std::filesystem::create_symlink("one", "link");
    EXPECT_TRUE(platform::same_file("B:\\ONE", "link"));
    EXPECT_FALSE(platform::same_file("one", "other"));
    // same_file needs a file that exists, so a missing one is not even the same as itself;
    // same_place compares missing names too.
    EXPECT_FALSE(platform::same_file("missing", "missing"));
    EXPECT_TRUE(platform::same_place("MISSING", "B:\\MISSING"));
    EXPECT_TRUE(platform::same_place("link", "ONE"));
    EXPECT_FALSE(platform::same_place("missing", "one"));
}

}  // namespace
}  // namespace faunarc::test
