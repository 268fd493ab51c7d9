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

}  // namespace
}  // namespace faunarc::test
