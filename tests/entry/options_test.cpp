#include "support/sandbox.h"

namespace faunarc::test {
namespace {

using OptionsScreen = Sandbox;

TEST_F(OptionsScreen, SwitchesAreShownAndSavedBehindTheDefaultPaths) {
    const Outcome outcome = run("entry", "o134569999{F1}692x{Look}6,{Esc}");
    EXPECT_TRUE(finished(outcome));
    EXPECT_EQ(outcome.looks.at(0).row(2, 18).substr(0, 34), "FAUNARC: PROGRAM OPTIONS IN EFFECT");
    EXPECT_EQ(outcome.looks.at(0).rows(7, 23),
              R"(         Press the number of desired options to switch them on or off.
         Press RETURN when finished.  Press F1 to file options.

Data Entry Options:

 1  Upper and lower case codes are distinguished.
 2  Running record sent to printer during data entry.

Printout Options
 3  Do not print comments.
 4  Do not print measurements.
 5  Do not print butchery.
 6  Print all dental aging data.
 7  Print codes as output.
 8  Do not print record number.
Summary Options
 9  Print totals of first 1 sorted categories.
)");
    const std::string paths = repeat("                  A:", 7) + '\0';
    const std::string unused(10, '\0');
    EXPECT_EQ(read_file("KVCONFIG.CF~"),
              paths + hex("01 00 01 00 01 00 01 00 06 00 00 00 00 00 00 00 01 00 01 00") + unused);
    EXPECT_EQ(read_file("CONFIG.CF~"),
              paths + hex("01 00 01 00 01 00 01 00 00 00 00 00 01 00 00 00 01 00 01 00") + unused);
}

TEST_F(OptionsScreen, PathsAndStrangeWordsAreSavedAsTheyWere) {
    const auto configure = [](const std::map<int, int>& words) {
        write_options(words);
        patch_file("CONFIG.CF~", 120, std::string("C:\\OUT\0", 7) + "what follows!X");
        return read_file("CONFIG.CF~");
    };
    const std::string expected = configure({{4, 99}, {5, 1}, {6, 0}, {7, -1}, {12, 7}});
    configure({{4, 99}, {5, 2}, {6, 2}, {7, -1}, {12, 7}});
    EXPECT_TRUE(finished(run("entry", "O27,{Esc}")));
    EXPECT_EQ(read_file("CONFIG.CF~"), expected);
}

TEST_F(OptionsScreen, AFailedSaveIsSaidAndTheOptionsStillHold) {
    write_set("SITE", {bone("A", "BOS")});
    disk.allows = [](const DiskStep& step) { return step.file != "CONFIG.CF~"; };
    const Outcome outcome = run("entry -1SITE -2~", "O7,RS{Look}");
    EXPECT_TRUE(outcome.paused_at("options not saved"));
    EXPECT_TRUE(outcome.looks.at(0).shows("Cattle,"));
}

// Each kind of auxiliary data has a switch of its own: one kind switched off, and saved, leaves
// every other kind where it is listed, in file order, in index order, on the printer as each entry
// is filed, and in edit.
TEST_F(OptionsScreen, OneKindOfAuxiliaryDataSwitchedOffLeavesEveryOtherListed) {
    ::setenv("KVRSED", "printf Note. >", 1);
    const Bone filed = bone("PIT", "OVIS MAND R")
                           .noted("Note.")
                           .measured({{0, 5}})
                           .butchered({{0, 1, 2}})
                           .aged({{lm1, 1}});
    const std::string typed = "PIT," + form("OVIS MAND R") +
                              "{F4}{F3}L=5,{Esc}{F2}CUT,SH,LO,{Esc}{F1}LM1,W1,{Esc}{Esc}{Esc}";
    // What each kind prints, in the order of the keys 3 to 6 that switch them, and a text of it.
    const std::pair<std::string, std::string> kinds[] = {
        {"Note.\n", "Note."},
        {"\rL=5.000\n", "L=5.000"},
        {"          Butchery\n          Cut,  Shaft,  Lengthwise\n\n", "Butchery"},
        {"          Dental Aging\n          Lower molar,  Worn\n\n", "Dental Aging"},
    };
    const std::string entry_line = "\n  1   OVIS,   MAND,   R,     \n";
    const std::pair<std::string, std::string> listings[] = {
        {"RFout,", "Faunal File: SITE\n\n\n\nPIT" + entry_line},
        {"IFout,ix,",
         "Faunal File: SITE\n Index File: IX\n\n\n\r\nPIT, \n\r   OVIS, \n\r      MAND, \n"
         "\r         R, " +
             repeat(".", 62) + ": 1\n"},
    };
    write_set("SITE", {filed});
    write_file("IX.IX~", index_file({6, 1, 2, 3, 4, 5, 7}, {0}));
    const Folder start = read_folder();
    for (std::size_t off = 0; off < std::size(kinds); ++off) {
        SCOPED_TRACE("switched off: " + kinds[off].second);
        std::string items;
        for (std::size_t kind = 0; kind < std::size(kinds); ++kind) {
            items += kind == off ? "" : kinds[kind].first;
        }
        restore_folder(start);
        const std::string key = std::to_string(off + 3);
        ASSERT_TRUE(finished(run("entry", "O" + key + ",{Esc}")));

        for (const auto& [keys, heading] : listings) {
            ASSERT_TRUE(finished(run("entry -1SITE -2~", keys + "{Esc}{Esc}")));
            EXPECT_EQ(read_printout("OUT.PRN"), heading + items) << keys;
        }

        const Shot shown = run("edit -1SITE -2~", "11,{Look}{Esc}").looks.at(0);
        for (std::size_t kind = 0; kind < std::size(kinds); ++kind) {
            EXPECT_EQ(shown.shows(kinds[kind].second), kind != off) << shown;
        }

        ASSERT_TRUE(finished(run("entry", "O2,{Esc}")));
        ASSERT_TRUE(finished(run("entry -1NEW -2~", "F" + typed)));
        EXPECT_EQ(read_set("NEW"), Bones{filed});
        EXPECT_EQ(read_printout("prn"), "\nPIT" + entry_line + items);
    }
}

/// Letters from the one given on, so that a byte out of place shows, and no word reads as 0 or 1.
std::string letters(std::size_t length, char first) {
    std::string bytes;
    for (std::size_t offset = 0; offset < length; ++offset) {
        bytes += static_cast<char>(first + offset * 7 % 26);
    }
    return bytes;
}

// The options screen owns the fifteen words from byte 141 on; the paths before them belong to
// whoever set them up, and a file that is cut short reads with the defaults in their place.
TEST_F(OptionsScreen, ASaveRewritesOnlyTheWordsAndKeepsEveryOtherByte) {
    const std::string default_paths = repeat(repeat(" ", 18) + "A:", 7) + '\0';
    for (const std::size_t length : {0, 1, 20, 139, 140, 141, 142, 143, 156, 169, 170, 171}) {
        SCOPED_TRACE(length);
        const std::string config = letters(length, 'a');
        const std::string copy = letters(length, 'A');
        write_file("CONFIG.CF~", config);
        write_file("KVCONFIG.CF~", copy);
        ASSERT_TRUE(finished(run("entry -cA:", "O3{F1},{Esc}")));

        // Words 0 and 1 come from the keys; the others are those of CONFIG.CF~, -1 where it ends.
        std::string words = std::string(4, '\0');
        for (std::size_t offset = 145; offset < 171; offset += 2) {
            words += offset + 2 <= length ? config.substr(offset, 2) : "\xFF\xFF";
        }
        const auto saved = [&](const std::string& old) {
            return old.substr(0, 141) +
                   default_paths.substr(std::min(old.size(), std::size_t{141})) + words;
        };
        EXPECT_EQ(read_file("CONFIG.CF~"), saved(config));
        EXPECT_EQ(read_file("KVCONFIG.CF~"), saved(copy));
    }
}

// Such a file is not one that the suite wrote: it is refused, as a code file over its capacity.
TEST_F(OptionsScreen, AConfigurationLongerThanItsFormatIsRefusedAndNeverWritten) {
    write_set("SITE", {bone("A", "BOS")});
    for (const std::size_t length : {172, 1 << 20}) {
        SCOPED_TRACE(length);
        write_options({});
        std::filesystem::resize_file("CONFIG.CF~", length);
        const Folder before = read_folder();
        EXPECT_TRUE(failed_with(run("entry", "O,{Esc}"), "CONFIG.CF~ can hold at most 171 bytes"));
        EXPECT_TRUE(failed_with(run("tabulate #nSITE $a", ""), "CONFIG.CF~"));
        EXPECT_TRUE(read_folder() == before);

        write_options({});
        std::filesystem::copy_file("CONFIG.CF~", "KVCONFIG.CF~");
        std::filesystem::resize_file("KVCONFIG.CF~", length);
        const std::string copy = read_file("KVCONFIG.CF~");
        const Outcome outcome = run("entry", "O7{F1},{Esc}");
        EXPECT_TRUE(finished(outcome));
        EXPECT_TRUE(outcome.paused_at("options not saved"));
        EXPECT_TRUE(read_file("KVCONFIG.CF~") == copy);
        EXPECT_EQ(read_file("CONFIG.CF~").substr(141 + 2 * 5, 2), std::string("\1\0", 2));
        std::filesystem::remove("KVCONFIG.CF~");
    }
}

}  // namespace
}  // namespace faunarc::test
