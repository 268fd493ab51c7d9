#include <sys/stat.h>

#include <algorithm>

#include "programs/jobs.h"

namespace faunarc::test {
namespace {

namespace fs = std::filesystem;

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

INSTANTIATE_TEST_SUITE_P(Jobs, WholeSets, testing::ValuesIn(all_jobs()));

}  // namespace
}  // namespace faunarc::test
