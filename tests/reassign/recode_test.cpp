/*
 * Runs recode on a set and compares the subfile it writes with codes worked out in the test. The
 * first key of a script picks the way: 3 applies typed criteria at once, 1 saves them in a
 * criterion file, and 2 applies such a file. Several tests go all three ways and want the same
 * bytes from typing and from the file. Others check that a bad file, Esc or an empty name leaves
 * no output.
 */
#include "support/sandbox.h"

namespace faunarc::test {
namespace {

class Recode : public Sandbox {
protected:
    Recode() { write_set("SITE", small_assemblage()); }
};

TEST_F(Recode, CriteriaChainAndGiveTheSameBytesTypedOrFromTheirFile) {
    std::mt19937 random(6);
    Bones bones = random_bones(random, 300);
    write_set("SITE", bones);
    for (Bone& bone : bones) {
        // The criteria work in turn on the result so far: BOS becomes SUS by the first and then
        // CERV by the second, so code 1 ends as 4.
        bone.codes[0] = std::array{0, 4, 4, 4, 4, 5}[bone.codes[0]];
        bone.codes[4] = std::array{2, 1, 2}[bone.codes[4]];
        bone.codes[7] = std::array{0, 1, 1}[bone.codes[7]];
    }
    // OX is no code, so it is asked for again and sus takes its place. The limits ovis\bos are
    // typed in reverse and saved as BOS\OVIS. A lone backslash is the range of the empty code,
    // which turns 0 into 2 in the fifth field.
    const std::string criteria = "ox,sus,ovis\\bos,,cerv,SUS,{Esc},,,,2,\\,,,,,B,G,,,";

    EXPECT_TRUE(finished(run("recode -1SITE", "x3" + criteria + "A,")));
    EXPECT_EQ(read_set({"SITE", 'A'}), bones);

    EXPECT_TRUE(finished(run("recode -1SITE", "1" + criteria + "rules,")));
    EXPECT_EQ(read_printout("RULES.CR~"),
              "|1\\SUS\nBOS\\OVIS\n|1\\CERV\nSUS\n|5\\2\n\\\n|8\\B\nG\n");
    EXPECT_TRUE(finished(run("recode -1SITE", "2rules,B,")));
    EXPECT_EQ(read_file("SITE.F~B"), read_file("SITE.F~A"));
}

TEST_F(Recode, ABadLineOfACriterionFileEndsTheRunBeforeAnyOutput) {
    const std::pair<std::string, int> cases[] = {
        {"BOS\n", 1},
        {"|9\\BOS\n", 1},
        {"|0\\BOS\n", 1},
        {"|1\\OX\n", 1},
        {"|1\\BOS\nsus\n", 2},
        {"|1\\BOS\nSUS\\OX\n", 2},
        {"|1\\BOS\nSUS\\" + repeat("X", 11), 2},
        {"|1\\BOS\n" + repeat("SUS\n", 1499), 1500},
    };
    for (const auto& [text, line] : cases) {
        write_file("RULES.CR~", text);
        EXPECT_TRUE(failed_with(run("recode -1SITE", "2rules,A,"),
                                "RULES.CR~, line " + std::to_string(line) + ": "));
        EXPECT_FALSE(exists("SITE.F~A"));
    }
}

TEST_F(Recode, AStrayEmptyLineAtTheEndIsNotTheEmptyCode) {
    // Read as a range, the empty line would give D to the entries whose fourth code is empty. The
    // output must instead equal the input byte for byte.
    write_file("RULES.CR~", "|4\\D\r\n\r\n");
    EXPECT_TRUE(finished(run("recode -1SITE", "2rules,A,")));
    EXPECT_EQ(read_file("SITE.F~A"), read_file("SITE.F~~"));
}

TEST_F(Recode, AFullListTakesNoMore) {
    // The 1498 ranges fill one list that the fields share, so HUM, typed for the next field, is
    // refused and leaves no line in the file.
    const Outcome outcome =
        run("recode -1SITE", "1BOS," + repeat("SUS,", 1498) + ",HUM," + repeat(",", 6) + "rules,");
    EXPECT_TRUE(finished(outcome));
    EXPECT_TRUE(outcome.paused_at("Selection buffer full!"));
    EXPECT_EQ(read_printout("RULES.CR~"), "|1\\BOS\n" + repeat("SUS\n", 1498));
}

// A criterion file as the keyboard makes it at its largest: one criterion of as many ranges as the
// list holds, every line of them as long as a range can be.
TEST_F(Recode, AFullListOfTheLongestRangesIsReadBackAsItWasTyped) {
    write_file("codefile.cod", longest_code_file);
    const int first_long = static_cast<int>(field_codes[0].size());
    Bones bones;
    for (int species = 0; species < first_long + 3; ++species) {
        bones.push_back(bone("A", "- HUM"));
        bones.back().codes[0] = species;
    }
    write_set("SITE", bones);
    for (Bone& bone : bones) {
        bone.codes[0] = bone.codes[0] >= first_long ? 1 : bone.codes[0];
    }
    // The third of the long codes lies only in the last range, so it becomes BOS only if range
    // 1498 counts.
    const std::string most = longest_codes[0] + '\\' + longest_codes[1];
    const std::string last = longest_codes[1] + '\\' + longest_codes[2];
    const std::string criteria = "bos," + repeat(most + ',', 1497) + last + ',' + repeat(",", 8);

    EXPECT_TRUE(finished(run("recode -1SITE", "3" + criteria + "A,")));
    EXPECT_EQ(read_set({"SITE", 'A'}), bones);
    EXPECT_TRUE(finished(run("recode -1SITE", "1" + criteria + "rules,")));
    EXPECT_EQ(read_printout("RULES.CR~"), "|1\\BOS\n" + repeat(most + '\n', 1497) + last + '\n');
    EXPECT_TRUE(finished(run("recode -1SITE", "2rules,B,")));
    EXPECT_EQ(read_file("SITE.F~B"), read_file("SITE.F~A"));
}

TEST_F(Recode, EscOrAnEmptyNameWritesNothing) {
    const Folder before = read_folder();
    // The scripts stop at the menu, at an empty criterion file name, and at an empty output name
    // after eight fields without criteria.
    for (const std::string& script :
         {std::string("{Esc}"), std::string("2,"), "1" + repeat(",", 9)}) {
        EXPECT_TRUE(finished(run("recode -1SITE", script)));
        EXPECT_EQ(read_folder(), before);
    }
}

}  // namespace
}  // namespace faunarc::test
