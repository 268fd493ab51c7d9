/*
 * Runs recontext, which copies a context file and gives new names to the contexts that fall in
 * given ranges. As the scripts show, 3 applies typed criteria, 1 saves them in a criterion file
 * and 2 applies that file. The fixture lays down SITE.CT~, and tests compare the new file with one
 * built by context_file(). The later tests guard what is already on the disk: refused names,
 * damaged input and broken-off runs must leave existing files as they were.
 */
#include "support/sandbox.h"

namespace faunarc::test {
namespace {

class Recontext : public Sandbox {
protected:
    Recontext() {
        write_set("SITE", {});
        // The bytes after the last record belong to no context, and the expected outputs leave
        // them out. This write comes after write_set() so that these contexts are the ones that
        // stand.
        write_file("SITE.CT~", original + "dead bytes");
    }

    // Must stay declared before original, whose initializer uses it.
    const std::string longest = "a context of thirty characters";
    const std::string original =
        context_file({"000000003", "007", "000000015", "1A", "Room b", longest});
};

TEST_F(Recontext, CriteriaDoNotChainAndGiveTheSameBytesTypedOrFromTheirFile) {
    // Original names are compared, and a later criterion wins. 007 counts as 7, which lies in 1\10
    // and in 5\15, so it becomes 000000012 and not Phase 1. The third criterion looks for those
    // two new names and finds neither among the originals. Esc drops the unfinished last one, so
    // 1A stays.
    const std::string criteria = "x{F1}Phase 1,1\\10,room a\\room f,,12,5\\15," + longest +
                                 ",,X,PHASE 1,12,,Dropped,1A,{Esc}";
    const std::string expected =
        context_file({"Phase 1", "000000012", "000000012", "1A", "Phase 1", "000000012"});

    EXPECT_TRUE(finished(run("recontext", "3site,typed," + criteria)));
    EXPECT_EQ(read_file("TYPED.CT~"), expected);

    EXPECT_TRUE(finished(run("recontext", "1rules," + criteria)));
    // A criterion is saved as its new context, its number of ranges, and two lines for each range.
    // Limits are in capitals, numbers are filled up to nine digits, and a single context stands as
    // both limits.
    EXPECT_EQ(read_printout("RULES.CR~"),
              "Phase 1\n2\n000000001\n000000010\nROOM A\nROOM F\n"
              "000000012\n2\n000000005\n000000015\n" +
                  repeat("A CONTEXT OF THIRTY CHARACTERS\n", 2) +
                  "X\n2\nPHASE 1\nPHASE 1\n000000012\n000000012\n");
    // An empty line at the end must not be taken for another criterion.
    write_file("RULES.CR~", read_file("RULES.CR~") + "\r\n");
    EXPECT_TRUE(finished(run("recontext", "2rules,site,filed,")));
    EXPECT_EQ(read_file("FILED.CT~"), expected);
}

TEST_F(Recontext, TheFiftiethRangeGoesOnUnderTheSameNewContext) {
    // A criterion holds 50 ranges at most, so B, the 51st, opens a second one under the same name.
    EXPECT_TRUE(finished(run("recontext", "1rules,NEW," + repeat("A,", 50) + "B,,,")));
    EXPECT_EQ(read_printout("RULES.CR~"), "NEW\n50\n" + repeat("A\nA\n", 50) + "NEW\n1\nB\nB\n");
}

// A criterion file as the keyboard makes it at its largest: a new context and every limit of the
// longest, and a criterion of the most ranges.
TEST_F(Recontext, AFullCriterionOfTheLongestTextsIsReadBackAsItWasTyped) {
    const std::string new_context = "Phase one of the late deposits";
    const std::string a = repeat("A", 30);
    const std::string a_b = repeat("A", 29) + "B";
    const std::string b = repeat("B", 30);
    write_file("SITE.CT~", context_file({"000000003", a, a_b, b, "Room b"}));
    // The first 49 ranges reach only the context of thirty Bs. The other two long ones lie in the
    // 50th, so they change only if that one counts.
    const std::string criteria =
        new_context + ',' + repeat(b + '\\' + b + ',', 49) + a + '\\' + a_b + ",,,";
    const std::string expected =
        context_file({"000000003", new_context, new_context, new_context, "Room b"});

    EXPECT_TRUE(finished(run("recontext", "3site,typed," + criteria)));
    EXPECT_EQ(read_file("TYPED.CT~"), expected);
    EXPECT_TRUE(finished(run("recontext", "1rules," + criteria)));
    // The 50th range opens a further criterion that gets no ranges, and reading the file back must
    // accept its count of 0.
    EXPECT_EQ(read_printout("RULES.CR~"), new_context + "\n50\n" + repeat(b + '\n', 98) + a + '\n' +
                                              a_b + '\n' + new_context + "\n0\n");
    EXPECT_TRUE(finished(run("recontext", "2rules,site,filed,")));
    EXPECT_EQ(read_file("FILED.CT~"), expected);
}

TEST_F(Recontext, ABadCriterionFileEndsTheRunBeforeAnyOutput) {
    // Two ranges need four lines, so the second file breaks off at its last line, 5. The others
    // lack a count, ask for 51 ranges, or have a limit of 31 characters.
    const std::pair<std::string, int> cases[] = {
        {"NEW\n", 1},
        {"NEW\n2\nA\nB\nC\n", 5},
        {"NEW\n51\n" + repeat("A\n", 102), 2},
        {"NEW\n1\nA\n" + repeat("B", 31), 4},
    };
    for (const auto& [text, line] : cases) {
        write_file("RULES.CR~", text);
        EXPECT_TRUE(failed_with(run("recontext", "2rules,site,new,"),
                                "RULES.CR~, line " + std::to_string(line) + ": "));
        EXPECT_FALSE(exists("NEW.CT~"));
    }
}

// By its own name, by another path, or by a second name that a link or a hard link gives it.
TEST_F(Recontext, TheOriginalIsRefusedAsTheOutputByAnyPathOrName) {
    std::filesystem::create_hard_link("SITE.CT~", "HARD.CT~");
    std::filesystem::create_symlink("SITE.CT~", "SOFT.CT~");
    const Folder before = read_folder();
    // Four names are refused with six bells each, 24 in all, and the empty name then ends the run.
    // Comparing names would not find the links, which lead to the same file under other names.
    const Outcome outcome = run("recontext", "3site,SITE,..\\work\\site,hard,soft,,");
    EXPECT_TRUE(finished(outcome));
    EXPECT_TRUE(outcome.paused_at("BAD FILESPEC"));
    EXPECT_EQ(outcome.bells, 24);
    EXPECT_EQ(read_folder(), before);
}

TEST_F(Recontext, AnotherSetsOwnContextFileIsRefusedAsTheOutput) {
    write_set("TWO", small_assemblage());
    write_set("SITE", small_assemblage());
    const Folder before = read_folder();
    // Both directions are tried, since the entries of either set rely on its own context file. ALT
    // below belongs to no set and is accepted.
    for (const char* script : {"3site,two,,", "3two,site,,"}) {
        const Outcome outcome = run("recontext", script);
        EXPECT_TRUE(finished(outcome));
        EXPECT_TRUE(outcome.paused_at("BAD FILESPEC"));
        EXPECT_EQ(outcome.bells, 6);
        EXPECT_EQ(read_folder(), before);
    }
    EXPECT_TRUE(finished(run("recontext", "3two,alt,,")));
    EXPECT_EQ(read_file("ALT.CT~"), read_file("TWO.CT~"));
}

TEST_F(Recontext, ACriterionFileOfAnotherLayoutIsRefused) {
    const std::pair<std::string, int> cases[] = {
        {"|1\\SUS\nBOS\\OVIS\n|8\\G\nB\n", 2},
        {"NEW\nA\nA\nOLD\nB\nB\n", 2},
    };
    for (const auto& [text, line] : cases) {
        write_file("RULES.CR~", text);
        EXPECT_TRUE(failed_with(run("recontext", "2rules,site,new,"),
                                "RULES.CR~, line " + std::to_string(line) + ": "));
        EXPECT_FALSE(exists("NEW.CT~"));
    }
}

TEST_F(Recontext, TheWholeRecordsOfACutOffFileAreSavedOnlyAsANewFile) {
    // A header of 4 bytes, two whole records of 30, and 7 bytes of a third.
    std::filesystem::resize_file("SITE.CT~", 4 + 30 * 2 + 7);
    EXPECT_TRUE(failed_with(run("recontext", "3site,new,,"), "SITE.CT~"));
    EXPECT_EQ(read_file("NEW.CT~"), context_file({"000000003", "007"}));

    // NEW.CT~ now holds six contexts, and the two that are whole in SITE.CT~ must not replace
    // them.
    write_file("NEW.CT~", original);
    const Folder before = read_folder();
    EXPECT_TRUE(failed_with(run("recontext", "3site,new,,"), "NEW.CT~ is there"));
    EXPECT_EQ(read_folder(), before);
}

TEST_F(Recontext, OnlyEscOrAnEmptyNewContextFinishesTheNewFile) {
    const std::string criterion = "3site,alt,X,1A,,";
    const std::string reassigned =
        context_file({"000000003", "007", "000000015", "X", "Room b", longest});
    const std::string older = context_file({"Older"});
    for (const std::string& last : {std::string(","), std::string("Y,{Esc}")}) {
        // Written afresh for each ending, so that the result of the last run can't pass for that
        // of this one.
        write_file("ALT.CT~", older);
        EXPECT_TRUE(finished(run("recontext", criterion + last))) << last;
        EXPECT_EQ(read_file("ALT.CT~"), reassigned) << last;
    }
    // Ctrl-C before and after a finished criterion, and the end of the input.
    const std::pair<std::string, int> ends[] = {
        {"3site,alt,\x03", 130}, {criterion + "\x03", 130}, {criterion + "Y,", 3}};
    for (const auto& [script, status] : ends) {
        write_file("ALT.CT~", older);
        const Folder before = read_folder();
        EXPECT_EQ(run_executable("recontext", script).status, status) << script;
        EXPECT_EQ(read_folder(), before) << script;
    }
}

}  // namespace
}  // namespace faunarc::test
