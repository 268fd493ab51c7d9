/*
 * Runs the programs with scripted keys and checks what they do with file names that are absolute,
 * lack a name part or are refused at a question. Each test works in the folder that the fixture
 * sets up and judges a run by its outcome and by the files left afterwards. Absolute names go
 * through a link in a short temporary folder back to "far", so their outputs can be checked by a
 * relative path. A refusal comes in two forms: a set name missing from the command ends the run,
 * while a bad output name is asked for again.
 */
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
        // mkdtemp writes the final name over the X's, so it needs a buffer it may change. The
        // result has 13 characters and "/away/" adds 6, which leaves 11 of the 30 for the file's
        // own name.
        short_root_ = ::mkdtemp(pattern.data());
        // The target is absolute because a relative one would be looked up from the folder that
        // holds the link.
        std::filesystem::create_directory_symlink(std::filesystem::current_path() / "far",
                                                  short_root_ / "Away");
    }
    // remove_all deletes the link itself and does not follow it, so "far" and its files stay.
    ~TypedNames() override { std::filesystem::remove_all(short_root_); }

    /// An absolute name for a file in the folder "far", typed in lower case.
    std::string far(const std::string& name) const {
        // The link is called "Away", so on a file system that heeds case these names work only if
        // the program matches folders without regard to it.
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
    // Taken once for all cases, so a file left by one run fails the later cases too.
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

/// A question that names an output: the keys that lead to it, and those that finish the run once
/// it has taken a name.
struct OutputQuestion {
    std::string command;
    std::string to_question;
    std::string after;
    std::string output;
    // Its presence, not its content, decides whether tabsort runs first.
    std::optional<std::string> tabsort_keys;  ///< For a table, which takes up tabsort's index.
};

// Each would make a file that no list shows, or one named after a drive: "far/.DAT", "far/..DAT".
TEST_F(TypedNames, TheRefusalOfALongNameLeavesNothingOfItBesideTheMessage) {
    const Outcome outcome = run("index -1SITE -2~", "far/./././././././,ix,1234567 ");
    EXPECT_TRUE(finished(outcome));
    // Without this pause the loop below would check nothing and still pass.
    ASSERT_TRUE(outcome.paused_at("BAD FILESPEC"));
    for (const Shot& shot : outcome.pauses) {
        if (shot.shows("BAD FILESPEC")) {
            // The whole row is compared, so any rest of the longer name shows up: 9 blanks, 12
            // letters and 28 blanks fill the 49 columns between the bars.
            EXPECT_EQ(shot.row(12), std::string(14, ' ') + "\u2502" + std::string(9, ' ') +
                                        "BAD FILESPEC" + std::string(28, ' ') + "\u2502");
        }
    }
}

TEST_F(TypedNames, AnOutputNameWithoutAFilePartIsRefusedAndAskedAgainInEveryProgram) {
    const std::string nameless = "far/,far\\.,A:,";
    const std::string recoding = "SUS,BOS," + repeat(",", 9);
    // The folder is not restored between rows, so the first row's IX.IX~ is there when later rows
    // type "ix".
    const OutputQuestion questions[] = {
        {"index -1SITE -2~", "", "ix,1234567 ", "IX.IX~"},
        {"entry -1SITE -2~", "RF", "raw,{Esc}{Esc}", "RAW.PRN"},
        {"entry -1SITE -2~", "IF", "list,ix,{Esc}{Esc}", "LIST.PRN"},
        {"entry -1SITE -2~", "TF", "totals,ix,{Esc}{Esc}", "TOTALS.PRN"},
        {"tabulate #nSITE $a", "FS", "out, ", "OUT.DAT", ""},
        {"tabulate #nSITE $a", "FL", "out, ", "OUT.WKS", ""},
        {"tabulate #nSITE", "FD", "out, ", "OUT.DIF", "91,"},
        {"recontext", "3site,", "alt,,", "ALT.CT~"},
        {"recontext", "1", "rules,X,A\\Z,,,", "RULES.CR~"},
        {"recode -1SITE", "1" + recoding, "codes,", "CODES.CR~"},
        {"compact", "site,,,", "packed,", "PACKED.F~~"},
        {"combine", "", "joined,site,,,,", "JOINED.F~~"},
    };
    for (const OutputQuestion& question : questions) {
        SCOPED_TRACE(question.output);
        if (question.tabsort_keys) {
            // Keeps the leading space: "tabulate #nSITE $a" gives " #nSITE $a", and so "tabsort
            // #nSITE $a".
            const std::string words = question.command.substr(question.command.find(' '));
            ASSERT_TRUE(finished(run("tabsort" + words, *question.tabsort_keys)));
        }
        const Outcome outcome =
            run(question.command, question.to_question + nameless + question.after);
        EXPECT_TRUE(finished(outcome));
        EXPECT_TRUE(outcome.paused_at("BAD FILESPEC"));
        EXPECT_EQ(outcome.bells, 18);
        EXPECT_TRUE(exists(question.output));
        for (const auto& [name, bytes] : read_folder()) {
            // Only the last part counts, so "far/.DAT" is caught as ".DAT".
            const std::string file = std::filesystem::path(name).filename();
            EXPECT_FALSE(file.starts_with('.') || contains(file, ":")) << name;
        }
    }
}

}  // namespace
}  // namespace faunarc::test
