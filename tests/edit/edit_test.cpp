/*
 * Plays scripted keys into the edit program and compares the screens, pauses and files that
 * result. The fixture writes a set of five entries; a test may damage or replace it, runs a
 * script, and reads the set back. In a script the first digit picks the function, 1 to review or 2
 * to search, the next number is the entry to start from, and a comma stands for Enter. Later tests
 * turn to dangling references, full companion files and failing disk steps, where an edit that is
 * refused must leave the set as it was.
 */
#include <cstdlib>

#include "support/sandbox.h"

namespace faunarc::test {
namespace {

// The form has ten fields, from the context to the multiplier. Starting at the context, 9 steps
// reach the multiplier and 10 the foot, where a comma files the entry.
std::string down(int fields) {
    return repeat("{Down}", fields);
}

class Edit : public Sandbox {
protected:
    Edit() {
        bones[0].codes[1] = 3;
        bones[0].dental_aging = {{lm1, 2}};
        write_set("SITE", bones);
    }

    Outcome edit(const std::string& script) { return run("edit -1SITE -2~", script); }

    /// The numbers of the entries that are shown, first after the start and then after each key.
    std::string visited(const std::string& start, const std::vector<std::string>& keys) {
        // Column 75 of row 1 holds the record number. The digits are joined without a separator,
        // so 2112 means entries 2, 1, 1, 2, which works only below ten entries.
        std::string script = start + "{Look}";
        for (const std::string& key : keys) {
            script += key + "{Look}";
        }
        const Outcome outcome = edit(script + "{Esc}");
        EXPECT_TRUE(finished(outcome));
        std::string numbers;
        for (const Shot& shot : outcome.looks) {
            numbers += shot.row(1, 75);
        }
        return numbers;
    }

    /// The first is a jaw with all four kinds of item.
    Bones bones = small_assemblage();

    /// From the foot of the form through the four dialogues, changing nothing.
    const std::string keep_items = ",{Esc},{Esc},,{Esc},";
};

TEST_F(Edit, ReviewShowsAnEntryWithItsItemsAndChangesNothing) {
    // 74 is the 4-byte header plus 5 entries of 14 bytes, so this lands just past the logical end.
    // The review must still stop at entry 5.
    patch_file("SITE.F~~", 74, "dead bytes");
    const Folder before = read_folder();
    const Outcome outcome = edit("x10,6,{Esc}1,{Look}{Down}{Down}{Look}{Down}{Down}{Look}{Esc}");
    EXPECT_TRUE(finished(outcome));
    EXPECT_EQ(outcome.looks.at(0).rows(1, 25),
              R"(Faunal file in use: SITE                                           REC. # 1


PIT
  2    Cattle,   Mandible,   Left,
      Proximal end, A quarter, Fused above, Unfused below, Burnt,
Very large.

L=12.500      B=40.000
          Butchery
          Cut,  Shaft,  Lengthwise

          Dental Aging
          Lower molar,  Worn flat



       ┌───────────────────────────────────────────────────┐
       │                                                   │
       │ Up & Down Arrows  Step thru File                  │
       │                                                   │
       │ E Edit      D Delete    ESC Main Menu             │
       │                                                   │
       │                       START OF FILE.              │
       └───────────────────────────────────────────────────┘
)");
    EXPECT_TRUE(outcome.looks.at(1).row(19, 32).starts_with("DELETED ENTRY"));
    EXPECT_TRUE(outcome.looks.at(2).row(24, 32).starts_with("END OF FILE."));
    EXPECT_EQ(read_folder(), before);
}

TEST_F(Edit, SteppingStopsAtBothEnds) {
    EXPECT_EQ(visited("12,", {"{Up}", "{Up}", "x{Down}"}), "2112");
    EXPECT_EQ(visited("14,", {"{Down}", "{Down}", "{Up}"}), "4554");
}

TEST_F(Edit, AMessageInTheKeyBoxTakesItsRowAlone) {
    // The row below the keys holds one message at a time, however long the one before it was.
    const auto alone = [](int column, const std::string& message) {
        // The borders stand in columns 8 and 60. ENTRY DELETED at column 20 ends in 32, so 27
        // blanks must follow it, with nothing left of an earlier message.
        return "       \u2502" + std::string(column - 9, ' ') + message +
               std::string(60 - column - message.size(), ' ') + "\u2502";
    };
    const Outcome deleted = edit("12,{Up}{Up}D{Esc}");
    EXPECT_TRUE(finished(deleted));
    ASSERT_TRUE(deleted.paused_at("ENTRY DELETED"));
    for (const Shot& shot : deleted.pauses) {
        if (shot.shows("ENTRY DELETED")) {
            EXPECT_EQ(shot.row(24), alone(20, "ENTRY DELETED"));
        }
    }

    // The only entry is the first and the last.
    write_set("SITE", Bones{bone("A", "BOS")});
    // Both end messages apply here. Drawn over START OF FILE. without clearing, the shorter END OF
    // FILE. would leave two characters behind.
    const Outcome only = edit("11,{Look}{Esc}");
    EXPECT_TRUE(finished(only));
    EXPECT_EQ(only.looks.at(0).row(24), alone(32, "END OF FILE."));
}

TEST_F(Edit, SearchFindsMatchesInBothDirectionsAndWrapsOnlyToTheFirst) {
    const std::string cattle = ",bos," + down(7) + ",";
    // Cattle are entries 1, 4 and 5. From 2 the search finds 4, then 5, stays there, and goes back
    // to 4 and 1, where it stays again.
    EXPECT_EQ(visited("22," + cattle, {"{Down}", "{Down}", "{Up}", "{Up}", "{Up}"}), "455411");
    // No PIT lies ahead of 4, so the first search starts over and finds 1. Stepping down from the
    // last match, 2, does not wrap.
    EXPECT_EQ(visited("24,PIT," + down(8) + ",", {"{Down}", "{Down}"}), "122");
    EXPECT_EQ(visited("21,7,{Down}{Ins},{Down}FEM{Down}L,{Del}" + down(4) + ",", {"{Down}"}), "35");
    EXPECT_TRUE(finished(edit("23,pit," + down(8) + ",")));
}

TEST_F(Edit, ASearchEndsWhenItsLastMatchIsEditedAway) {
    // Entry 3 is the last match for SUS. Once it is filed as CERV the program must end by itself,
    // as the script has no {Esc}.
    EXPECT_TRUE(finished(edit("21,,SUS," + down(7) + ",E,CERV," + down(7) + "4,,")));
    EXPECT_EQ(read_set("SITE").value().at(2), bone("DITCH", "CERV FEM L", 4));
}

TEST_F(Edit, ChangingOneCodeKeepsEveryItemAndEveryOtherEntry) {
    const std::string data_before = read_file("SITE.F~~");
    ::setenv("KVRSED", "true", 1);
    const Outcome outcome = edit("11,E{Look}" + down(3) + "R," + down(6) + keep_items + "{Esc}");
    EXPECT_TRUE(finished(outcome));
    EXPECT_TRUE(outcome.paused_at("ENTRY RECORDED"));
    EXPECT_EQ(outcome.looks.at(0).rows(2, 9), R"(         Enter the item to replace it.
UP ARROW: redo last line Delete: empty field  Insert: new context  ESC: Quit
Prefix entry with \ to search descriptions.
Context________:   PIT

Species________:   BOS  Cattle

Anatomy________:   MAND Mandible
)");
    bones[0].codes[2] = 2;
    EXPECT_EQ(read_set("SITE"), bones);
    EXPECT_EQ(read_file("SITE.F~~").erase(4, 14), std::string(data_before).erase(4, 14));
    // The edit appends PIT as a fourth context although the field was kept; the old record stays
    // as it is for entry 2, also from PIT.
    EXPECT_EQ(read_file("SITE.CT~"), context_file({"PIT", "DITCH", "000000007", "PIT"}));
}

TEST_F(Edit, TheFormsKeysKeepReplaceOrEmptyEachField) {
    // {Down} keeps a field and {Del} empties it. A bare comma keeps the context, but it empties a
    // code and sets the multiplier to 1, as the second case shows. In the third, {Up} drops the
    // FEM that was typed but not entered, so HUM stays, while SUS had been entered and holds.
    const std::pair<std::string, Bone> cases[] = {
        {"12," + down(9) + ",", bone("000000012", "BOS HUM R D 2 - DF", 3)},
        {",{Down}{Down}{Del}," + down(4) + ",,", bone("DITCH", "BOS HUM - - 2 - DF", 1)},
        {",SUS,FEM{Up}{Up}B," + down(8) + "40000,7{Down},", bone("B", "SUS HUM R D 2 - DF", 7)},
        {down(9) + "0,,", bone("DITCH", "BOS HUM R D 2 - DF", 0)},
        {down(10) + "{F3}BT=9,{Esc},", bone("DITCH", "BOS HUM R D 2 - DF", 3).measured({{2, 9}})},
    };
    for (const auto& [script, replacement] : cases) {
        write_set("SITE", bones);
        EXPECT_TRUE(finished(edit("14,e" + script + "{Esc}"))) << script;
        EXPECT_EQ(read_set("SITE").value().at(3), replacement) << script;
    }
}

TEST_F(Edit, AMultiplierPastTheLargestIsRefusedWithTheLargest) {
    const Outcome outcome = edit("14,e" + down(9) + "40000,7{Down},{Esc}");
    EXPECT_TRUE(finished(outcome));
    EXPECT_TRUE(outcome.paused_at("Maximum Multiplier is 32767"));
    EXPECT_EQ(outcome.bells, 1);
    EXPECT_EQ(read_set("SITE").value().at(3).multiplier, 7);
}

TEST_F(Edit, AnAbandonedEditLeavesEveryFileAsItWas) {
    const Folder before = read_folder();
    const Outcome outcome = edit("11,ENEW,SUS,{Esc}{Look}E" + down(10) + "{Esc}{Esc}");
    EXPECT_TRUE(finished(outcome));
    EXPECT_EQ(outcome.looks.at(0).rows(4, 5), "PIT\n  2    Cattle,   Mandible,   Left,\n");
    EXPECT_EQ(read_folder(), before);

    // The script runs out inside the dialogues, which gives status 3. The butchery already entered
    // must not have reached a companion file.
    EXPECT_EQ(edit("11,E" + down(10) + ",{Esc},CUT,PE,TR,{Esc}").status, 3);
    EXPECT_EQ(read_folder(), before);

    disk.has_room = false;
    EXPECT_TRUE(edit("11,E{Esc}").paused_at("Insufficient Disk Space"));
    EXPECT_EQ(read_folder(), before);
}

TEST_F(Edit, TheOldCommentOpensInTheEditorAndSurvivesItsFailure) {
    // The scratch file's name is added to the end of the KVRSED command. sed changes the text, the
    // unknown command fails and rm removes the file; after the last two the old comment has to
    // stand.
    const std::pair<const char*, std::string> cases[] = {
        {"sed -i s/large/small/", "Very small.\n"},
        {"no-such-editor 2>/dev/null", "Very large.\n"},
        {"rm", "Very large.\n"},
    };
    for (const auto& [editor, comment] : cases) {
        write_set("SITE", bones);
        ::setenv("KVRSED", editor, 1);
        EXPECT_TRUE(finished(edit("11,E" + down(10) + keep_items + "{Esc}")));
        EXPECT_EQ(read_set("SITE").value().at(0).comment, comment) << editor;
        EXPECT_FALSE(exists("kvrscmt.$$1"));
    }
}

TEST_F(Edit, ACommentThatHasGrownTooLongIsLeftInTheScratchFile) {
    ::setenv("KVRSED", "seq 20000 >", 1);
    // seq writes 1 to 20000, which is 108894 bytes with the line ends, against a limit of 65535.
    // The set keeps the old comment, and the long text survives in the scratch file.
    EXPECT_TRUE(edit("11,E" + down(10) + keep_items + "{Esc}")
                    .paused_at("65535 bytes. NOT FILED: OLD COMMENT KEPT"));
    EXPECT_EQ(read_set("SITE"), bones);
    EXPECT_TRUE(read_file("kvrscmt.$$1").ends_with("\n20000\n"));
}

TEST_F(Edit, AScratchFileLeftBehindIsNotTakenForTheComment) {
    write_file("kvrscmt.$$1", "Stale.\n");
    ::setenv("KVRSED", "true", 1);
    // The command true writes nothing, so whatever the scratch file holds when the editor starts
    // would come back as the comment. The stale text must be gone by then.
    EXPECT_TRUE(finished(edit("12,E" + down(10) + "{F4},{Esc},{Esc}")));
    EXPECT_EQ(read_set("SITE").value().at(1), bones[1]);
}

TEST_F(Edit, MeasurementsFollowTheirCodeTextsIntoAnotherSet) {
    // A measurement is stored as an index into the codes of its anatomy. In HUM, 0 is GL, 1 is BD
    // and 5 is BP; in FEM, GL is 1 and BP is 0. Indexes carried over unchanged would name other
    // measurements, so they are matched by text, and BD is dropped.
    write_set("SITE", {bone("A", "BOS HUM").measured({{0, 12.5}, {1, 2}, {5, 3}})});
    const Outcome outcome = edit("11,E,{Down}FEM," + down(7) + ",{Look}{Esc},{Esc}");
    EXPECT_TRUE(finished(outcome));
    EXPECT_EQ(outcome.looks.at(0).row(10), "GL   =12.500   BP   =3.000");
    EXPECT_EQ(outcome.looks.at(0).row(20), "Dropped, not codes of this anatomy: BD");
    EXPECT_EQ(read_set("SITE"), Bones{bone("A", "BOS FEM").measured({{1, 12.5}, {0, 3}})});
}

TEST_F(Edit, ALooseToothsAgingFollowsItsNewAnatomy) {
    write_set("SITE", {bone("A", "BOS LM1").aged({{lm1, 1}})});
    EXPECT_TRUE(finished(edit("11,E,{Down}UM1," + down(7) + ",,{Esc}")));
    EXPECT_EQ(read_set("SITE"), Bones{bone("A", "BOS UM1").aged({{um1, 1}})});
}

TEST_F(Edit, DeletingInASubfileZeroesOnlyThatMultiplier) {
    std::filesystem::copy("SITE.F~~", "SITE.F~A");
    Folder expected = read_folder();
    // Entry 4 follows the header and three entries, and its multiplier lies 10 bytes in: 4 + 42 +
    // 10 = 56. A multiplier of 0 is what marks an entry as deleted; no other byte may change.
    expected["SITE.F~A"].replace(4 + 14 * 3 + 10, 2, number(0, 2));
    const Outcome outcome = run("edit -1SITE -2A", "14,d{Look}{Esc}");
    EXPECT_TRUE(outcome.paused_at("ENTRY DELETED"));
    EXPECT_TRUE(outcome.looks.at(0).shows("Subfile: A"));
    EXPECT_TRUE(outcome.looks.at(0).shows("DELETED ENTRY"));
    EXPECT_EQ(read_folder(), expected);
}

TEST_F(Edit, ADamagedEntryIsShownAndCanBeRepaired) {
    // Entry 5 gets a context number that no record has, and its auxiliary record, the third, gets
    // a measurements position far past the end of their file.
    patch_file("SITE.F~~", 4 + 14 * 4, number(77, 2));
    patch_file("SITE.AU~", 4 + 10 * 2 + 4, number(999, 3));
    ASSERT_EQ(read_set("SITE"), std::nullopt);
    const Outcome outcome = edit("15,{Look}E7," + down(9) + ",{Esc}");
    EXPECT_EQ(outcome.looks.at(0).row(4), "?");
    EXPECT_EQ(outcome.looks.at(0).row(7), "Measurements: ?");
    bones[4].measurements.clear();
    EXPECT_EQ(read_set("SITE"), bones);

    patch_file("SITE.MS~", 0, "****");
    EXPECT_TRUE(failed_with(edit("11,"), "SITE.MS~"));
}

TEST_F(Edit, WhatAnEditAppendsNeverBecomesTheDataOfADamagedEntry) {
    // Each case points entry 5 at what the next append will fill. Three contexts and three
    // auxiliary records exist, so the next of each is 4; measurements are found by byte position
    // counted from 1, so theirs is the file size plus 1. Appending there would give entry 5
    // another entry's data.
    const std::tuple<std::string, int, std::string> next_to_be_appended[] = {
        {"SITE.F~~", 4 + 14 * 4, number(4, 2)},
        {"SITE.F~~", 4 + 14 * 4 + 12, number(4, 2)},
        {"SITE.AU~", 4 + 10 * 2 + 4, number(std::ssize(read_file("SITE.MS~")) + 1, 3)},
    };
    const std::string measure = "E" + down(10) + "{F3}BT=9,{Esc},";
    for (const auto& [name, offset, reference] : next_to_be_appended) {
        write_set("SITE", bones);
        patch_file(name, offset, reference);
        EXPECT_TRUE(edit("14," + measure + "{Esc}").paused_at("Record 5 is damaged")) << offset;
        EXPECT_EQ(read_set("SITE"), std::nullopt);

        EXPECT_TRUE(finished(edit("15,D{Up}" + measure + "{Esc}")));
        EXPECT_EQ(read_set("SITE").value().at(3), Bone(bones[3]).measured({{2, 9}}));
    }
}

TEST_F(Edit, TheGuardForDamagedEntriesCoversEveryDataFileOfTheSet) {
    // Subfiles share the companions of the primary file, so an append made for one data file can
    // fill a dangling reference in another. The check therefore has to reach beyond the open file,
    // in both directions.
    const std::tuple<std::string, std::string, std::string> open_and_damaged[] = {
        {"A", "SITE.F~~", "Record 5 of the primary file is damaged: delete it first."},
        {"~", "SITE.F~B", "Record 5 of subfile B is damaged: delete it first."},
    };
    constexpr auto overwrite = std::filesystem::copy_options::overwrite_existing;
    for (const auto& [designator, damaged, warning] : open_and_damaged) {
        write_set("SITE", bones);
        std::filesystem::copy_file("SITE.F~~", "SITE.F~A", overwrite);
        std::filesystem::copy_file("SITE.F~~", "SITE.F~B", overwrite);
        // The context that the edit appends would become this entry's.
        patch_file(damaged, 4 + 14 * 4, number(4, 2));
        const Folder before = read_folder();
        const Outcome outcome = run("edit -1SITE -2" + designator, "14,e12," + down(9) + ",{Esc}");
        EXPECT_TRUE(outcome.paused_at(warning)) << damaged;
        EXPECT_FALSE(outcome.paused_at("ENTRY RECORDED")) << damaged;
        EXPECT_EQ(read_folder(), before) << damaged;
    }
}

TEST_F(Edit, AtACapTheOldEntryStands) {
    // A context record takes 30 bytes, so 2184 of them and the header make 65524, and one more
    // would pass 65535. The edit keeps its context but appends a record all the same.
    write_file("SITE.CT~", context_file(std::vector<std::string>(2184, "A")));
    const std::optional<Bones> before = read_set("SITE");
    const Outcome outcome = edit("14,E,SUS," + down(8) + ",{Esc}");
    EXPECT_TRUE(outcome.paused_at("2184 context records. NOT RECORDED"));
    EXPECT_FALSE(outcome.paused_at("ENTRY RECORDED"));
    EXPECT_EQ(read_set("SITE"), before);
}

/// Whether every file holds its old bytes, perhaps with more behind them: what a failed append
/// left past the logical end, which counts for nothing.
testing::AssertionResult holds_what_it_held(const Folder& before) {
    const Folder now = read_folder();
    for (const auto& [name, bytes] : before) {
        // The header is among the old bytes, so one that has moved counts as a change even if the
        // entries are intact.
        if (!now.contains(name) || !now.at(name).starts_with(bytes)) {
            return testing::AssertionFailure() << name << " has changed";
        }
    }
    return testing::AssertionSuccess();
}

// An edit counts once its entry is on the disk. When a write or a sync of its commit fails, the
// old entry goes back and then every header that moved, so that running it again uses up nothing.
// Only a disk that goes on failing, if only for the write of the old entry too, may leave the edit
// in the set, and then the message says so; the set reads as before or as edited, never between.
TEST_F(Edit, AFailedCommitIsTakenBackOrSaysThatTheSetMayHoldTheEdit) {
    ::setenv("KVRSED", "true", 1);
    const std::pair<std::string, std::string> edits[] = {
        {"a replacement of every item", "11,E" + down(3) + "R," + down(6) + keep_items + "{Esc}"},
        {"a deletion", "11,D{Esc}"},
    };
    enum class Fails { once, twice_in_a_row, from_there_on };
    const std::pair<Fails, std::string> failures[] = {
        {Fails::once, ""},
        {Fails::twice_in_a_row, " and the one after it"},
        {Fails::from_there_on, " and all after it"},
    };
    const Folder before = read_folder();
    const std::optional<Bones> set_before = read_set("SITE");
    for (const auto& [what, script] : edits) {
        std::vector<std::size_t> commit;
        std::size_t step_number = 0;
        // A first run without failures notes which steps write or sync a file of the set. Every
        // step is counted, not just those, so that a number means the same step when the script
        // runs again on the restored folder.
        disk.allows = [&](const DiskStep& step) {
            const bool writes = step.kind == DiskStep::write || step.kind == DiskStep::sync;
            if (writes && step.file.starts_with("SITE.")) {
                commit.push_back(step_number);
            }
            ++step_number;
            return true;
        };
        restore_folder(before);
        ASSERT_TRUE(finished(edit(script))) << what;
        const std::optional<Bones> set_after = read_set("SITE");
        ASSERT_NE(set_after, set_before) << what;
        bool said_so = false;
        for (const std::size_t failing : commit) {
            for (const auto& [fails, how] : failures) {
                SCOPED_TRACE(what + ", step " + std::to_string(failing) + how);
                restore_folder(before);
                step_number = 0;
                // With failing at 7, once refuses step 7, twice_in_a_row refuses 7 and 8, and
                // from_there_on refuses 7 and all later steps.
                disk.allows = [&, fails = fails](const DiskStep& /*step*/) {
                    const std::size_t number = step_number++;
                    switch (fails) {
                    case Fails::once:
                        return number != failing;
                    case Fails::twice_in_a_row:
                        return number != failing && number != failing + 1;
                    case Fails::from_there_on:
                        break;
                    }
                    return number < failing;
                };
                const Outcome outcome = edit(script);
                EXPECT_TRUE(failed_with(outcome, " File error on "));
                EXPECT_TRUE(contains(outcome.complaint, "SITE."));
                EXPECT_FALSE(outcome.paused_at("ENTRY RECORDED") ||
                             outcome.paused_at("ENTRY DELETED"));
                const bool may_hold = contains(outcome.complaint, "may hold this edit");
                said_so |= may_hold;
                const std::optional<Bones> left = read_set("SITE");
                EXPECT_TRUE(left == set_before || (may_hold && left == set_after))
                    << testing::PrintToString(left);
                // After a single failure the disk can still take the old entry and headers, so the
                // edit must be undone completely and without the warning.
                if (fails == Fails::once) {
                    EXPECT_TRUE(holds_what_it_held(before));
                    EXPECT_FALSE(may_hold);
                }
            }
        }
        // Makes sure that at least one failure really reached the case where the undo fails too.
        EXPECT_TRUE(said_so) << what << ": the entry cannot be written back";
    }
}

TEST_F(Edit, AFileWithoutEntriesSaysSoAndEnds) {
    write_set("SITE", {});
    for (const std::string function : {"1", "2"}) {
        const Outcome outcome = edit(function);
        EXPECT_TRUE(finished(outcome));
        EXPECT_TRUE(outcome.paused_at("This file has no entries."));
    }
}

}  // namespace
}  // namespace faunarc::test
