/*
 * Plays keys into the entry program and checks the screens, files and printed record it produces.
 * Most scripts file a few entries through file_data, leave with two {Esc} keys, and compare the
 * set or the whole folder with what is expected. Entries are appended to a data file, while their
 * contexts and items go to companion files that subfiles share, so several tests ask that a
 * refusal leaves all of them untouched. A script that runs out in the middle of an entry ends with
 * status 3 and keeps what was filed before.
 */
#include <cstdlib>

#include "support/sandbox.h"

namespace faunarc::test {
namespace {

class DataEntry : public Sandbox {
protected:
    Outcome file_data(const std::string& script) { return run("entry -1SITE -2~", "F" + script); }

    const std::string leave = "{Esc}{Esc}";
};

TEST_F(DataEntry, TwoRunsGiveTheSevenFilesByteForByte) {
    ::setenv("KVRSED", R"(printf 'a\r\nb\032c' >)", 1);
    ASSERT_TRUE(finished(file_data("7," + form("bos hum r d 1 pf du g", "300") +
                                   "{F4}{F3}BD=12.5,GL,1,{Esc}{F2}CHOP,DE,OB,{Esc}," +
                                   form("OVIS") + "," + leave)));
    ASSERT_TRUE(
        finished(file_data(" 007," + form("SUS MAND") + "{F1}LM1,W2,INC,W1,{Esc}{F4}{Esc}{Esc}")));

    // 7 and 007 both become 000000007, but the second run appends a context of its own, so the
    // same record stands twice.
    const std::string context = "000000007" + std::string(21, '\0');
    const Folder expected = {
        {"SITE.F~~", hex("2E 00 00 00"
                         "  01 00  01 00  01 00  02  21  12  02  2C 01  01 00"
                         "  01 00  02 00  00 00  00  00  00  00  01 00  00 00"
                         "  02 00  03 00  03 00  00  00  00  00  01 00  02 00")},
        {"SITE.CT~", hex("40 00 00 00") + context + context},
        {"SITE.AU~", hex("18 00 00 00"
                         "  00 00  05 00  05 00 00  05 00 00"
                         "  05 00  00 00  00 00 00  0A 00 00")},
        {"SITE.CM~", hex("0E 00 00 00  03 00 61 0A 62  03 00 61 0A 62")},
        {"SITE.MS~", hex("0F 00 00 00  02  01 00 00 48 42  00 00 00 80 40")},
        {"SITE.BT~", hex("08 00 00 00  01  01 02 01")},
        {"SITE.AG~", hex("0B 00 00 00  02  05 00 02  07 00 01")},
        {"SITE.COD", code_file},
        {"codefile.cod", code_file},
    };
    // Comparing the whole folder also shows that no scratch file is left behind.
    EXPECT_EQ(read_folder(), expected);
}

TEST_F(DataEntry, TheFormShowsEachAnswerAndEachRefusal) {
    write_set("SITE", small_assemblage());
    // Typed codes are raised to capitals, hence OX. The space bar turns down CERV, the first deer,
    // and brings up DAMA, which the comma accepts. The four bare commas after L leave the fields
    // from part to distal aging empty.
    const Outcome outcome =
        file_data("12,ox,{Look}\\zebra,{Look}\\deer,{Look} ,HUM,L,,,,,B,,{Look}");
    ASSERT_EQ(outcome.looks.size(), 4U);
    EXPECT_EQ(outcome.looks[0].row(8, 20), "UNRECOGNIZED CODE: OX");
    EXPECT_EQ(outcome.looks[0].cursor, (Position{7, 20}));
    EXPECT_EQ(outcome.looks[0].attribute(7, 48), 0x1E);
    EXPECT_EQ(outcome.looks[1].row(8, 20), "\"ZEBRA\" NOT FOUND IN DESCRIPTION FILE");
    EXPECT_EQ(outcome.looks[2].rows(7, 8),
              "Species________:   CERV Red deer\n"
              "       IF THIS ENTRY IS CORRECT, PRESS RETURN; TO TRY ANOTHER, PRESS SPACE BAR\n");
    EXPECT_EQ(outcome.looks[3].rows(1, 25),
              R"(Faunal file in use:  SITE                                          REC. # 6
UP ARROW: redo last line Insert: new context ESC: End data entry.
Delete Replace last entry.  Prefix entry with \ to search descriptions.

Context________:   000000012

Species________:   DAMA Deer, fallow

Anatomy________:   HUM  Humerus

Side___________:   L    Left

Part___________:

Fragment_______:

Proximal Aging_:

Distal Aging___:

Condition------:   B    Burnt

Enter Multiplier:                 1

F1 Dental Aging   F2 Butchery   F3 Measurements    F4 Comment   Enter to File
)");
    EXPECT_EQ(outcome.bells, 10);
}

TEST_F(DataEntry, KeysMoveThroughTheFormAndDecideWhatIsFiled) {
    const std::string one = "A," + form("BOS") + ",";
    // An empty first context and the item keys are ignored until they make sense, and an entry
    // left halfway is dropped. After filing, the context carries over, so a second species goes
    // under A as well. In the case with multiplier 0 the OVIS entry is not filed at all, so {Del}
    // removes the BOS before it and only B remains.
    const std::pair<std::string, Bones> cases[] = {
        {",{F1}A,{F2}BOS,{Up}SUS,,,,,,,B,{Esc}G,5,{Up}6,,", {bone("A", "SUS - - - - - - G", 6)}},
        {one + "{Up}B," + form("SUS") + ",", {bone("A", "BOS"), bone("B", "SUS")}},
        {one + "SUS,{Ins}B," + form("SUS") + "{Ins}", {bone("A", "BOS")}},
        {one + "\\deer,{Up}\\pig, " + form("SUS") + ",", {bone("A", "BOS"), bone("A", "SUS")}},
        {one + "SUS,HUM,", {bone("A", "BOS")}},
        {"A," + form("BOS", "32768") + "32767,,", {bone("A", "BOS", 32767)}},
        {one + "{Del}nB," + form("SUS") + ",", {bone("A", "BOS"), bone("B", "SUS")}},
        {one + form("OVIS", "0") + ",{Del}yB," + form("SUS") + ",", {bone("B", "SUS")}},
        {"{Del}" + one, {bone("A", "BOS")}},
    };
    for (const auto& [script, filed] : cases) {
        write_set("SITE", {});
        EXPECT_TRUE(finished(file_data(script + leave))) << script;
        EXPECT_EQ(read_set("SITE"), filed) << script;
    }
}

TEST_F(DataEntry, AMultiplierPastTheLargestIsRefusedWithTheLargest) {
    const Outcome outcome = file_data("A," + form("BOS", "32768") + "{Look}32767,," + leave);
    EXPECT_TRUE(finished(outcome));
    EXPECT_TRUE(outcome.paused_at("Maximum Multiplier is 32767"));
    EXPECT_EQ(outcome.looks.at(0).row(23), "Enter Multiplier:                 1");
    EXPECT_EQ(outcome.bells, 1);
}

TEST_F(DataEntry, CodesAreTakenAsTypedWhenTheOptionSaysSo) {
    // With this option bos is no longer raised to capitals, and so it matches no code.
    write_options({{3, 1}});
    EXPECT_TRUE(file_data("A,bos,{Look}").looks.at(0).shows("UNRECOGNIZED CODE: bos"));
}

TEST_F(DataEntry, DeleteLowersTheHeaderBeforeAnEarlierRunsPlaceIsOverwritten) {
    write_set("SITE", {bone("A", "BOS"), bone("A", "OVIS", 4)});
    std::vector<Offset> writes;
    // Records the offset of each write to the data file, and -1 for any other step on it. The
    // expected order is header, entry, header, with a -1 after each. The second entry lies at 4 +
    // 14 = 18; were it overwritten while the header still counted it, a failure in between could
    // leave a half-written entry in the set.
    disk.allows = [&](const DiskStep& step) {
        if (step.file == "SITE.F~~") {
            writes.push_back(step.kind == DiskStep::write ? step.offset : -1);
        }
        return true;
    };
    const Outcome outcome = file_data("{Del}{Look}Y{Look}B," + form("SUS") + "," + leave);
    EXPECT_EQ(outcome.looks.at(0).rows(10, 14),
              "Is this the entry you wish to remove? (Y or N)\n\n\nA\n  4   OVIS,\n");
    EXPECT_TRUE(outcome.paused_at("ENTRY REMOVED"));
    EXPECT_EQ(outcome.looks.at(1).row(1, 68), "REC. # 2");
    EXPECT_EQ(writes, (std::vector<Offset>{0, -1, 18, -1, 0, -1}));
    EXPECT_EQ(read_set("SITE"), (Bones{bone("A", "BOS"), bone("B", "SUS")}));
}

TEST_F(DataEntry, TheEndOfTheInputKeepsWhatWasFiledAndNothingOfTheEntryOnTheScreen) {
    const Outcome outcome =
        file_data("A," + form("BOS") + ",{Ins}B," + form("SUS HUM") + "{F3}GL=5,{Esc}");
    EXPECT_EQ(outcome.status, 3);
    // Only the entry from A was filed. The comparison covers the companions too, so neither
    // context B nor the measurement typed for it may have been written.
    Folder expected = set_files("SITE", {bone("A", "BOS")});
    expected["SITE.COD"] = expected["codefile.cod"] = code_file;
    EXPECT_EQ(read_folder(), expected);
}

// The set's copy is made before the first entry, of the master that was loaded.
TEST_F(DataEntry, AMasterCodeFileThatGoesDuringTheRunIsAlreadyCopied) {
    ::setenv("KVRSED", "rm codefile.cod", 1);
    // The editor command removes the master code file together with the scratch file. The entry is
    // therefore filed without a comment, and SITE.COD must already exist.
    EXPECT_TRUE(finished(file_data("A," + form("BOS") + "{F4}," + leave)));
    Folder expected = set_files("SITE", {bone("A", "BOS")});
    expected["SITE.COD"] = code_file;
    EXPECT_EQ(read_folder(), expected);
}

TEST_F(DataEntry, AFullDiskOrACapIsSaidAndLosesNothingFiled) {
    disk.has_room = false;
    EXPECT_TRUE(file_data("{Esc}").paused_at("Insufficient Disk Space -- Begin New Disk"));
    disk.has_room = true;

    // One place is left below the cap, and A takes it. B then finds none and is refused, but the
    // next entry from A needs no new record and is filed.
    write_file("SITE.CT~", context_file(std::vector<std::string>(2183, "OLD")));
    const Outcome outcome = file_data("A," + form("BOS") + ",{Ins}B," + form("SUS") + ",A," +
                                      form("OVIS") + "," + leave);
    EXPECT_TRUE(finished(outcome));
    EXPECT_TRUE(outcome.paused_at("at most 2184 context records. NOT FILED"));
    EXPECT_EQ(read_set("SITE"), (Bones{bone("A", "BOS"), bone("A", "OVIS")}));
}

TEST_F(DataEntry, AnEntryRefusedAtACapIsFollowedByANewContext) {
    write_set("SITE", {bone("OLD", "BOS")});
    // 6553 records of 10 bytes and the header make 65534, so another does not fit. The first entry
    // has no items and needs no record; the measured one is refused. B is then read as a context,
    // not as a species.
    write_file("SITE.AU~", with_header(std::string(6553 * 10, '\0')));
    const Outcome outcome = file_data("A," + form("BOS") + "," + form("SUS HUM") +
                                      "{F3}GL=5,{Esc},B," + form("OVIS") + "," + leave);
    EXPECT_TRUE(finished(outcome));
    EXPECT_TRUE(outcome.paused_at("at most 6553 auxiliary records. NOT FILED"));
    EXPECT_EQ(read_set("SITE"), (Bones{bone("OLD", "BOS"), bone("A", "BOS"), bone("B", "OVIS")}));
}

TEST_F(DataEntry, NothingIsAppendedWhereItWouldAnswerADanglingReference) {
    write_set("SITE", {bone("A", "BOS"), bone("B", "SUS")});
    // The entry from B refers to context 2, which is now gone. A newly appended C would become
    // number 2, and that entry would silently move to it.
    write_file("SITE.CT~", context_file({"A"}));
    const Folder before = read_folder();
    EXPECT_TRUE(failed_with(file_data("C," + form("BOS") + "," + leave), "SITE.CT~"));
    EXPECT_EQ(read_folder(), before);
}

TEST_F(DataEntry, ADanglingReferenceInAnyDataFileOfTheSetStopsTheFiling) {
    const std::pair<std::string, std::string> open_and_damaged[] = {
        {"A", "SITE.F~~"},
        {"~", "SITE.F~B"},
    };
    constexpr auto overwrite = std::filesystem::copy_options::overwrite_existing;
    for (const auto& [designator, damaged] : open_and_damaged) {
        write_set("SITE", {bone("A", "BOS"), bone("B", "SUS")});
        std::filesystem::copy_file("SITE.F~~", "SITE.F~A", overwrite);
        std::filesystem::copy_file("SITE.F~~", "SITE.F~B", overwrite);
        // Offset 18 is the second entry's context number. Two contexts exist, so 3 is the number
        // that C would be given.
        patch_file(damaged, 4 + 14, number(3, 2));
        const Folder before = read_folder();
        EXPECT_TRUE(failed_with(
            run("entry -1SITE -2" + designator, "FC," + form("BOS") + "," + leave), "SITE.CT~"))
            << damaged;
        EXPECT_EQ(read_folder(), before) << damaged;
    }
}

// A subfile shares the set's companions, so a new one is started only beside a whole set.
TEST_F(DataEntry, ANewSubfileIsStartedBesideAWholeSetOnly) {
    for (const std::string designator : {"", "-2B"}) {
        const std::string data_file = designator.empty() ? "SITE.F~" : "SITE.F~B";
        write_set("SITE", {bone("A", "BOS")});
        EXPECT_TRUE(finished(run("entry -1SITE " + designator, "FC," + form("SUS") + "," + leave)));
        EXPECT_EQ(read_file(data_file).size(), 4U + 14U) << data_file;
        EXPECT_EQ(read_set("SITE"), Bones{bone("A", "BOS")}) << "the primary file is untouched";

        // With the subfile gone the program would have to start it anew, this time beside a set
        // that lacks its measurements file.
        std::filesystem::remove(data_file);
        std::filesystem::remove("SITE.MS~");
        const Folder before = read_folder();
        EXPECT_TRUE(failed_with(
            run("entry -1SITE " + designator, "FC," + form("SUS") + "," + leave), "SITE.MS~"));
        EXPECT_EQ(read_folder(), before) << "nothing is made beside an incomplete set";
    }
}

TEST_F(DataEntry, TheRunningRecordIsPrintedOrSaidNotToBe) {
    write_options({{6, 1}, {7, 1}});
    const std::string script =
        "A," + form("BOS HUM", "2") + "{F3}GL=1,{Esc}," + form("SUS") + "," + leave;
    EXPECT_TRUE(finished(file_data(script)));
    EXPECT_EQ(read_printout("prn"),
              "\nA\n#1> 2   BOS,   HUM,        \n\rGL=1.000\n\n#2> 1   SUS,           \n");

    std::filesystem::remove("prn");
    // A directory named prn cannot be opened for writing. The printout is lost, but both entries
    // are filed, which with the two of the first run makes four.
    std::filesystem::create_directory("prn");
    const Outcome outcome = file_data(script);
    EXPECT_TRUE(finished(outcome));
    EXPECT_TRUE(outcome.paused_at("Cannot open prn"));
    EXPECT_EQ(read_set("SITE").value().size(), 4U);
}

TEST_F(DataEntry, EachFileGoesToItsDirectory) {
    write_files({{"codes/CODEFILE.COD", code_file}, {"data/-", ""}, {"sub/-", ""}});
    // Without the master in the current directory, the codes can come only from the -c directory.
    // CODES and C:\DATA must lead to codes and data, whatever the case and the drive letter.
    std::filesystem::remove("codefile.cod");
    const Outcome outcome =
        run("entry -1SITE -2A -cCODES -dC:\\DATA -ssub", "FA," + form("BOS") + "{Look}," + leave);
    EXPECT_TRUE(finished(outcome));
    EXPECT_EQ(outcome.looks.at(0).row(1).substr(39, 10), "Subfile: A");
    EXPECT_EQ(read_file("sub/SITE.F~A").size(), 18U);
    EXPECT_EQ(read_file("data/SITE.CT~"), context_file({"A"}));
    EXPECT_EQ(read_file("data/SITE.COD"), code_file);
}

}  // namespace
}  // namespace faunarc::test
