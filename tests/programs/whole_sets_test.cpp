#include <sys/stat.h>

#include <algorithm>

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
            EXPECT_EQ(static_cast<bool>(contains(outcome.complaint, name)), name != kept)
                << name << " with " << kept << " alone";
        }
        EXPECT_EQ(changed_files(before, read_folder()), "") << kept << " alone";
    }
    for (const std::string& missing : seven) {
        restore_folder(start);
        fs::remove(missing);
        const Folder before = read_folder();
        const Outcome outcome = run(job.command, job.script);
        EXPECT_TRUE(failed_with(outcome, missing)) << missing;
        EXPECT_TRUE(outcome.complaint.starts_with("Cannot open ")) << outcome.complaint;
        EXPECT_EQ(changed_files(before, read_folder()), "") << "without " << missing;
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
