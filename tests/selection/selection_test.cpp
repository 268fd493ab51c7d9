/*
 * Runs subselect and tabselect, which copy the entries that match given ranges into a subfile, and
 * checks the result against a plain filter over the same bones in memory. Ranges come from the
 * keyboard or from a selection file: a list of contexts, then one for each of eight codes, where
 * an empty list lets everything through. The fixture writes the set SITE from its bones, so a test
 * that changes bones must write the set again. The later tests damage or withhold input and
 * compare the folder before and after.
 */
#include <algorithm>

#include "support/sandbox.h"

namespace faunarc::test {
namespace {

// Works on its own copy and keeps the order of the entries, which the comparisons with a subfile
// rely on.
Bones those_where(Bones bones, const std::function<bool(const Bone&)>& wanted) {
    std::erase_if(bones, std::not_fn(wanted));
    return bones;
}

class Selection : public Sandbox {
protected:
    Selection() { write_set("SITE", bones); }

    // The seed is fixed, so each test starts from the same bones. It must stay declared before
    // bones, whose initializer draws from it.
    std::mt19937 random{5};
    Bones bones = random_bones(random, 600);
    // One comma leaves the context list empty, and eight more do the same for the codes.
    const std::string no_ranges = repeat(",", 9);
};

TEST_F(Selection, TypedRangesAndASelectionFileBothEqualANaiveFilter) {
    // 7\99 takes in contexts 7 and 12, and Z\A, with its limits in reverse, adds none. For the
    // codes, \b runs from the empty code to B, that is 0 to 1.
    const Bones expected = those_where(bones, [](const Bone& bone) {
        const bool in_context =
            bone.context == "000000007" || bone.context == "000000012" || bone.context == "Room 5";
        const int species = bone.codes[0];
        return in_context && ((species >= 1 && species <= 3) || species == 5) && bone.codes[7] <= 1;
    });
    // Some of the matching entries must be ones that live() drops, or the difference between the
    // programs would go untested: subselect leaves them out and tabselect #1 keeps them.
    ASSERT_GT(expected.size(), live(expected).size());
    const std::string typed = "7\\99,ROOM 5,Z\\A,,sus\\bos,ox,dama,{Esc},,,,,,\\b,,";
    // Code limits in reverse are turned round when typed, as in sus\bos, but not in a file, where
    // CERV\BOS selects nothing. The small cerv finds nothing there either, though room 5 finds its
    // context. A line that starts with a bar goes on to the next list, and NONE stands for the
    // empty code.
    write_file("pick.txt",
               "7\\99\r\nroom 5\r\nZ\\A\r\n| species\nBOS\\SUS\nDAMA\ncerv\n"
               "CERV\\BOS\n|\n|\n|\n|\n|\n|\n|\nNONE\\B\n");

    EXPECT_TRUE(finished(run("subselect -1site", "?,{Esc}b," + typed)));
    EXPECT_EQ(read_set({"SITE", 'B'}), live(expected));
    EXPECT_TRUE(finished(run("tabselect #nSITE #1", typed)));
    EXPECT_EQ(read_set({"SITE", '$'}), expected);
    // Without this the second run could pass on the subfile that the first one left.
    std::filesystem::remove("SITE.F~$");
    EXPECT_TRUE(finished(run("tabselect #nSITE #1 $fpick.txt", "")));
    EXPECT_EQ(read_set({"SITE", '$'}), expected);
}

// A selection at every cap that the keyboard and a selection file share: each of the nine lists
// full, every range in it of two limits as long as they may be, and the last one counting.
TEST_F(Selection, AFullSelectionOfTheLongestRangesIsTheSameTypedOrFromAFile) {
    write_file("codefile.cod", longest_code_file);
    const std::string a = repeat("A", 30);
    const std::string a_b = repeat("A", 29) + "B";
    const std::string b = repeat("B", 30);
    const std::string contexts[] = {a, a_b, b, "000000003"};
    bones.clear();
    for (int count = 0; count < 400; ++count) {
        Bone next{contexts[random() % 4], {}, static_cast<int>(random() % 3)};
        for (std::size_t field = 0; field < next.codes.size(); ++field) {
            // The codes from first_long on are those that the longer code file adds, so a bone has
            // in each field either the short code 1 or one of three long ones.
            const int first_long = static_cast<int>(field_codes[field].size());
            next.codes[field] =
                random() % 10 == 0 ? 1 : first_long + static_cast<int>(random() % 3);
        }
        bones.push_back(next);
    }
    write_set("SITE", bones);
    // The ranges leave out context 000000003 and code 1, so one short code in any of the eight
    // fields is enough to drop a bone.
    const Bones expected = those_where(bones, [&](const Bone& bone) {
        return bone.context != "000000003" &&
               std::ranges::none_of(bone.codes, [](int code) { return code == 1; });
    });
    ASSERT_GT(expected.size(), 20U);

    const std::string most_contexts = b + '\\' + b;
    const std::string last_contexts = a + '\\' + a_b;
    const std::string most_codes = longest_codes[0] + '\\' + longest_codes[1];
    const std::string last_codes = longest_codes[1] + '\\' + longest_codes[2];
    // Each list has 149 equal ranges and a last one that alone reaches two of the contexts or the
    // third long code. A full list closes by itself, so the typed script has no empty line between
    // lists, while the file still needs its bars.
    const std::string typed = repeat(most_contexts + ',', 149) + last_contexts + ',' +
                              repeat(repeat(most_codes + ',', 149) + last_codes + ',', 8);
    const std::string file = repeat(most_contexts + "\r\n", 149) + last_contexts + "\r\n|\r\n" +
                             repeat(repeat(most_codes + "\r\n", 149) + last_codes + "\r\n|\r\n", 8);
    write_file("pick.txt", file);

    EXPECT_TRUE(finished(run("tabselect #nSITE #1", typed)));
    EXPECT_EQ(read_set({"SITE", '$'}), expected);
    std::filesystem::remove("SITE.F~$");
    EXPECT_TRUE(finished(run("tabselect #nSITE #1 $fpick.txt", "")));
    EXPECT_EQ(read_set({"SITE", '$'}), expected);
}

TEST_F(Selection, ItemFiltersWantEveryItemNamed) {
    // No file named ignored exists, and the run still finishes: without #1 the word $f is not
    // followed. That run also keeps the entries that live() drops, while those that filter by
    // items leave them out.
    const std::pair<std::string, bool (*)(const Bone&)> cases[] = {
        {"$fignored", [](const Bone& /*bone*/) { return true; }},
        {"$m", [](const Bone& bone) { return !bone.measurements.empty(); }},
        {"$d", [](const Bone& bone) { return !bone.dental_aging.empty(); }},
        {"$b $m",
         [](const Bone& bone) { return !bone.butchery.empty() && !bone.measurements.empty(); }},
    };
    for (const auto& [words, wanted] : cases) {
        EXPECT_TRUE(finished(run("tabselect #nSITE " + words, "")));
        EXPECT_EQ(read_set({"SITE", '$'}),
                  those_where(words == "$fignored" ? bones : live(bones), wanted));
    }
}

TEST_F(Selection, RangesApplyToAlternativeContextsAndToSubfiles) {
    bones = small_assemblage();
    write_set("SITE", bones);
    // EARLY finds both Early and early, since capitals make no difference.
    write_file("ALT.CT~", context_file({"Late", "Early", "early"}));
    const Outcome outcome =
        run("subselect -1SITE -3alt", "A,EARLY,,cerv\\bos,{Look}" + repeat(",", 8));
    EXPECT_EQ(outcome.looks.at(0).rows(1, 9),
              R"(Original file: SITE          Subfile: A    Using alt. contexts ALT

Specify the SPECIES
         codes for those entries to be selected.
Individual codes or code ranges may be listed.
Separate the limits of a range with a backslash {\}.
When finished, or if all codes are desired, press ESC or RETURN.
Select:  cerv\bos
Select:
)");
    // The limits were typed as cerv\bos, and the names under them appear in the order of the
    // codes, the lower first.
    EXPECT_EQ(outcome.looks.at(0).row(24), "Cattle" + repeat(" ", 33) + "TO Red deer");
    EXPECT_TRUE(outcome.paused_at("Subfile selection complete."));
    // The alternative contexts only decide what is selected; the entries in the subfile still read
    // with the contexts of SITE.
    EXPECT_EQ(read_set({"SITE", 'A'}), (Bones{bones[3], bones[4]}));

    EXPECT_TRUE(finished(run("tabselect #nSITE #aA #calt #1", "early,,,FEM," + repeat(",", 7))));
    EXPECT_EQ(read_set({"SITE", '$'}), Bones{bones[4]});
}

// A key that is no part of a code drops what was typed, from the screen as well.
TEST_F(Selection, AStrayKeyInACodeListAsksTheSameLineAgain) {
    bones = small_assemblage();
    write_set("SITE", bones);
    // {Up} drops sus, so the line holds only what follows, and the subfile must equal B, typed
    // without the slip.
    const Outcome outcome = run("subselect -1SITE", "A,,sus{Up}cerv\\bos,{Look}" + repeat(",", 8));
    EXPECT_TRUE(finished(outcome));
    const Shot& shot = outcome.looks.at(0);
    EXPECT_TRUE(shot.shows("Select:  cerv\\bos"));
    EXPECT_FALSE(shot.shows("sus"));
    EXPECT_TRUE(finished(run("subselect -1SITE", "B,,cerv\\bos," + repeat(",", 8))));
    EXPECT_EQ(read_set({"SITE", 'A'}), read_set({"SITE", 'B'}));
}

TEST_F(Selection, WhatCannotBeARangeIsSaidAndAskedAgain) {
    // The two ranges with a limit of 31 characters take no place in the list, so 150 more still
    // fit. The list is then full and closes, and BOS\ox is the first line for the species.
    const Outcome outcome =
        run("subselect -1SITE", "A," + repeat("x", 31) + "\\y,y\\" + repeat("x", 31) + ",{Look}" +
                                    repeat("7,", 150) + "BOS\\ox,{Look}" + repeat(",", 8));
    EXPECT_TRUE(finished(outcome));
    EXPECT_TRUE(outcome.looks.at(0).shows("Lower Limit Too Long: Re-enter"));
    EXPECT_TRUE(outcome.looks.at(0).shows("Upper Limit Too Long: Re-enter"));
    EXPECT_TRUE(outcome.paused_at("Selection buffer full!"));
    EXPECT_TRUE(outcome.paused_at("CODE OX DOES NOT EXIST"));
    EXPECT_EQ(outcome.looks.at(1).rows(8, 9), "Select:\n\n");
    // BOS must not have stayed behind from the refused range, so the species are not limited at
    // all.
    EXPECT_EQ(read_set({"SITE", 'A'}), those_where(live(bones), [](const Bone& bone) {
                  return bone.context == "000000007";
              }));
}

TEST_F(Selection, ASelectionFileIsReadInWholeLinesOrNotAtAll) {
    write_set("SITE", {bone("000000000", "BOS"), bone(repeat("A", 30), "BOS")});
    // Two limits of 30 and a backslash make a line of 61 characters, which must be read whole. The
    // 70 letters without a backslash select nothing and don't fail the run.
    write_file("pick", repeat("A", 30) + '\\' + repeat("A", 29) + "B\n" + repeat("B", 70) + '\n');
    EXPECT_TRUE(finished(run("tabselect #nSITE #1 $fpick", "")));
    EXPECT_EQ(read_set({"SITE", '$'}), Bones{bone(repeat("A", 30), "BOS")});

    const std::string before = read_file("SITE.F~$");
    const std::pair<std::string, std::string> cases[] = {
        {"A\n" + repeat("x", 31) + "\\y\n", "pick, line 2: Lower Limit Too Long"},
        {"|\nBOS\\" + repeat("x", 11), "pick, line 2: Upper Limit Too Long"},
        {"|\n" + repeat("BOS\n", 151), "pick, line 152: "},
    };
    for (const auto& [text, message] : cases) {
        write_file("pick", text);
        EXPECT_TRUE(failed_with(run("tabselect #nSITE #1 $fpick", ""), message));
        EXPECT_EQ(read_file("SITE.F~$"), before);
    }
}

TEST_F(Selection, NoSubfileIsTouchedByAMistypedOrACircularRun) {
    std::filesystem::copy("SITE.F~~", "SITE.F~A");
    std::filesystem::copy("SITE.F~~", "SITE.F~$");
    // B is a second name for the file of subfile A, so writing to it would overwrite A.
    std::filesystem::create_symlink("SITE.F~A", "SITE.F~B");
    const Folder before = read_folder();

    EXPECT_TRUE(failed_with(run("subselect -1SITE -2Z", "A," + no_ranges), "Cannot open"));
    EXPECT_TRUE(failed_with(run("subselect -1SITE -3none", "A," + no_ranges), "Cannot open"));
    EXPECT_TRUE(failed_with(run("recode -1SITE -2Z", "3" + repeat(",", 8) + "A,"), "Cannot open"));
    EXPECT_TRUE(failed_with(run("tabselect #nSITE #1 $fnone", ""), "Cannot open"));
    EXPECT_TRUE(failed_with(run("tabselect", ""), "Cannot open"));
    // The output of tabselect is the subfile $, so it can't be read from as well.
    EXPECT_TRUE(failed_with(run("tabselect #nSITE #a$", ""), "BAD FILESPEC"));
    // With subfile A as the input, A and its link B are both refused as the output, at six bells
    // each.
    const Outcome outcome = run("subselect -1SITE -2a", "A,B,");
    EXPECT_TRUE(outcome.paused_at("BAD FILESPEC"));
    EXPECT_EQ(outcome.bells, 12);
    EXPECT_EQ(read_folder(), before);
}

TEST_F(Selection, ASubfileThatCannotBeMadeLeavesTheOldOneAsItWas) {
    std::filesystem::copy("SITE.F~~", "SITE.F~A");
    // The entries of SITE use more contexts than the one that this file has.
    write_file("STALE.CT~", context_file({"ONLY ONE"}));
    const Folder before = read_folder();
    EXPECT_TRUE(failed_with(run("subselect -1SITE -3STALE", "A," + no_ranges), "STALE.CT~"));
    EXPECT_EQ(read_folder(), before);

    // A header of 4 bytes, two records of 30, and 6 bytes of a third. The folder is read again
    // afterwards, so the damage counts as the state to be kept.
    std::filesystem::resize_file("SITE.CT~", 70);
    const Folder cut = read_folder();
    EXPECT_TRUE(failed_with(run("subselect -1SITE", "A," + no_ranges), "SITE.CT~"));
    EXPECT_EQ(read_folder(), cut);
    // recode keeps the contexts as they are, but a subfile of entries without them is no use.
    EXPECT_TRUE(failed_with(run("recode -1SITE", "3" + repeat(",", 8) + "A,"), "SITE.CT~"));
    EXPECT_EQ(read_folder(), cut);
}

// Only under a name that no file has: what is whole of the input may be less than that file holds.
TEST_F(Selection, TheWholeEntriesOfACutOffFileAreSavedAsANewSubfileAndTheDamageIsStillReported) {
    // A header of 4 bytes, 100 whole entries of 14, and 9 bytes of the next. The bones are cut to
    // 100 to match, before the cases copy them.
    std::filesystem::resize_file("SITE.F~~", 4 + 14 * 100 + 9);
    bones.resize(100);
    // subselect leaves out the entries that live() drops, while recode keeps them.
    const std::tuple<std::string, std::string, char, Bones> cases[] = {
        {"subselect -1SITE", "A," + no_ranges, 'A', live(bones)},
        {"recode -1SITE", "3" + repeat(",", 8) + "B,", 'B', bones},
    };
    for (const auto& [command, script, designator, saved] : cases) {
        const Outcome outcome = run(command, script);
        EXPECT_TRUE(failed_with(outcome, "SITE.F~~"));
        EXPECT_FALSE(outcome.paused_at("complete."));
        EXPECT_EQ(read_set({"SITE", designator}), saved);
    }

    const Folder saved = read_folder();
    // The subfiles now exist, so the same runs are refused. A whole older subfile of that name
    // would otherwise give way to a part of the set.
    for (const auto& [command, script, designator, _] : cases) {
        const Outcome again = run(command, script);
        EXPECT_TRUE(failed_with(again, std::string("SITE.F~") + designator + " is there"));
        EXPECT_EQ(read_folder(), saved);
    }
    // A table of what is left would look whole.
    EXPECT_TRUE(failed_with(run("tabselect #nSITE", ""), "SITE.F~~"));
    EXPECT_EQ(read_folder(), saved);
}

// What tabulate would refuse in the subfile, before it writes anything.
TEST_F(Selection, TabselectReadsEveryItemThatItSelectsByAsATableWould) {
    write_set("SITE", small_assemblage());
    // A subfile $ from before must also come through a refused run unchanged.
    std::filesystem::copy("SITE.F~~", "SITE.F~$");
    const std::string measurements = read_file("SITE.MS~");
    // Each case damages one file of items and expects the message to name it. With $b $m the
    // measurements are whole, so the empty SITE.BT~ must be found on its own account.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"$m", "SITE.MS~", number(15, 4) + measurements.substr(4)},  // The second item is past it.
        {"$m", "SITE.MS~", measurements.substr(0, 20)},  // Shorter than its header says.
        {"$m", "SITE.MS~", ""},
        {"$m", "SITE.MS~", measurements.substr(0, 4) + char{51} + measurements.substr(5)},
        {"$b $m", "SITE.BT~", ""},
        {"$d", "SITE.AG~", ""},
    };
    const Folder whole = read_folder();
    for (const auto& [items, file, damaged] : cases) {
        // Undoes the damage of the case before, so that only one file is bad at a time.
        restore_folder(whole);
        write_file(file, damaged);
        const Folder before = read_folder();
        EXPECT_TRUE(failed_with(run("tabselect #nSITE " + items, ""), file)) << items;
        EXPECT_EQ(read_folder(), before) << items;
    }
}

}  // namespace
}  // namespace faunarc::test
