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

}  // namespace
}  // namespace faunarc::test
