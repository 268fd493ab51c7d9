/*
 * Checks the worksheets and DIF files that tabulate writes, from single bytes up to the limits on
 * rows and columns. The fixture's helpers sort the set SITE, tabulate it into OUT.WKS or OUT.DIF
 * and read the cells back for comparison with a whole expected table. The two tests of limits run
 * tabsort and tabulate themselves, because the helper expects both to finish. They record the
 * folder after sorting and compare it after the refusal, so a changed or leftover file would show.
 */
#include "tabulate/tabulation.h"

namespace faunarc::test {
namespace {

using Spreadsheets = Tabulation;

TEST_F(Spreadsheets, CrossTabulation) {
    EXPECT_EQ(cells_of("", "12"), R"(
||Humerus|Mandible|Lower molar
||HUM|MAND|LM1|TOTAL
BOS|Cattle|7||1|8
OVIS|Sheep||4||4
SUS|Pig|5|||5

|* Col. Total *|12|4|1|17
)");
    // Key 9 puts the contexts in the rows. A has 1 cattle and 5 pig humeri, hence 6; the pig femur
    // has multiplier 0 and gets no column.
    tabulate("", 'D', "92");
    EXPECT_EQ(spreadsheet_cells("OUT.DIF"), "|HUM|MAND|LM1|TOTAL\nA|6|1|1|8\nB|6|3||9\n");
}

TEST_F(Spreadsheets, Aging) {
    write_set("SITE",
              {bone("A", "BOS HUM - - - PF DU", 2), bone("A", "BOS FEM"), bone("A", "SUS HUM")});
    // A line pairs a proximal state with a distal one and appears if either has a count. Two bones
    // with PF and DU thus give 2 beside 0, then 0 beside 2, and no line for Not Recorded.
    EXPECT_EQ(cells_of("$a"), R"(
Cattle
|Humerus
|PROXIMAL AGING||DISTAL AGING
|Fused above|2|Fused below|0
|Unfused above|0|Unfused below|2
|Total Humerus|2
|Femur
|PROXIMAL AGING||DISTAL AGING
|Not Recorded|1|Not Recorded|1
|Total Femur|1
|Total Cattle|3

Pig
|Humerus
|PROXIMAL AGING||DISTAL AGING
|Not Recorded|1|Not Recorded|1
|Total Humerus|1
|Total Pig|1
)");
}

TEST_F(Spreadsheets, Measurements) {
    // Multipliers weight the statistics: 13 once and 10 twice give the mean 33 / 3 = 11 and the
    // deviation sqrt((4 + 2 * 1) / 2) = 1.73. Two cases get asterisks for a deviation, three get a
    // number. A measurement of 0 leaves its cell empty but still counts.
    EXPECT_EQ(cells_of("$m"),
              "\n\nCattle||Humerus\n|GL|BD\nA|13.00\nB|10.00|4.00\n"
              "MEAN|11.00|4.00\nSTANDARD DEVIATION|1.73| **** \n"
              "MINIMUM|10.00|4.00\nMAXIMUM|13.00|4.00\nCASES|3|2\n"
              "\n\nSheep||Mandible\n|B\nB\n"
              "MEAN|0.00\nSTANDARD DEVIATION|0.00\nMINIMUM|0.00\nMAXIMUM|0.00\nCASES|3\n");
}

TEST_F(Spreadsheets, ButcheryByContext) {
    EXPECT_EQ(cells_of("$b", "2"), R"(

|Cattle|Humerus||A

Cut
||TR|TOTAL
PE|Proximal|1|1
|Total|1|1

|Cattle|Humerus||B

Cut
||TR|LO|TOTAL
SH|Shaft|2|2|4
|Total|2|2|4

Chop
||OB|TOTAL
DE|Distal|2|2
|Total|2|2

|Sheep|Mandible||B

Chop
||TR|TOTAL
PE|Proximal|3|3
|Total|3|3
)");
}

TEST_F(Spreadsheets, DentalAging) {
    EXPECT_EQ(cells_of("$d"),
              "\n\nCattle||Lower molar\n|LM1\nA|12\n"
              "\n\n\nSheep||Mandible\n|LM1|INC\nA|12|0\nB||200\n");
}

TEST_F(Spreadsheets, SideByAgingWithACountBeyond16Bits) {
    write_sided_set();
    // Raises the first entry's multiplier from 2 to 32767. With the one unfused left humerus, the
    // column sums to 32768, one more than a signed 16-bit number holds.
    patch_file("SITE.F~~", 4 + 10, number(32767, 2));
    EXPECT_EQ(cells_of("$n"), R"(

Cattle|Humerus||A
|PF|PU
|DU|*|Total
Left|13|1|14
Right|0|32767|32767
Total|13|32768|32781


Cattle|Humerus||B
|*
|*|Total
Right|7|7
Total|7|7
)");
}

TEST_F(Spreadsheets, RecordsAndLinesAreByteForByteAsTheFormatsWant) {
    write_set("SITE", {bone("A", "SUS - L", 5)});
    const auto label = [](int column, int row, const std::string& text) {
        // The length covers what follows it: "Left" gives 4 + 7 = 11, for the FF byte, two bytes
        // each of column and row, the quotation mark, four letters and the closing zero.
        return hex("0F 00") + number(std::ssize(text) + 7, 2) + '\xFF' + number(column, 2) +
               number(row, 2) + '"' + text + '\0';
    };
    const auto five = [](int column, int row) {
        return hex("0E 00 0D 00 FF") + number(column, 2) + number(row, 2) +
               hex("00 00 00 00 00 00 14 40");
    };
    tabulate("", 'L', "13");
    EXPECT_EQ(read_file("OUT.WKS"),
              hex("00 00 02 00 04 04") + label(2, 1, "Left") + label(2, 2, "L") +
                  label(3, 2, "TOTAL") + label(0, 3, "SUS") + hex("08 00 03 00 01 00 14") +
                  label(1, 3, "Pig") + five(2, 3) + five(3, 3) + label(1, 5, "* Col. Total *") +
                  five(2, 5) + five(3, 5) + hex("01 00 00 00"));

    tabulate("", 'D', "13");
    // Three vectors are the row head, L and TOTAL; two tuples are the heading and SUS. Unlike the
    // worksheet, the DIF file has neither the names nor the row of column totals.
    EXPECT_EQ(read_printout("OUT.DIF"),
              "TABLE\n0,1\n\"\"\nVECTORS\n0,     3\n\"\"\nTUPLES\n0,     2\n\"\"\nDATA\n0,0\n\"\"\n"
              "-1,0\nBOT\n1,0\n\"\"\n1,0\n\"L\"\n1,0\n\"TOTAL\"\n"
              "-1,0\nBOT\n1,0\n\"SUS\"\n0,5\nV\n0,5\nV\n-1,0\nEOD\n");
}

TEST_F(Spreadsheets, ADifFileWithoutLiveEntriesIsComplete) {
    write_set("SITE", {bone("A", "BOS", 0)});
    tabulate("", 'D', "12");
    EXPECT_TRUE(contains(read_printout("OUT.DIF"), "0,     2\n\"\"\nTUPLES\n0,     1\n"));
    EXPECT_EQ(spreadsheet_cells("OUT.DIF"), "|TOTAL\n");
}

TEST_F(Spreadsheets, ATablePastTheLastRowIsAnErrorAndLeavesTheOldWorksheet) {
    // Each species code makes a table of its own. At seven lines for a table with a single row,
    // blank lines included, 9400 tables need 65800 lines.
    Bones groups(9400, bone("A", ""));
    for (int number = 0; number < std::ssize(groups); ++number) {
        groups[number].codes[0] = number;
    }
    write_set("SITE", groups);
    run("tabsort #nSITE $n", "");
    write_file("OUT.WKS", "An older worksheet.");
    const Folder before = read_folder();
    EXPECT_TRUE(failed_with(run("tabulate #nSITE $n", "FLout, "), "row 65535"));
    EXPECT_EQ(read_folder(), before);
}

TEST_F(Spreadsheets, ATableWiderThanTheFormatIsRefusedBeforeItsCells) {
    // Two columns of row heads and one of totals stand beside one column for each species.
    for (const int species : {253, 254}) {
        Bones bones(species, bone("A", "- HUM"));
        for (int number = 0; number < species; ++number) {
            bones[number].codes[0] = number;
        }
        write_set("SITE", bones);
        ASSERT_TRUE(finished(run("tabsort #nSITE", "21,")));
        const Folder before = read_folder();
        const Outcome outcome = run("tabulate #nSITE", "FLout, ");
        // 253 species and the three other columns fill exactly 256; one more species needs column
        // 257.
        if (species == 253) {
            EXPECT_TRUE(finished(outcome));
            // The last column that a spreadsheet shows holds the grand total.
            EXPECT_TRUE(spreadsheet_cells("OUT.WKS", "IV1:IV9").ends_with("\n253\n"));
        } else {
            EXPECT_TRUE(failed_with(
                outcome, "Limit reached: a worksheet ends at row 65535 and column 256."));
            EXPECT_FALSE(outcome.last_screen.shows("Created"));
            EXPECT_EQ(read_folder(), before);
        }
    }
}

}  // namespace
}  // namespace faunarc::test
