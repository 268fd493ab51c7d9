/*
 * Runs the index and tabsort commands on a data set named SITE and checks the index files, screens
 * and failures that result. Large sets are compared with naive_index, which sorts whole key values
 * and reproduces how ties fall between batches; small sets are compared with orders written out by
 * hand. Both kinds of expectation are built by index_file, so the seven key numbers and the entry
 * numbers after them must match byte for byte. Files, memory, colour and disk rules are set before
 * the run they are meant to affect.
 */
#include <algorithm>

#include "support/sandbox.h"

namespace faunarc::test {
namespace {

using Keys = std::array<int, 7>;

/// The index by comparing whole values, of which only the first so many count.
std::string naive_index(const Bones& bones, const Keys& keys, int keys_that_count, int batch) {
    using Value = std::tuple<int, int, std::string>;
    std::vector<std::tuple<std::vector<Value>, int, int>> rows;
    for (const Bone& bone : bones) {
        const auto& [species, anatomy, side, part, fragment, proximal, distal, condition] =
            bone.codes;
        // The first element belongs to key -5 and the last to key 7. Keys 4 and 5 compare a pair,
        // such as part and then fragment, while -4 and -5 take fragment or distal alone. Keys -3
        // to 0 are blank and would leave all bones equal.
        const Value by_key_from_minus_five[] = {{distal, 0, ""},
                                                {fragment, 0, ""},
                                                {},
                                                {},
                                                {},
                                                {},
                                                {species, 0, ""},
                                                {anatomy, 0, ""},
                                                {side, 0, ""},
                                                {part, fragment, ""},
                                                {proximal, distal, ""},
                                                {0, 0, bone.context},
                                                {condition, 0, ""}};
        std::vector<Value> values;
        for (const int key : std::span(keys).first(keys_that_count)) {
            values.push_back(by_key_from_minus_five[key + 5]);
        }
        const int number = static_cast<int>(rows.size());
        // Ties put the later batch first but keep entry order within a batch. With batches of
        // 5461, entries 5460 and 5461 get 0 and -1, so 5461 comes first. The number makes each row
        // distinct, which leaves the unstable sort only one possible result. Deleted bones get a
        // row too.
        rows.emplace_back(values, -(number / batch), number);
    }
    std::ranges::sort(rows);
    std::vector<int> slots;
    for (const auto& row : rows) {
        slots.push_back(std::get<2>(row));
    }
    // All seven keys go into the header, including those that had no part in the sort.
    return index_file(keys, slots);
}

// Each test starts with the five bones of small_assemblage as SITE; write_large_set replaces them
// under the same name.
class Sorting : public Sandbox {
protected:
    Sorting() { write_set("SITE", small_assemblage()); }

    /// Three batches of long keys, or two of short ones, in the least memory that will do.
    Bones write_large_set(int count) {
        memory_kb = 193;
        std::mt19937 random(3);
        Bones bones = random_bones(random, 2000);
        for (int number = 0; std::ssize(bones) < count; ++number) {
            // bones.back() is soon the previous addition, so all added bones share the context of
            // the last random one. Every third has multiplier 0, a deleted entry that the index
            // must still list.
            Bone next{bones.back().context, bones[number % 2000].codes, number % 3};
            // Species and anatomy are spread over more than one byte, so comparing low bytes alone
            // would give a wrong order: species 1 and 3 can become 255 and 257. Condition gains at
            // most 200, since set_files stores it in a single byte.
            next.codes[0] += number % 2 * 254;
            next.codes[1] += number % 5 / 2 * 254;
            next.codes[7] += number % 3 * 100;
            bones.push_back(next);
        }
        write_set("SITE", bones);
        return bones;
    }

    const std::string tabulation_index = "TMP~~~~~.IX~";
};

TEST_F(Sorting, AnIndexEqualsANaiveSortAcrossBatches) {
    const Bones bones = write_large_set(11000);
    // In the last case the seventh key, context, is stored in the file but must not affect the
    // order.
    const std::tuple<std::string, Keys, int> cases[] = {
        {"6123457", {6, 1, 2, 3, 4, 5, 7}, 7},
        {"7545333", {7, 5, 4, 5, 3, 3, 3}, 7},
        {"1112116", {1, 1, 1, 2, 1, 1, 6}, 6},
    };
    for (const auto& [typed, keys, keys_that_count] : cases) {
        EXPECT_TRUE(finished(run("index -1SITE -2~", "ix," + typed + " ")));
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two binary files of 11000
        // entries; the typed keys identify the case.
        EXPECT_TRUE(read_file("IX.IX~") == naive_index(bones, keys, keys_that_count, 5461))
            << typed;
    }
}

TEST_F(Sorting, ATabulationIndexEqualsANaiveSortAcrossBatches) {
    const Bones bones = write_large_set(16500);
    // Typed digits follow the tabulation menu, not the key numbers in the file: 5 and 7 are stored
    // as -4 and -5, and 98 as 6 and 7.
    const std::tuple<std::string, std::string, Keys> cases[] = {
        {"$a", "", {1, 2, 5, -5, 4, 6, 7}},   {"$m", "", {1, 2, 6, 3, 4, 5, 7}},
        {"$n", "", {1, 2, 6, 3, 5, 4, 7}},    {"", "57,", {-4, -5, 1, 1, 1, 1, 1}},
        {"$A", "98,", {6, 7, 1, 1, 1, 1, 1}},
    };
    for (const auto& [mode, typed, keys] : cases) {
        EXPECT_TRUE(finished(run("tabsort #nSITE " + mode, typed)));
        // Six keys give batches of 5461, so 16500 entries fill four; two keys give batches of
        // 16383, so they fill two. The batch size matters because it decides the order of ties.
        const std::string expected =
            typed.empty() ? naive_index(bones, keys, 6, 5461) : naive_index(bones, keys, 2, 16383);
        EXPECT_TRUE(read_file(tabulation_index) == expected) << mode << typed;
    }
}

TEST_F(Sorting, ThePassesAreAnnouncedAndAFailedWriteIsBlamedOnTheIndex) {
    write_large_set(11000);
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"CNTXIX.$$1", "CONTEXT RANKING REQUIRES 1  PASS(ES)", "SORTING PASS 1"},
        {"IX.IX~", "SORT - MERGE WILL REQUIRE 3  PASS(ES).", "MERGING PASS 3"},
    };
    for (const auto& [file, announcement, last_pass] : cases) {
        // Refusing every disk step on one file stops the run there, which leaves the pass messages
        // on the last screen. The name is copied into the lambda because disk.allows outlives the
        // loop variable.
        disk.allows = [failing = file](const DiskStep& step) { return step.file != failing; };
        const Outcome outcome = run("index -1SITE -2~", "ix,1234567 ");
        EXPECT_TRUE(failed_with(outcome, " File error on Index"));
        EXPECT_TRUE(outcome.last_screen.row(10, 17).starts_with(announcement));
        EXPECT_TRUE(outcome.last_screen.row(12, 25).starts_with(last_pass));
    }
}

TEST_F(Sorting, AnAlternativeContextFileChangesTheOrder) {
    write_file("alt/PHASES.CT~", context_file({"EARLY", "LATE", "EARLY"}));
    const Outcome outcome = run("index -1SITE -2~ -3phases -aalt", "ix,{Look}6123457 ");
    EXPECT_EQ(outcome.looks.at(0).row(1),
              "Data File =  SITE            Context File = PHASES    Index File = IX");
    // Bones 0, 1 and 4 fall in EARLY although their context numbers are 1, 1 and 3, so equal texts
    // must rank alike. Species and then anatomy order them 0, 4, 1; LATE follows with 3, 2.
    EXPECT_EQ(read_file("IX.IX~"), index_file({6, 1, 2, 3, 4, 5, 7}, {0, 4, 1, 3, 2}));

    run("tabsort #nSITE #a~ #cphases -aalt", "92,");
    EXPECT_EQ(read_file(tabulation_index), index_file({6, 2, 1, 1, 1, 1, 1}, {0, 4, 1, 3, 2}));
}

TEST_F(Sorting, TheHierarchyIsTypedByDigitsOrLettersWithBackingUp) {
    const Outcome outcome =
        run("index -1SITE -2~", "ix,{Back}8,sxsPAnca3{Back}siPagcon{Look}t1{Up}COND{Look} ");
    EXPECT_TRUE(finished(outcome));
    // CON could still become CONTEXT or CONDITION, so the screen shows just the letters typed
    // until the next one decides.
    EXPECT_EQ(outcome.looks.at(0).row(21), "         Key # 6   CON");
    EXPECT_EQ(outcome.looks.at(1).rows(3, 25),
              R"(Indicate the sorting order by specifying the hierarchy of sort keys.

  You may choose from:

  1:SPECIES   2:ANATOMY  3:SIDE  4:PART   5:AGE   6:CONTEXT  7:CONDITION

(Part/Fragment and Proximal/Distal Age are always sorted sequentially.)

         Key # 1   SPECIES

         Key # 2   ANATOMY

         Key # 3   SIDE

         Key # 4   PART

         Key # 5   AGE

         Key # 6   CONTEXT

         Key # 7   CONDITION

                   Press any key to continue.
)");
    EXPECT_EQ(read_file("IX.IX~"), index_file({1, 2, 3, 4, 5, 6, 7}, {0, 3, 4, 1, 2}));
}

TEST_F(Sorting, TheFirstKeyLabelIsBrightOnMonochromeAsTheInstructionsAbove) {
    for (const auto& [has_colour, first, later] : {std::tuple(false, 0x09, 0x01), {true, 4, 4}}) {
        colour = has_colour;
        const Outcome outcome = run("index -1SITE -2~", "ix,{Look}1{Look}2{Look}34567 ");
        EXPECT_TRUE(finished(outcome));
        const Shot& last = outcome.looks.at(2);
        // Attribute 0x09 is 0x01 with the brightness bit set. The first label is checked before
        // any key is chosen and again after two, so it must stay bright while later labels appear.
        EXPECT_EQ(outcome.looks.at(0).attribute(11, 10), first) << has_colour;
        EXPECT_EQ(last.attribute(11, 10), first) << has_colour;
        EXPECT_EQ(last.attribute(13, 10), later) << has_colour;
        EXPECT_EQ(last.attribute(15, 10), later) << has_colour;
        EXPECT_EQ(last.attribute(11, 16), 0x07) << has_colour;
    }
}

TEST_F(Sorting, RowAndColumnAreTypedByDigitsOrLettersWithBackingUp) {
    // A context is refused as column, so in 99a the second 9 is dropped and a gives anatomy. In
    // 12{Esc}68 the first choice is discarded, and 6 and 8 are stored as 5 and 7.
    const std::tuple<std::string, int, int> cases[] = {
        {"spSi,", 1, 3},        {"paPr,", 4, 5},      {"fD,", -4, -5},      {"contcontcond,", 6, 7},
        {"{Up}sxcx99a,", 6, 2}, {"9{Back}34,", 3, 4}, {"12{Esc}68,", 5, 7},
    };
    for (const auto& [script, row, column] : cases) {
        EXPECT_TRUE(finished(run("tabsort #nSITE", script))) << script;
        // With no slots, index_file yields only the 14 bytes of the keys, so the order of entries
        // is not compared here.
        EXPECT_TRUE(
            read_file(tabulation_index).starts_with(index_file({row, column, 1, 1, 1, 1, 1}, {})))
            << script;
    }
    EXPECT_EQ(run("tabsort #nSITE", "pr1{Look}").looks.at(0).rows(1, 24), R"(Data File = SITE

Indicate the sort key for the   ROW    (Down the Page) variable.

  You may choose from:

1:SPECIES 2:ANATOMY 3:SIDE 4:PART 5:FRAG. 6:P.AGE 7:D.AGE 8:CONDITION 9:CONTEXT

Key  = PROXIMAL EPIPHYSEAL FUSION



Indicate the sort key for the COLUMN (Across the Page) variable.

  You may choose from:

1:SPECIES 2:ANATOMY 3:SIDE 4:PART 5:FRAG. 6:P.AGE 7:D.AGE 8:CONDITION
  (Contexts may appear in rows only)
Key  = SPECIES




Press RETURN to continue; any other key to re-do selection.
)");
}

TEST_F(Sorting, TooLittleMemoryEndsWithStatus1) {
    // Exactly 192 is refused, while write_large_set runs with 193, so the two values pin the limit
    // from both sides.
    memory_kb = 192;
    for (const auto& [command, message] :
         {std::pair("index", "Sorting Program Requires a Minimum of 192k."),
          {"compact", "Sorting Program Requires a Minimum of 192k."},
          {"tabsort", "Cross-Tabulation Program Requires a Minimum of 192k Memory."}}) {
        const Outcome outcome = run(command, "");
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.pauses.at(0).row(12, 10), message);
    }
}

TEST_F(Sorting, OnlyALiveEntryNeedsItsContextAndNoWorkFileOutlivesARun) {
    // The one extra file is IX.IX~.
    const std::size_t files = read_folder().size() + 1;
    // Entries are 14 bytes long after a 4-byte header and begin with their context number. Entry 2
    // has multiplier 0, so pointing it at context 9 of 3 must do no harm.
    patch_file("SITE.F~~", 4 + 14 * 2, number(9, 2));
    EXPECT_TRUE(finished(run("index -1SITE -2~", "ix,1666666 ")));
    EXPECT_EQ(read_file("IX.IX~"), index_file({1, 6, 6, 6, 6, 6, 6}, {4, 3, 0, 1, 2}));
    EXPECT_TRUE(finished(run("index -1SITE -2~", ",")));

    // Entry 0 is live, so the same bad number must now end the run and name the context file.
    patch_file("SITE.F~~", 4, number(9, 2));
    EXPECT_TRUE(failed_with(run("index -1SITE -2~", "ix,1666666 "), "SITE.CT~"));
    EXPECT_TRUE(failed_with(run("tabsort", ""), "Cannot open"));
    EXPECT_EQ(read_folder().size(), files);
}

}  // namespace
}  // namespace faunarc::test
