#include <cstdlib>

#include "support/sandbox.h"

namespace faunarc::test {
namespace {

class LongTexts : public Sandbox {
protected:
    LongTexts() { write_set("SITE", small_assemblage()); }
};

TEST_F(LongTexts, ATextLongerThanItsFormatAllowsIsRefused) {
    // Each is sound as far as its reader goes, and then goes on past the size of any such file.
    const std::string selection = repeat("|\n", 9);
    const std::tuple<std::string, std::string, std::string, std::string> cases[] = {
        {"codefile.cod", code_file + repeat("\n", 262117), "edit -1SITE -2~", "11,{Esc}{Esc}"},
        {"CODES.CR~", "|1\\SUS\nBOS\n" + repeat("\n", 34500), "recode -1SITE", "2codes,A,"},
        {"RULES.CR~", "NEW\n1\nA\nA\n" + repeat("\n", 7161337), "recontext", "2rules,site,alt,"},
        {"pick", selection + repeat("\n", 37297), "tabselect #nSITE #1 $fpick $m", ""},
    };
    for (const auto& [name, text, command, script] : cases) {
        write_file(name, text);
        EXPECT_TRUE(failed_with(run(command, script), "Limit reached: ")) << name;
        EXPECT_FALSE(exists("SITE.F~A") || exists("ALT.CT~") || exists("SITE.F~$")) << name;
        write_file("codefile.cod", code_file);
    }
}

TEST_F(LongTexts, ACommentThatIsNoFileIsRefusedAndNotReadOnWithoutEnd) {
    ::setenv("KVRSED", "ln -sf /dev/zero", 1);
    const Outcome outcome = run("entry -1SITE -2~", "FA," + form("BOS") + "{F4},{Esc}{Esc}");
    EXPECT_TRUE(failed_with(outcome, "Cannot open "));
    EXPECT_TRUE(contains(outcome.complaint, "kvrscmt.$$1\n  (Not a file but a pipe or a device)"));
    EXPECT_EQ(read_set("SITE"), small_assemblage());
}

// Wherever a message stands, on a form's row under a code, on its last row, or in a name box, a
// second one leaves nothing of a longer one, or of a long name typed there, beside it.
TEST_F(LongTexts, AShorterMessageLeavesNothingOfALongerOneOnItsRow) {
    ::setenv("KVRSED", "true", 1);
    // The set itself, by a name as long as the field takes.
    const std::string the_set = repeat("./", 13) + "site,";
    const std::tuple<std::string, std::string, std::string, int> cases[] = {
        {"entry -1SITE -2~", "F12,\\zebra,q,{Look}", "UNRECOGNIZED CODE: Q", 8},
        {"edit -1SITE -2~",
         "11,E" + repeat("{Down}", 3) + "R," + repeat("{Down}", 6) + ",{Esc},{Esc},,{Esc},{Esc}",
         "ENTRY RECORDED", 25},
        {"recontext", "3site," + the_set, "BAD FILESPEC", 12},
        {"compact", "site,,," + the_set, "BAD FILESPEC", 12},
        {"combine", "site,O" + the_set + ",", "BAD FILESPEC", 12},
    };
    for (const auto& [command, script, message, row] : cases) {
        SCOPED_TRACE(command + " " + script);
        const Outcome outcome = run(command, script);
        std::vector<Shot> shots = outcome.pauses;
        shots.insert(shots.end(), outcome.looks.begin(), outcome.looks.end());
        int shown = 0;
        for (const Shot& shot : shots) {
            if (!shot.shows(message)) {
                continue;
            }
            ++shown;
            // Nothing but the message, blanks, and the sides of a box.
            std::string rest = shot.row(row);
            const std::size_t at = rest.find(message);
            ASSERT_NE(at, std::string::npos) << shot;
            rest.erase(at, message.size());
            for (std::size_t side; (side = rest.find("\u2502")) != std::string::npos;) {
                rest.erase(side, std::string("\u2502").size());
            }
            std::erase(rest, ' ');
            EXPECT_EQ(rest, "") << shot.row(row);
        }
        EXPECT_GT(shown, 0) << outcome.last_screen;
    }
}

}  // namespace
}  // namespace faunarc::test
