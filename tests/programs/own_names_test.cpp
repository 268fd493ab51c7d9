#include "programs/jobs.h"

namespace faunarc::test {
namespace {

namespace fs = std::filesystem;

/// The names that runs write for themselves, beside their sets and the outputs that the user
/// names: the record of a replacement, work files, the printer and the copy of the options that
/// other tools read.
const std::string own_names[] = {
    "OLD.RP~",    "NEW.RP~",    "MID.RP~",     "TMP~~~~~.IX~", "TMP~~~~~.F~~",
    "CNTXIX.$$1", "CNTXIX.$$2", "kvrscmt.$$1", "KVCONFIG.CF~", "prn",
};

Folder read_outside() {
    Folder files;
    for (const fs::directory_entry& file : fs::directory_iterator("../outside")) {
        files[file.path().filename()] = read_file(file.path());
    }
    return files;
}

using OwnNames = JobTest;

// In a shared folder anyone may plant a link at such a name, or a second name of a file, leading
// to a file of theirs or of the user's elsewhere. The run takes the name for a file of its own, or
// refuses it, and never writes what the name leads to. A name that the run also reads leads to a
// file with what it would read.
TEST_P(OwnNames, ALinkOrASecondNameAtANameThatARunWritesForItselfIsNeverWrittenThrough) {
    for (const bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "second names" : "links");
        restore_folder(start);
        fs::remove_all("../outside");
        fs::create_directory("../outside");
        for (const std::string& name : own_names) {
            const std::string target = "../outside/" + name;
            write_file(target, exists(name) ? read_file(name) : "four years of notes\n");
            fs::remove(name);
            if (hard) {
                fs::create_hard_link(target, name);
            } else {
                fs::create_symlink(target, name);
            }
        }
        const Folder before = read_outside();
        run(job.command, job.script);
        EXPECT_EQ(changed_files(before, read_outside()), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Jobs, OwnNames, testing::ValuesIn(all_jobs()));

}  // namespace
}  // namespace faunarc::test
