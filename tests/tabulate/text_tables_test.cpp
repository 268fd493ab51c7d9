/*
 * Checks the printed form of each table to the character, including column widths, rules and the
 * marks for empty cells. The tests write a set if the standard one does not fit, sort and tabulate
 * it through text_of, and compare all or part of OUT.DAT. Larger sets test what a small one cannot
 * show: sums past 16 bits, the precision of statistics, codes above 255 and many butchery marks.
 * The last test covers runs that finish but print no table.
 */
#include <sstream>

#include "tabulate/tabulation.h"

namespace faunarc::test {
namespace {

using TextTables = Tabulation;

TEST_F(TextTables, CrossTabulation) {
    // Names are cut to the five places of a column and so run together, as in HumerMandiLower. A
    // dot marks a combination that does not occur.
    EXPECT_EQ(text_of("", "12"), R"(
                         | HumerMandiLower
            ********     | HUM  MAND LM1  |   TOTAL
-------------------------------------------------

BOS  Cattle              |    7    .    1 |      8
OVIS Sheep               |    .    4    . |      4
SUS  Pig                 |    5    .    . |      5
-------------------------------------------------

 * Col. Total *          |   12    4    1 |     17
)");
}

TEST_F(TextTables, CrossTabulationOfLongContextsLargeCountsAndACodeBeyondTheTable) {
    // Four of these make 4 * 32767 = 131068, past 16 bits. Code 200 has no entry in the code table
    // and is shown as ?200.
    Bone stranger = bone("A", "", 32767);
    stranger.codes[7] = 200;
    write_set("SITE", {stranger, bone("a context of thirty characters", "", -2), stranger, stranger,
                       stranger});
    // The context is cut to 19 characters. The multiplier -2 counts as a number, not as a
    // deletion: 131068 - 2 = 131066. In the row of totals nothing separates the columns, so -2 and
    // the six digits of 131068 touch; the rows above keep a space before each cell.
    EXPECT_EQ(text_of("", "98"),
              "\n                         |      ?200 "
              "\n            ********     |      ?200 |   TOTAL"
              "\n--------------------------------------------\n"
              "\n     A                   |    . 131068 |  131068"
              "\n     a context of thirty |   -2    . |     -2"
              "\n--------------------------------------------\n"
              "\n * Col. Total *          |   -2131068 | 131066\n");
}

TEST_F(TextTables, Aging) {
    // A line appears if either of its two counts is above zero. Sheep therefore have Fused above
    // with 0000, because three are fused below, but no line for unfused. Each side adds up to the
    // total: for cattle humeri 6 + 1 on the left and 1 + 6 on the right.
    EXPECT_EQ(text_of("$a"),
              R"(--------------------------------------------------------------------------------
Cattle
==========
    Humerus
     PROXIMAL AGING                       DISTAL AGING
     --------------                       ------------
     Not Recorded..................0000   Not Recorded..................0001
     Fused above...................0006   Fused below...................0000
     Unfused above.................0001   Unfused below.................0006
Total Humerus = 7

==========
    Lower molar
     PROXIMAL AGING                       DISTAL AGING
     --------------                       ------------
     Not Recorded..................0001   Not Recorded..................0001
Total Lower molar = 1
     Total Cattle = 8
--------------------------------------------------------------------------------
Sheep

==========
    Mandible
     PROXIMAL AGING                       DISTAL AGING
     --------------                       ------------
     Not Recorded..................0004   Not Recorded..................0001
     Fused above...................0000   Fused below...................0003
Total Mandible = 4
     Total Sheep = 4
--------------------------------------------------------------------------------
Pig

==========
    Humerus
     PROXIMAL AGING                       DISTAL AGING
     --------------                       ------------
     Not Recorded..................0005   Not Recorded..................0005
Total Humerus = 5
     Total Pig = 5
--------------------------------------------------------------------------------)");
}

TEST_F(TextTables, Measurements) {
    // The four cattle humeri without measurements add nothing to CASES, which is 1 + 2 = 3 for GL.
    // The sheep's measurement of 0 is printed as a dot, yet it enters the statistics with its
    // multiplier 3.
    EXPECT_EQ(text_of("$m"),
              "\n\nCattle  Humerus\n"
              "                               GL     BD \n"
              "A                              13.00    .   \n"
              "B                              10.00   4.00 \n"
              "\n"
              "MEAN                           11.00   4.00 \n"
              "STANDARD DEVIATION              1.73  ***** \n"
              "MINIMUM                        10.00   4.00 \n"
              "MAXIMUM                        13.00   4.00 \n"
              "CASES                              3      2 \n"
              "\n\nSheep  Mandible\n"
              "                                B \n"
              "B                                .   \n"
              "\n"
              "MEAN                            0.00 \n"
              "STANDARD DEVIATION              0.00 \n"
              "MINIMUM                         0.00 \n"
              "MAXIMUM                         0.00 \n"
              "CASES                              3 \n");
}

TEST_F(TextTables, StatisticsHoldForManyCloseValuesAndForNegativeOnes) {
    // The squares add up to about 4.86e12, where neighbouring single-precision numbers lie 524288
    // apart, while the squared deviations add up to only 60000 * 0.0625 = 3750. Sums kept in
    // single precision would lose the deviation of 0.25. With only negative values in BD, a
    // maximum that started from 0 would be wrong.
    write_set("SITE", {bone("A", "BOS HUM", 30000).measured({{0, 9000.25}, {1, -3}}),
                       bone("A", "BOS HUM", 30000).measured({{0, 9000.75}, {1, -5}})});
    EXPECT_TRUE(contains(text_of("$m"),
                         "MEAN                          9000.50  -4.00 \n"
                         "STANDARD DEVIATION              0.25   1.00 \n"
                         "MINIMUM                       9000.25  -5.00 \n"
                         "MAXIMUM                       9000.75  -3.00 \n"
                         "CASES                          60000  60000 \n"));
}

// Codes that differ only past their low byte are groups of their own, in the order of the index,
// and teeth are columns of their own.
TEST_F(TextTables, GroupsByCodesPast255) {
    write_file("codefile.cod", full_code_file);
    const auto entry = [](int species, int anatomy, float value) {
        Bone next = bone("A", "").measured({{0, value}});
        next.codes[0] = species;
        next.codes[1] = anatomy;
        return next;
    };
    // 257 and 1 share the low byte 1, so a comparison of low bytes would merge all these groups.
    // The first and last entries belong together although another group stands between them in the
    // file. The second tooth code differs from lm1 only by 256 and must get its own column, A261.
    write_set("SITE", {entry(257, 1, 2), entry(1, 1, 1).aged({{lm1, 1}, {lm1 + 256, 0}}),
                       entry(257, 257, 3), entry(257, 1, 4)});
    EXPECT_TRUE(contains(text_of("$d"), "LM1   A261 \nA                             12      0"));
    const std::string text = text_of("$m");
    // A group's heading stands above the names of its measurements.
    std::vector<std::string> groups;
    std::istringstream lines(text);
    for (std::string line, previous; std::getline(lines, line); previous = line) {
        // Picks the line whose first word is GL. The loop moves each line into previous only after
        // this check, so previous still holds the group's heading.
        if (line.starts_with("  ") && line.find_first_not_of(' ') == line.find("GL")) {
            groups.push_back(previous);
        }
    }
    EXPECT_EQ(groups,
              (std::vector<std::string>{"Cattle  Humerus", "Taxon  Humerus", "Taxon  Element"}));
    EXPECT_TRUE(contains(text, "\nMEAN                            3.00 \n"));
}

TEST_F(TextTables, Butchery) {
    // Answer 1 keeps the contexts together, so the headings name none, and the x before it has no
    // effect. A mark consists of kind, location and direction and counts with its bone's
    // multiplier: {1, 2, 1} on two bones is a chop, distal, OB, with 2.
    EXPECT_EQ(text_of("$b", "x1"),
              "\n\n\n==================================\nCattle  Humerus  "
              R"(


-------- Cut -------
                         | TR   LO   |   TOTAL
--------------------------------------------
PE   Proximal            |     1  .  |     1
SH   Shaft               |     2    2|     4
--------------------------------------------
     Total:              |     3    2|     5


-------- Chop -------
                         | OB   |   TOTAL
---------------------------------------
DE   Distal              |     2|     2
---------------------------------------
     Total:              |     2|     2)"
              "\n\n\n==================================\nSheep  Mandible  "
              R"(


-------- Chop -------
                         | TR   |   TOTAL
---------------------------------------
PE   Proximal            |     3|     3
---------------------------------------
     Total:              |     3|     3)");
}

TEST_F(TextTables, ButcheryTakesAnyNumberOfDistinctMarks) {
    Bones bones;
    for (int location = 0; location < 200; ++location) {
        // The reference is used only until the next emplace_back, which may move the bones.
        Bone& marked = bones.emplace_back(bone("A", "BOS HUM", 200));
        for (int direction = 0; direction < 8; ++direction) {
            marked.butchery.push_back({0, location, direction});
        }
    }
    write_set("SITE", bones);
    // There are 200 * 8 = 1600 distinct marks. Each direction sums to 200 locations * 200 bones =
    // 40000, which fills its five places without a gap, and the eight directions make 320000.
    EXPECT_TRUE(
        text_of("$b", "1").ends_with("Total:              | " + repeat("40000", 8) + "| 320000"));
}

TEST_F(TextTables, DentalAging) {
    // Age codes are printed as the values they stand for: 0 as 0, 1 as 12 and 2 as 200.
    // Multipliers play no part, so the three sheep of B still show 200. Unlike a measurement, an
    // age of 0 is printed as 0, and the dot means that the tooth has no age.
    EXPECT_EQ(text_of("$d"),
              "\n-----------\nCattle  Lower molar\n"
              "                           Numerical Age Values\n"
              "                           --------------------\n"
              "                              LM1 \n"
              "A                             12     \n"
              "\n"
              "\n-----------\nSheep  Mandible\n"
              "                           Numerical Age Values\n"
              "                           --------------------\n"
              "                              LM1    INC \n"
              "A                             12      0     \n"
              "B                              .     200     \n"
              "\n");
}

TEST_F(TextTables, SideByAging) {
    write_sided_set();
    // Each column is a pair of proximal and distal states that occurs in the context, with * for
    // one not recorded. Left under PF and DU is 3 + 10 = 13, as the portion of the bone makes no
    // difference. The entry with PF and DF has multiplier 0, so its pair gets no column.
    EXPECT_EQ(text_of("$n"),
              "\n\n\n==================================\nCattle  Humerus  A\n\n"
              "                PF     PU \n"
              "                DU      *    | Total\n"
              "--------------------------------------\n"
              "Left            13      1    |  14\n"
              "Right            0      2    |   2\n"
              "--------------------------------------\n"
              "Total           13      3    |  16\n"
              "\n\n\n==================================\nCattle  Humerus  B\n\n"
              "                 * \n"
              "                 *    | Total\n"
              "-------------------------------\n"
              "Right            7    |   7\n"
              "-------------------------------\n"
              "Total            7    |   7\n");
}

TEST_F(TextTables, WithoutAGroupOrInAnUnknownModeNothingIsPrinted) {
    // For an unknown mode tabsort still asks for a row and a column.
    EXPECT_TRUE(finished(run("tabsort #nSITE $x", "12,")));
    // D is not taken as a format here; S is, and the output goes to OUT.DAT.
    EXPECT_TRUE(finished(run("tabulate #nSITE $x", "FDSout, ")));
    EXPECT_EQ(read_file("OUT.DAT"), "");

    // The only entry is deleted, so its measurement must not produce a group in any mode.
    write_set("SITE", {bone("A", "BOS HUM", 0).measured({{0, 1}})});
    for (const std::string mode : {"$a", "$b", "$d", "$m", "$n"}) {
        EXPECT_EQ(text_of(mode, mode == "$b" ? "1" : ""), "") << mode;
    }
}

}  // namespace
}  // namespace faunarc::test
