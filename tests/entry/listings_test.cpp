#include <algorithm>
#include <numeric>
#include <sstream>

#include "support/sandbox.h"

namespace faunarc::test {
namespace {

// The order of keys in an index: 6 is the context, 1 the species, 2 the anatomy, 3 the side, 4
// part and fragment together, 5 both agings, and 7 the condition. Seven numbers thus cover the
// context and all eight codes.
constexpr std::array context_first = {6, 1, 2, 3, 4, 5, 7};

std::string dots(int count) {
    return repeat(".", count);
}

std::string joined(std::span<const std::string> lines) {
    return std::accumulate(lines.begin(), lines.end(), std::string());
}

// Each test gets a new fixture, so files and options set by one test have to be set again by the
// next.
class Listings : public Sandbox {
protected:
    // Tests that need other entries write SITE again over this one, and an index has to match
    // whichever set was written last.
    Listings() { write_set("SITE", small_assemblage()); }

    /// What a function of the menu writes to a file, by the index IX if it asks for one.
    std::string listed(char function, const std::string& command = "entry -1SITE -2~") {
        // Only R goes without an index, so the keys typed for it must not hold a name for one.
        const std::string index_name = function == 'R' ? "" : "ix,";
        // The inner parentheses make a string first; without them the char would be added to the
        // literal's pointer. The two Esc keys leave the finished listing and then the menu.
        EXPECT_TRUE(finished(run(command, function + ("Fout," + index_name) + "{Esc}{Esc}")));
        return read_printout("OUT.PRN");
    }

    /// A line of the totals. Each level is indented by two more, and its dots end two columns
    /// sooner.
    std::string total(int level, const std::string& label, long sum) const {
        // The first level opens with the rule and the second with an empty line; deeper levels
        // follow on directly.
        const std::string head = level == 0 ? rule : level == 1 ? "\n" : "";
        // The context's label has no leading space, unlike the others, and its dots end one column
        // later. For " Total Species: BOS" at level 1 the end is 74 - 2 = 72, and taking off 2 for
        // the indent and 19 for the label leaves 51 dots.
        const int end = (label.starts_with("Total Context") ? 75 : 74) - 2 * level;
        return head + repeat(" ", 2 * level) + label +
               dots(end - 2 * level - static_cast<int>(label.size())) + std::to_string(sum) + '\n';
    }

    const std::string rule = '\n' + repeat("-", 80) + '\n';
};

// A context is printed only where it changes, so PIT heads two entries. Empty codes keep their
// leading space but get no comma, which is why the OVIS line ends in five spaces.
TEST_F(Listings, TheRawListingHasEveryLiveEntryWithItsItems) {
    EXPECT_EQ(listed('R'),
              "Faunal File: SITE\n\n\n"
              "\nPIT"
              "\n  2   BOS,   HUM,   L, P, 1, PF, DU, B,\n"
              "Very large.\n\n"
              "\rGL=12.500     BD=40.000\n"
              "          Butchery\n"
              "          Cut,  Shaft,  Lengthwise\n\n"
              "\n  1   OVIS,   MAND,   R,     \n"
              "          Dental Aging\n"
              "          Lower molar,  Worn\n"
              "          Incisor,  Unworn\n\n"
              "\nDITCH"
              "\n  3   BOS,   HUM,   R, D, 2,  DF, \n"
              "\n000000007"
              "\n  1   BOS,   FEM,   L,   PU,  G,\n"
              "\rGL=300.000\n");
}

/// The texts of each field's codes in the code file, or their descriptions, read line by line.
std::array<std::vector<std::string>, 8> code_texts(bool descriptions) {
    // The position of a heading is the number of its field. The first is empty because species
    // codes stand at the top of the file with no heading, and it can't match a line that starts
    // with a bar.
    constexpr std::array<std::string_view, 8> headings = {
        "",           "| Anatomy",        "| Side",         "| Part",
        "| Fragment", "| Proximal Aging", "| Distal Aging", "| Condition"};
    std::array<std::vector<std::string>, 8> texts;
    std::istringstream lines(code_file);
    // Lines ahead of the first heading belong to field 0, the species.
    std::vector<std::string>* section = texts.data();
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with('|')) {
            const auto heading = std::ranges::find(headings, line);
            // An unknown heading sets no section, so its lines are skipped until a known heading
            // comes.
            section = heading == headings.end() ? nullptr : &texts.at(heading - headings.begin());
        } else if (section != nullptr) {
            // The code ends at the first backslash and the description at the second. A line with
            // no backslash is all code, with an empty description.
            const std::size_t split = line.find('\\');
            const std::string code = line.substr(0, split);
            const std::string rest = split == std::string::npos ? "" : line.substr(split + 1);
            // Every line of a section is kept, even an empty one, because a code's number is its
            // position here.
            section->push_back(descriptions ? rest.substr(0, rest.find('\\')) : code);
        }
    }
    return texts;
}

/// The raw listing of entries without items, as the options print it, made one entry at a time.
std::string naive_listing(const Bones& bones, bool descriptions, bool record_numbers) {
    const std::array<std::vector<std::string>, 8> texts = code_texts(descriptions);
    std::string listing = "Faunal File: SITE\n\n\n";
    // Starts without a value, which differs from every string, so that even an empty first context
    // is printed as a heading.
    std::optional<std::string> context;
    for (std::size_t number = 0; number < bones.size(); ++number) {
        const Bone& bone = bones[number];
        // Deleted entries are passed over before the context is compared, so they neither print a
        // heading nor cause the next one to be repeated.
        if (bone.multiplier == 0) {
            continue;
        }
        if (bone.context != context) {
            listing += "\n" + bone.context;
            context = bone.context;
        }
        // Record numbers count from 1 and include deleted entries: with the first entry deleted,
        // the listing starts at #2.
        listing += record_numbers ? "\n#" + std::to_string(number + 1) + "> " : "\n  ";
        listing += std::to_string(bone.multiplier);
        for (std::size_t field = 0; field < bone.codes.size(); ++field) {
            const auto code = static_cast<std::size_t>(bone.codes[field]);
            // A code past the end of its section is printed as its number after a question mark,
            // as in ?200.
            const std::string text =
                code < texts[field].size() ? texts[field][code] : "?" + std::to_string(code);
            // The first three fields are set off by three spaces and the rest by one. Descriptions
            // are longer, so the part, field 3, starts a second line for them.
            listing += (descriptions && field == 3 ? "\n     " : "") +
                       std::string(field < 3 ? 3 : 1, ' ') + text + (text.empty() ? "" : ",");
        }
        listing += '\n';
    }
    return listing;
}

// Thousands of entries, some of them deleted and some with codes beyond the code file, listed
// under each set of options that shapes an entry's line.
TEST_F(Listings, ALongRawListingIsEachEntryPrintedInTurn) {
    // The fixed seed gives the same sequence of random numbers in every run, so a failure can be
    // repeated.
    std::mt19937 random(19);
    Bones bones = random_bones(random, 6000);
    // As far as each field's place in an entry holds.
    constexpr std::array beyond_the_code_file = {1199, 700, 200, 12, 13, 14, 15, 255};
    // As 97 leaves 1 when divided by 8, number % 8 goes 0, 1, 2 and so on, and each of the eight
    // fields gets its large code in turn.
    for (std::size_t number = 0; number < bones.size(); number += 97) {
        bones[number].codes[number % 8] = beyond_the_code_file[number % 8];
    }
    // The naive listing prints no items, so they are taken off before the set is written.
    for (Bone& bone : bones) {
        bone.comment.reset();
        bone.measurements.clear();
        bone.butchery.clear();
        bone.dental_aging.clear();
    }
    write_set("SITE", bones);
    for (const bool descriptions : {false, true}) {
        for (const bool record_numbers : {false, true}) {
            SCOPED_TRACE(std::string(descriptions ? "descriptions" : "codes") +
                         (record_numbers ? " and record numbers" : ""));
            // Word 5 chooses descriptions over codes, and word 7 turns on the record numbers.
            write_options({{5, descriptions ? 1 : 0}, {7, record_numbers ? 1 : 0}});
            EXPECT_EQ(listed('R'), naive_listing(bones, descriptions, record_numbers));
        }
    }
}

TEST_F(Listings, OptionsSubfilesAndAlternativeContextsShapeTheRawListing) {
    // The comment and the butchery are there to be left out: words 1 and 8 below switch them off,
    // while the measurements stay.
    Bone measured = bone("A", "BOS HUM L P").noted("hidden").butchered({{0, 0, 0}});
    // Six measurements, one more than fits on a line of five, so BP goes to a line of its own.
    measured.measurements = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}};
    measured.codes[7] = 200;
    // The deleted entry comes first, so the one that is printed must be numbered 2.
    write_set("SITE", {bone("A", "SUS", 0), measured});
    std::filesystem::rename("SITE.F~~", "SITE.F~A");
    // Both entries have the context A, which this file's single record replaces in the listing.
    write_file("ALT.CT~", context_file({"a context of thirty characters"}));
    write_options({{1, 1}, {5, 1}, {7, 1}, {8, 1}});
    EXPECT_EQ(listed('R', "entry -1SITE -2A -3alt"),
              "Faunal File: SITE Subfile: A\n Context File: ALT\n\n\n"
              "\na context of thirty characters"
              "\n#2> 1   Cattle,   Humerus,   Left,"
              "\n      Proximal end,    ?200,\n"
              "\rGL=1.000      BD=2.000       BT=3.000       SD=4.000       DD=5.000\n"
              "BP=6.000\n");
}

TEST_F(Listings, AListingOnTheScreenScrollsBetweenItsFirstAndLastRows) {
    // The listing goes to the screen and is looked at once it has ended, when its earlier lines
    // have scrolled away but the heading on row 1 still stands.
    const Shot screen = run("entry -1SITE -2~", "RS{Look}").looks.at(0);
    EXPECT_EQ(screen.row(1), "Faunal file in use: SITE                           Context file:");
    EXPECT_EQ(screen.rows(20, 24),
              "000000007\n  1   BOS,   FEM,   L,   PU,  G,\nGL=300.000\n\n"
              "         Press ESC to continue.\n");
    EXPECT_EQ(screen.attribute(20, 1), 0x04);
}

TEST_F(Listings, TheIndexedListingHeadsTheGroupsOfItsFirstThreeKeys) {
    write_options({{1, 1}, {8, 1}, {9, 1}});
    // The listing must follow these slots, not the file: 000000007 comes first and PIT last. Slot
    // 3 prints nothing.
    write_file("IX.IX~", index_file(context_first, {4, 3, 2, 0, 1}));
    // Each of the three levels starts with a carriage return and its indent, even where its text
    // is unchanged and left out. So OVIS, still within PIT, follows a bare return, while a new
    // context prints BOS and HUM again although they are the same as before. The dots run to
    // column 74: "L, PU, G, " ends at 9 + 10 = 19, which leaves 55.
    const std::string lines[] = {
        "Faunal File: SITE\n Index File: IX\n\n\n",
        "\r\n000000007, \n\r   BOS, \n\r      FEM, \n",
        "\r         L, PU, G, " + dots(55) + ": 1\n",
        "\rGL=300.000\n",
        "\r\nDITCH, \n\r   BOS, \n\r      HUM, \n",
        "\r         R, D, 2, DF, " + dots(52) + ": 3\n",
        "\r\nPIT, \n\r   BOS, \n\r      HUM, \n",
        "\r         L, P, 1, PF, DU, B, " + dots(45) + ": 2\n",
        "\rGL=12.500     BD=40.000\n",
        "\r\r   OVIS, \n\r      MAND, \n",
        "\r         R, " + dots(62) + ": 1\n",
    };
    EXPECT_EQ(listed('I'), joined(lines));
}

TEST_F(Listings, TheIndexedListingHeadsCodesThatDifferPastTheirLowByte) {
    write_file("codefile.cod", full_code_file);
    Bones bones(2, bone("A", "BOS HUM"));
    // 257 is 256 + 1, so its low byte equals the code of BOS in the other entry. Comparing low
    // bytes alone would miss the new group.
    bones[1].codes[0] = 257;
    write_set("SITE", bones);
    write_file("IX.IX~", index_file({1, 2, 6, 3, 4, 5, 7}, {0, 1}));
    EXPECT_TRUE(contains(listed('I'), "\r\nS257, \n\r   HUM, \n\r      A, \n"));
}

TEST_F(Listings, AnIndexedLineBreaksBeforeATextThatWouldPassColumn74) {
    write_options({{5, 1}});
    write_set("SITE", {bone("A", "BOS HUM L P 1 PF DU B"), bone("A", "BOS HUM L P 1 PF DU G", -3)});
    write_file("IX.IX~", index_file(context_first, {0, 1}));
    // This start is 68 columns wide. "Burnt," ends exactly at column 74 and stays, with no room
    // for dots; "Gnawed," would reach 75 and moves to a new line, where 57 dots follow it.
    const std::string start =
        "\r         Left, Proximal end, A quarter, Fused above, Unfused below, ";
    EXPECT_TRUE(contains(listed('I'), start + "Burnt, : 1\n\r\r   \r      " + start +
                                          "\n         Gnawed, " + dots(57) + ": -3\n"));
}

TEST_F(Listings, TotalsComeAheadOfThoseInsideThem) {
    // Slot 2 is deleted but lies between two entries of context A in the index. It must not split
    // their group: Fragment 1 still totals 2 + 1 = 3, and the context 6.
    write_set("SITE", {bone("B", "OVIS - - P", 5), bone("A", "BOS - - P 1", 2), bone("C", "SUS", 0),
                       bone("A", "BOS - - P 2", 3), bone("A", "BOS - - P 1")});
    write_file("IX.IX~", index_file({6, 1, 4, 2, 3, 5, 7}, {1, 2, 4, 3, 0}));
    const std::string lines[] = {
        rule + "Total Context: A" + dots(59) + "6\n",  "\n   Total Species: BOS" + dots(51) + "6\n",
        "     Total Part: P" + dots(52) + "6\n",       "     Total Fragment: 1" + dots(48) + "3\n",
        "     Total Fragment: 2" + dots(48) + "3\n",   rule + "Total Context: B" + dots(59) + "5\n",
        "\n   Total Species: OVIS" + dots(50) + "5\n", "     Total Part: P" + dots(52) + "5\n",
        "     Total Fragment:  " + dots(48) + "5\n",
    };
    EXPECT_EQ(listed('T'), joined(lines));
    // The temporary set must be gone once the totals are printed.
    EXPECT_FALSE(exists("TMP~~~~~.F~~"));
}

// PART and AGE each head one level with both their halves: entries that differ in either half
// alone, and in nothing but the level below, by an index in that order.
TEST_F(Listings, AChangeInEitherHalfOfAPairStartsAGroup) {
    write_set("SITE", {bone("A", "BOS HUM - P 1 PF DF"), bone("A", "BOS HUM - P 2 PF DF"),
                       bone("A", "BOS HUM - D 2 PF DF"), bone("A", "BOS HUM - D 2 PF DU"),
                       bone("A", "BOS HUM - D 2 PU DU"), bone("A", "BOS HUM - D 2 PU DU", 2),
                       bone("A", "SUS HUM - D 2 PU DU")});
    // The first three keys, part, aging and species, form the headings and totals; the anatomy and
    // context are left to the line itself.
    write_file("IX.IX~", index_file({4, 5, 1, 2, 3, 6, 7}, {0, 1, 2, 3, 4, 5, 6}));
    const auto line = [](int multiplier) {
        return "\r         HUM, A, " + dots(57) + ": " + std::to_string(multiplier) + '\n';
    };
    const std::string listing[] = {
        "Faunal File: SITE\n Index File: IX\n\n\n",
        "\r\nP, 1, \n\r   PF, DF, \n\r      BOS, \n" + line(1),
        "\r\nP, 2, \n\r   PF, DF, \n\r      BOS, \n" + line(1),
        "\r\nD, 2, \n\r   PF, DF, \n\r      BOS, \n" + line(1),
        "\r\r   PF, DU, \n\r      BOS, \n" + line(1),
        "\r\r   PU, DU, \n\r      BOS, \n" + line(1),
        "\r\r   \r      " + line(2),
        "\r\r   \r      SUS, \n" + line(1),
    };
    EXPECT_EQ(listed('I'), joined(listing));

    // A first half's total goes on while only the second half changes.
    const std::string totals[] = {
        total(0, " Total Part: P", 2),         total(0, " Total Fragment: 1", 1),
        total(1, " Total Prox. Aging: PF", 1), total(1, " Total Dist. Aging: DF", 1),
        total(2, " Total Species: BOS", 1),

        total(0, " Total Fragment: 2", 1),     total(1, " Total Prox. Aging: PF", 1),
        total(1, " Total Dist. Aging: DF", 1), total(2, " Total Species: BOS", 1),

        total(0, " Total Part: D", 6),         total(0, " Total Fragment: 2", 6),
        total(1, " Total Prox. Aging: PF", 2), total(1, " Total Dist. Aging: DF", 1),
        total(2, " Total Species: BOS", 1),

        total(1, " Total Dist. Aging: DU", 1), total(2, " Total Species: BOS", 1),

        total(1, " Total Prox. Aging: PU", 4), total(1, " Total Dist. Aging: DU", 4),
        total(2, " Total Species: BOS", 3),

        total(2, " Total Species: SUS", 1),
    };
    // Between the first two entries only the fragment changes, so Part P is printed once with 2,
    // while Fragment 2 gets a total of its own and the levels below it start again. PF in the D
    // group likewise counts 2 across the change from DF to DU.
    EXPECT_EQ(listed('T'), joined(totals));
}

TEST_F(Listings, ARepeatedKeyAndAnEmptyContextTotalRightly) {
    // Word 4 is the number of the deepest level totalled, counted from 0, so 1 gives two levels.
    // Word 5 brings in the descriptions, with "Not Recorded" for an empty code.
    write_options({{4, 1}, {5, 1}});
    write_set("SITE", {bone("", "", 2), bone("", "", 3), bone("", "SUS", 4), bone("", "SUS", 5)});
    // With the species as every key, both levels change together and must give the same sums, 2 +
    // 3 = 5 and 4 + 5 = 9.
    write_file("IX.IX~", index_file({1, 1, 1, 1, 1, 1, 1}, {0, 1, 2, 3}));
    const std::string lines[] = {
        rule + " Total Species: Not Recorded" + dots(46) + "5\n",
        "\n   Total Species: Not Recorded" + dots(42) + "5\n",
        rule + " Total Species: Pig" + dots(55) + "9\n",
        "\n   Total Species: Pig" + dots(51) + "9\n",
    };
    EXPECT_EQ(listed('T'), joined(lines));

    // The set still has four slots, so the index fits, but with all of them deleted not even a
    // rule is printed.
    write_set("SITE", Bones(4, bone("A", "BOS", 0)));
    EXPECT_EQ(listed('T'), "");
}

TEST_F(Listings, TotalsKeepCodesPast255AndSumsPast65535) {
    write_file("codefile.cod", full_code_file);
    const auto entry = [](int species, int anatomy, int multiplier) {
        Bone next{"A", {}, multiplier};
        next.codes[0] = species;
        next.codes[1] = anatomy;
        return next;
    };
    // No multiplier is above 30000, but the sums are: 60000 for S256 and 3 * 25000 + 1 = 75001 for
    // S257, which no longer fits in 16 bits. The codes 256, 257 and 300 would likewise be confused
    // with others if cut to a byte.
    write_set("SITE",
              {entry(1, 1, 2), entry(256, 1, 30000), entry(256, 300, 30000), entry(257, 256, 25000),
               entry(257, 256, 25000), entry(257, 256, 25000), entry(257, 257, 1)});
    write_file("IX.IX~", index_file({1, 2, 6, 3, 4, 5, 7}, {0, 1, 2, 3, 4, 5, 6}));
    // Every entry has the context A, so the context inside an anatomy always has the anatomy's own
    // sum.
    const auto inside = [&](const std::string& anatomy, long sum) {
        return total(1, " Total Anatomy: " + anatomy, sum) + total(2, "Total Context: A", sum);
    };
    EXPECT_EQ(listed('T'), total(0, " Total Species: BOS", 2) + inside("HUM", 2) +
                               total(0, " Total Species: S256", 60000) + inside("HUM", 30000) +
                               inside("A300", 30000) + total(0, " Total Species: S257", 75001) +
                               inside("A256", 75000) + inside("A257", 1));
}

TEST_F(Listings, ATotalBeyond32BitsIsAnError) {
    // The smallest count that overflows: 65538 * 32767 is 2147483646, one below the largest signed
    // 32-bit number, and one entry more passes it.
    std::vector<int> slots(65539);
    // The entries are all alike, so file order is also a valid index order.
    std::iota(slots.begin(), slots.end(), 0);
    write_set("SITE", Bones(slots.size(), bone("A", "BOS", 32767)));
    write_file("IX.IX~", index_file(context_first, slots));
    EXPECT_TRUE(failed_with(run("entry -1SITE -2~", "TSix,"), "Limit reached"));
}

TEST_F(Listings, EscLeavesTheFirstLinesOfAListingAndTheTotalsOfTheLastSlots) {
    // Leaves only the totals of the first key, the context.
    write_options({{4, 0}});
    write_file("IX.IX~", index_file(context_first, {4, 3, 2, 0, 1}));
    // Has to be set before the runs it affects. Each of them takes one Esc more than a listing
    // that is left to finish.
    interjection = 1;
    EXPECT_TRUE(finished(run("entry -1SITE -2~", "IFout,ix,{Esc}{Esc}{Esc}")));
    EXPECT_TRUE(read_printout("OUT.PRN").ends_with("GL=300.000\n"));
    EXPECT_TRUE(finished(run("entry -1SITE -2~", "TFout,ix,{Esc}{Esc}{Esc}")));
    // PIT has 2 + 1 in all, but only the last slot of the index, OVIS with 1, was counted when the
    // run was stopped.
    EXPECT_EQ(read_printout("OUT.PRN"), rule + "Total Context: PIT" + dots(57) + "1\n");
}

TEST_F(Listings, AnIndexThatDoesNotFitIsRefused) {
    // SITE has five slots. In turn these have one slot too few, one too many, a slot past the end,
    // slot 3 twice with 4 left out, and then a key above 7 and one below 1.
    const std::string misfits[] = {
        index_file(context_first, {0, 1, 2, 3}),
        index_file(context_first, {0, 1, 2, 3, 4, 0}),
        index_file(context_first, {0, 1, 2, 3, 5}),
        index_file(context_first, {0, 1, 2, 3, 3}),
        index_file({6, 1, 2, 3, 4, 5, 8}, {0, 1, 2, 3, 4}),
        index_file({6, 1, 2, 3, -4, 5, 7}, {0, 1, 2, 3, 4}),
    };
    write_file("OUT.PRN", "The listing before.\r\n");
    for (const std::string& bytes : misfits) {
        write_file("IX.IX~", bytes);
        // Taken after the index is written, so the comparison covers everything the run could
        // touch, including the listing already in OUT.PRN.
        const Folder before = read_folder();
        for (const std::string function : {"I", "T"}) {
            const Outcome outcome = run("entry -1SITE -2~", function + "Fout,ix,{Look} {Esc}");
            EXPECT_TRUE(finished(outcome));
            EXPECT_TRUE(outcome.looks.at(0).shows("The index must be made again."));
            EXPECT_EQ(read_folder(), before);
        }
    }
}

// Out of order in one half of a pair, a group of that pair would be totalled twice.
TEST_F(Listings, TotalsRefuseAnIndexOutOfOrderInEitherHalfOfAPair) {
    write_set("SITE", {bone("A", "BOS - - P 1 PF DF"), bone("A", "BOS - - P 2 PF DF"),
                       bone("A", "BOS - - D 1 PU DF"), bone("A", "BOS - - P 1 PF DU")});
    // Codes are ordered by their place in the code file, so P comes before D. Within a pair the
    // first half is compared first: P 1, P 1, P 2, D 1 is in order, though the fragment falls back
    // to 1 at the end.
    const std::tuple<std::array<int, 7>, std::vector<int>, bool> cases[] = {
        {{4, 6, 1, 2, 3, 5, 7}, {0, 3, 1, 2}, true},
        {{4, 6, 1, 2, 3, 5, 7}, {0, 1, 3, 2}, false},  // Fragment 2 before 1 within Part P.
        {{4, 6, 1, 2, 3, 5, 7}, {2, 0, 3, 1}, false},  // Part D before P, both of Fragment 1.
        {{5, 6, 1, 2, 3, 4, 7}, {1, 0, 3, 2}, true},
        {{5, 6, 1, 2, 3, 4, 7}, {0, 3, 1, 2}, false},  // Distal DU before DF within PF.
        {{5, 6, 1, 2, 3, 4, 7}, {2, 0, 1, 3}, false},  // Proximal PU before PF, both of DF.
    };
    write_file("OUT.PRN", "The totals before.\r\n");
    for (const auto& [keys, slots, in_order] : cases) {
        write_file("IX.IX~", index_file(keys, slots));
        const Folder before = read_folder();
        const Outcome outcome =
            run("entry -1SITE -2~", "TFout,ix,{Look} {Esc}" + std::string(in_order ? "{Esc}" : ""));
        EXPECT_TRUE(finished(outcome));
        EXPECT_EQ(outcome.looks.at(0).shows("The index must be made again."), !in_order)
            << keys[0] << ": " << testing::PrintToString(slots);
        // A refusal must leave the folder as it was, and an accepted index must change it by
        // replacing the totals in OUT.PRN.
        EXPECT_EQ(read_folder() == before, !in_order);
    }
}

TEST_F(Listings, TotalsRefuseAnIndexMadeBeforeAnEditThatSplitsAGroup) {
    ASSERT_TRUE(finished(run("index -1SITE -2~", "ix,6123457 ")));
    // The edit gives an entry the context DITCH but leaves the index alone, so the slots keep an
    // order that no longer holds.
    ASSERT_TRUE(
        finished(run("edit -1SITE -2~", "12,eDITCH," + repeat("{Down}", 9) + ",{Esc},{Esc}")));
    write_file("OUT.PRN", "The totals before.\r\n");
    const Folder before = read_folder();
    const Outcome outcome = run("entry -1SITE -2~", "TFout,ix,{Look} {Esc}");
    EXPECT_TRUE(finished(outcome));
    EXPECT_TRUE(outcome.looks.at(0).shows("The index must be made again."));
    EXPECT_EQ(read_folder(), before);

    // Making the index again from the edited set is enough for the totals to be accepted.
    ASSERT_TRUE(finished(run("index -1SITE -2~", "ix,6123457 ")));
    // 18 is the length of "Total Context: 000", so only the start of the first total is compared.
    EXPECT_EQ(listed('T').substr(0, rule.size() + 18), rule + "Total Context: 000");
}

TEST_F(Listings, WhatCannotBeOpenedOrLacksARecordEndsTheProgram) {
    // A folder named prn can't be opened as a file, which makes the output to the printer fail.
    std::filesystem::create_directory("prn");
    // Two contexts are too few for SITE, whose entries use three.
    write_file("SHORT.CT~", context_file({"A", "B"}));
    EXPECT_TRUE(failed_with(run("entry -1SITE -2~", "RP"), "Cannot open prn"));
    EXPECT_TRUE(failed_with(run("entry -1SITE -2~", "ISnone,"), "NONE.IX~"));
    EXPECT_TRUE(failed_with(run("entry -1SITE -2~ -3short", "RS"), "SHORT.CT~"));
    // An empty file name, unlike the cases above, lets the program finish normally.
    EXPECT_TRUE(finished(run("entry -1SITE -2~", "RF,")));
}

}  // namespace
}  // namespace faunarc::test
