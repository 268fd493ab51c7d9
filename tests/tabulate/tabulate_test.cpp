/*
 * Checks the counts of the cross-tabulation and how tabulate treats its index, screen and output
 * files. For the counts, a set is tabulated into a DIF file, which is parsed into rows and
 * compared with an independent count of the same bones. The other tests run the programs step by
 * step, because they replace the index, sort for a different table or make the output fail. A run
 * that finishes uses up the index TMP~~~~~.IX~, so each further table needs a new one.
 */
#include <set>
#include <sstream>

#include "tabulate/tabulation.h"

namespace faunarc::test {
namespace {

using Tabulate = Tabulation;

/// The rows of a DIF file's data, each text with its quotation marks.
std::vector<std::vector<std::string>> tuples_of(const std::string& dif) {
    std::vector<std::vector<std::string>> rows;
    // The header's items take three lines each, so reading in pairs can only start at the first
    // BOT. That also ensures a row exists before a value is added. Without a BOT, substr throws.
    std::istringstream lines(dif.substr(dif.find("-1,0\nBOT")));
    for (std::string kind, text; std::getline(lines, kind) && std::getline(lines, text);) {
        if (text == "BOT") {
            rows.emplace_back();
        } else if (text != "EOD") {
            // A number stands in the first line of its pair: "0,5" and "V" give "5". A text stands
            // in the second.
            rows.back().push_back(text == "V" ? kind.substr(2) : text);
        }
    }
    return rows;
}

/// What they must be for two fields, of which number 8 is the context.
std::vector<std::vector<std::string>> naive_count(
    const Bones& bones, int row_field, int column_field,
    const std::array<std::vector<std::string>, 8>& codes = field_codes) {
    const auto head = [&](int field, int code) {
        return code == 0 ? "\"\"" : '"' + codes[field][code] + '"';
    };
    // One key type serves both kinds of row: codes sort by number with an empty text, contexts
    // sort by text with the number 0.
    const auto row_of = [&](const Bone& bone) {
        return row_field == 8 ? std::pair(0, bone.context)
                              : std::pair(bone.codes[row_field], std::string());
    };
    std::map<std::pair<int, std::string>, std::map<int, long>> sums;
    std::set<int> columns;
    for (const Bone& bone : live(bones)) {
        sums[row_of(bone)][bone.codes[column_field]] += bone.multiplier;
        columns.insert(bone.codes[column_field]);
    }
    std::vector<std::vector<std::string>> rows{{"\"\""}};
    for (const int column : columns) {
        rows[0].push_back(head(column_field, column));
    }
    rows[0].emplace_back("\"TOTAL\"");
    for (auto& [row, cells] : sums) {
        rows.push_back({row_field == 8 ? '"' + row.second + '"' : head(row_field, row.first)});
        long total = 0;
        for (const int column : columns) {
            // Whether the cell exists must be asked before the next line, where cells[column]
            // inserts a zero. An absent cell is blank, but a sum of zero would be printed.
            rows.back().push_back(cells.contains(column) ? std::to_string(cells[column]) : "\"\"");
            total += cells[column];
        }
        rows.back().push_back(std::to_string(total));
    }
    return rows;
}

TEST_F(Tabulate, EveryRowAndColumnPairEqualsANaiveCount) {
    std::mt19937 random(4);
    // The fixed seed gives the same bones on every run. One set serves all 72 tables, including
    // those with the same field in rows and columns.
    const Bones bones = random_bones(random, 2000);
    write_set("SITE", bones);
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 8; ++column) {
            const std::string keys = std::to_string(row + 1) + std::to_string(column + 1);
            tabulate("", 'D', keys);
            EXPECT_EQ(tuples_of(read_printout("OUT.DIF")), naive_count(bones, row, column)) << keys;
        }
    }
}

// Species and anatomy codes on both sides of every power of two up to the tables' sizes, and sums
// past 16 bits in cells and in the totals of rows and columns.
TEST_F(Tabulate, CodesPast255AndSumsPast65535CountApart) {
    write_file("codefile.cod", full_code_file);
    Bones bones;
    int multiplier = 1;
    for (const int taxon : {1, 255, 256, 257, 511, 512, 1023, 1024, 1198}) {
        for (const int element : {1, 127, 128, 255, 256, 257, 510}) {
            // Multiplying by 7 modulo 32768 keeps the number odd, so no entry gets 0 and counts as
            // deleted, and it stays within 1 to 32767.
            multiplier = multiplier * 7 % 32768;
            Bone next{taxon % 3 == 0 ? "PIT" : "DITCH", {}, multiplier};
            next.codes[0] = taxon;
            next.codes[1] = element;
            // Each bone goes in twice, so that a cell has to add up more than one entry.
            bones.insert(bones.end(), 2, next);
        }
    }
    write_set("SITE", bones);
    for (const std::string keys : {"12", "21", "92"}) {
        tabulate("", 'D', keys);
        EXPECT_EQ(tuples_of(read_printout("OUT.DIF")),
                  naive_count(bones, keys[0] - '1', keys[1] - '1', full_field_codes))
            << keys;
    }
}

TEST_F(Tabulate, ATableOnTheScreenIsFollowedByTheWordThatItIsDoneAndTheIndexGoes) {
    std::filesystem::rename("SITE.F~~", "SITE.F~A");
    // The context file replaces A and B with ALL, so the table has a single row. Its first count,
    // 1, is the cattle tooth without a side.
    write_file("ALT.CT~", context_file(std::vector<std::string>(6, "ALL")));
    run("tabsort #nSITE #aA #cALT", "93,");
    const Outcome outcome = run("tabulate #nSITE #aA #cALT", "xs{Look} ");
    EXPECT_TRUE(finished(outcome));
    EXPECT_EQ(outcome.looks.at(0).rows(1, 13),
              R"(Faunal file in use: SITE          (A)  Context file:  ALT

                         |      Left Right
            ********     |      L    R    |   TOTAL
-------------------------------------------------

     ALL                 |    1   14    2 |     17
-------------------------------------------------

 * Col. Total *          |    1   14    2 |     17

Text File Created.
Press any key to continue.
)");
    // The finished run has removed the index, so there is nothing left to open.
    EXPECT_TRUE(failed_with(run("tabulate #nSITE #aA", ""), "Cannot open"));
}

TEST_F(Tabulate, AnIndexThatWouldGiveWrongTablesIsRefusedBeforeAnyOutput) {
    // Positions of the entries from 0, grouped by species and anatomy: cattle humeri 2, 0, 5, the
    // molar 6, sheep 1, 4 and pig 7. The deleted entry 3 comes last.
    const std::vector<int> sorted = {2, 0, 5, 6, 1, 4, 7, 3};
    const std::array listing = {1, 2, 6, 3, 4, 5, 7};
    // The first three orders lack an entry, name an entry 8 where the last is 7, and put sheep 4
    // among the cattle humeri, which would split their group. The other cases keep the order and
    // change the listed fields.
    const std::pair<std::string, std::string> cases[] = {
        {"$m", index_file(listing, {2, 0, 5, 6, 1, 4, 7})},
        {"$m", index_file(listing, {2, 0, 5, 6, 1, 4, 7, 8})},
        {"$m", index_file(listing, {2, 4, 0, 5, 6, 1, 7, 3})},
        {"$n", index_file({1, 2, 5, -5, 4, 6, 7}, sorted)},
        {"", index_file({1, 6, 1, 1, 1, 1, 1}, sorted)},
        {"", index_file({0, 2, 1, 1, 1, 1, 1}, sorted)},
    };
    for (const auto& [mode, index] : cases) {
        write_file("TMP~~~~~.IX~", index);
        EXPECT_TRUE(failed_with(run("tabulate #nSITE " + mode, "FSout, "), "TMP~~~~~.IX~"));
        EXPECT_FALSE(exists("OUT.DAT"));
    }
    // The same helper's unaltered index is accepted, so the refusals above come from the changes
    // alone.
    write_file("TMP~~~~~.IX~", index_file(listing, sorted));
    EXPECT_TRUE(finished(run("tabulate #nSITE $m", "FSout, ")));
}

TEST_F(Tabulate, AnIndexThatTabsortMadeForAnotherTableIsRefused) {
    const std::pair<std::string, std::string> cases[] = {
        {"$a", "$m"},
        {"$m", "$a"},
        {"$b", "$n"},
        {"$n", "$d"},
    };
    for (const auto& [sorted_for, mode] : cases) {
        ASSERT_TRUE(finished(run("tabsort #nSITE " + sorted_for, "")));
        EXPECT_TRUE(failed_with(run("tabulate #nSITE " + mode, "FSout, "), "run tabsort again"))
            << sorted_for << " for " << mode;
        EXPECT_FALSE(exists("OUT.DAT"));
    }
    // An index sorted for the butchery tables also serves these two. It is made anew each time
    // because a finished run removes it.
    for (const std::string mode : {"$d", "$m"}) {
        ASSERT_TRUE(finished(run("tabsort #nSITE $b", "")));
        EXPECT_TRUE(finished(run("tabulate #nSITE " + mode, "FSout, "))) << mode;
    }
}

TEST_F(Tabulate, AfterAFailedWriteNothingIsCalledCreatedAndTheIndexStays) {
    run("tabsort #nSITE $a", "");
    // Printer output goes to the file prn, and /dev/full fails every write as if the disk were
    // full.
    std::filesystem::create_symlink("/dev/full", "prn");
    const Outcome outcome = run("tabulate #nSITE $a", "P ");
    EXPECT_TRUE(failed_with(outcome, " File error on prn"));
    EXPECT_FALSE(outcome.last_screen.shows("Created"));
    EXPECT_TRUE(exists("TMP~~~~~.IX~"));
}

}  // namespace
}  // namespace faunarc::test
