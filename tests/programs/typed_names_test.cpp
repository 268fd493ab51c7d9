#include <cstdlib>

#include "support/sandbox.h"

namespace faunarc::test {
namespace {

/// A sandbox that can also be reached by a short absolute path, since a typed name holds at most
/// 30 characters.
class TypedNames : public Sandbox {
protected:
    TypedNames() {
        write_set("SITE", small_assemblage());
        std::filesystem::create_directory("far");
        std::string pattern = "/tmp/fnXXXXXX";
        short_root_ = ::mkdtemp(pattern.data());
        std::filesystem::create_directory_symlink(std::filesystem::current_path() / "far",
                                                  short_root_ / "Away");
    }
    ~TypedNames() override { std::filesystem::remove_all(short_root_); }

    /// An absolute name for a file in the folder "far", typed in lower case.
    std::string far(const std::string& name) const {
        return short_root_.string() + "/away/" + name;
    }

    std::filesystem::path short_root_;
};

TEST_F(TypedNames, ANameThatBeginsWithASlashIsAbsoluteInEveryProgram) {
    ASSERT_TRUE(finished(run("tabsort #nSITE $a", "")));
    const std::string recoding = "SUS,BOS," + repeat(",", 9);
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"recontext", "3site," + far("alt") + ",,", "ALT.CT~"},
        {"recontext", "1" + far("rules") + ",X,A\\Z,,,", "RULES.CR~"},
        {"recode -1SITE", "1" + recoding + far("codes") + ",", "CODES.CR~"},
        {"entry -1SITE -2~", "RF" + far("raw") + ",{Esc}{Esc}", "RAW.PRN"},
        {"index -1SITE -2~", far("ix") + ",1234567 ", "IX.IX~"},
        {"tabulate #nSITE $a", "FS" + far("out") + ", ", "OUT.DAT"},
    };
    for (const auto& [command, script, output] : cases) {
        EXPECT_TRUE(finished(run(command, script))) << command;
        EXPECT_TRUE(exists("far/" + output)) << command;
    }
    EXPECT_EQ(read_printout("far/CODES.CR~"), "|1\\SUS\nBOS\n");
}

TEST_F(TypedNames, ASetNameWithoutANamePartIsRefusedBeforeAnyFileIsMade) {
    const Folder before = read_folder();
    const std::pair<std::string, std::string> cases[] = {
        {"entry", "F"},   {"entry -2~", "RS"}, {"entry -1A: -2~", "F"}, {"entry -1far/ -2~", "F"},
        {"edit -2~", ""}, {"index -2~", ""},   {"subselect", ""},
    };
    for (const auto& [command, script] : cases) {
        const Outcome outcome = run(command, script);
        EXPECT_TRUE(failed_with(outcome, ".F~")) << command;
        EXPECT_TRUE(outcome.complaint.starts_with("Cannot open ")) << outcome.complaint;
        EXPECT_TRUE(contains(outcome.complaint, "-1NAME")) << command;
        EXPECT_EQ(read_folder(), before) << command;
    }
}

}  // namespace
}  // namespace faunarc::test
