/*
 * Drives the dialogues behind an entry's function keys, for measurements, butchery, dental aging
 * and comments, by typing scripts into the real program. Each test files one entry and reads it
 * back from disk, so what counts is what was stored and not what was shown. Screens and pauses are
 * checked through the outcome of the latest run, which the next run replaces.
 */
#include <algorithm>
#include <cstdlib>

#include "support/sandbox.h"

namespace faunarc::test {
namespace {

class AuxiliaryDialogues : public Sandbox {
protected:
    /// Files one entry, with the script typed at its function keys.
    Bone filed(const std::string& codes, const std::string& script) {
        write_set("SITE", {});
        outcome = run("entry -1SITE -2~", "FA," + form(codes) + script + ",{Esc}{Esc}");
        EXPECT_TRUE(finished(outcome)) << script;
        // The set was written empty just before, so the first entry is the one that the script
        // filed.
        return read_set("SITE").value().at(0);
    }

    Outcome outcome;
};

TEST_F(AuxiliaryDialogues, MeasurementsAreStoredOnlyWhenAValueWasGiven) {
    // A code given twice keeps its place and takes the later value, and a blank value counts as 0.
    // Del takes back the entry before it: in the third case first BD, then BT, while the
    // unanswered SD is dropped. Which codes are known depends on the anatomy, so DC, which is in
    // another list, is refused here. Sixteen characters are too many for a number; fifteen are
    // accepted further down.
    const std::tuple<std::string, Bone::Measurements, std::string> cases[] = {
        {"GL =12.5,BD,.5,GL=3,", {{0, 3}, {1, 0.5}}, ""},
        {"GL=,BD,,", {{0, 0}, {1, 0}}, ""},
        {"GL=1,BD=2,{Del}BT=3,SD,{Del}", {{0, 1}}, ""},
        {"GL,12{Up}BD=2,", {{1, 2}}, ""},
        {"GL{Home}{Esc}BD=2,", {{1, 2}}, ""},
        {"gl=1,DC=1,", {}, "UNKNOWN CODE"},
        {"GL=1.2.3,GL=-4,GL= 4,GL=1234567890123456,", {}, "IMPROPERLY FORMED NUMBER"},
    };
    for (const auto& [script, stored, message] : cases) {
        EXPECT_EQ(filed("BOS HUM", "{F3}" + script + "{Esc}").measurements, stored) << script;
        EXPECT_TRUE(message.empty() ? outcome.bells == 0 : outcome.paused_at(message)) << script;
    }
    // An entry without items gets no auxiliary record, so after the last case the file is nothing
    // but its header.
    EXPECT_EQ(read_file("SITE.AU~"), with_header(""));
    EXPECT_FALSE(filed("BOS", "{F3}GL=1,{Esc}").has_items());
}

// The message stands where the refused value began, so that no character of it is left beside it.
TEST_F(AuxiliaryDialogues, ARefusedValueGivesItsPlaceToTheMessage) {
    const std::pair<std::string, std::string> cases[] = {
        {"GL=1e3,", "Measurement Code:   GL=IMPROPERLY FORMED NUMBER"},
        {"GL = -5,", "Measurement Code:   GL = IMPROPERLY FORMED NUMBER"},
    };
    for (const auto& [script, row] : cases) {
        EXPECT_FALSE(filed("BOS HUM", "{F3}" + script + "{Esc}").has_items()) << script;
        const auto pause = std::ranges::find_if(
            outcome.pauses, [](const Shot& shot) { return shot.shows("IMPROPERLY"); });
        // Stops the test before the iterator is used, since there may be no such pause.
        ASSERT_NE(pause, outcome.pauses.end()) << script;
        EXPECT_EQ(pause->row(25, 10), row) << script;
    }
}

// The expected values are the compiler's own reading of the same digits.
TEST_F(AuxiliaryDialogues, AValueIsReadAsTheNearestFloat) {
    // 33554431.5 lies between the neighbours 33554430 and 33554432 and must become the latter; a
    // reader that dropped the fraction would meet a tie instead. The comparison is exact, so being
    // off by one neighbour fails.
    const std::pair<std::string, float> cases[] = {
        {"0.1", 0.1F},
        {"16777217", 16777217.F},  // Halfway: to the even neighbour below.
        {"16777219", 16777219.F},  // Halfway: to the even neighbour above.
        {"33554431.5", 33554431.5F},
        {"999999999999999", 999999999999999.F},
        {"0.000000000001", 0.000000000001F},
        {"3.1415926535897", 3.1415926535897F},
        {"7.", 7.F},
        {".25", .25F},
        {".", 0.F},
    };
    for (const auto& [typed, value] : cases) {
        const Bone::Measurements stored{{0, value}};
        EXPECT_EQ(filed("BOS HUM", "{F3}GL=" + typed + ",{Esc}").measurements, stored) << typed;
    }
}

TEST_F(AuxiliaryDialogues, FiftyMeasurementsEndTheirDialogue) {
    std::string codes;
    std::string script;
    for (int code = 0; code < 50; ++code) {
        codes += "M" + std::to_string(code) + '\n';
        // The look comes after the sixth value, when one row of five is full and the next has
        // begun.
        script += "M" + std::to_string(code) + "=187.46," + (code == 5 ? "{Look}" : "");
    }
    // Replaces the list that starts with GL by fifty codes of its own, up to the heading of the
    // next list.
    write_file("SITE.COD", code_file.substr(0, code_file.find("GL\n")) + codes +
                               code_file.substr(code_file.find("| Measurements 1")));
    // No Esc is typed within the dialogue: the fiftieth value has to close it.
    EXPECT_EQ(filed("BOS HUM", "{F3}" + script).measurements.size(), 50U);
    EXPECT_TRUE(outcome.paused_at("Maximum of 50 Measurements Reached"));
    EXPECT_EQ(outcome.looks.at(0).rows(4, 11), R"(A
  1   BOS,   HUM,

Enter measurement code + Enter Enter from keyboard; Home Enter from caliper
         Del redo last entry Esc End entries   Maximum = 50 entries

M0   =187      M1   =187      M2   =187      M3   =187      M4   =187
M5   =187
)");
}

TEST_F(AuxiliaryDialogues, OnlyCompleteButcherySetsCount) {
    // A set is three answers, and one left incomplete by Esc is dropped. Up returns to the answer
    // before, which can then be replaced. In the third case Del has nothing to take back at first;
    // later it drops the unfinished CHOP together with the second set, so that 0, 0, 0 and 1, 2, 1
    // remain.
    const std::pair<std::string, Bone::Butchery> cases[] = {
        {"CUT,PE,TR,CHOP,SH,{Esc}", {{0, 0, 0}}},
        {"{Up}CUT,PE,{Up}\\dist,,LO,{Esc}", {{0, 2, 2}}},
        {"{Del}CUT,PE,TR,CUT,SH,TR,CHOP,{Del}CHOP,DE,OB,{Esc}", {{0, 0, 0}, {1, 2, 1}}},
        {"CUT,PE,TR,{Esc}{F2}", {{0, 0, 0}}},
        {repeat("CHOP,SH,OB,", 8), Bone::Butchery(8, {1, 1, 1})},
    };
    for (const auto& [script, stored] : cases) {
        EXPECT_EQ(filed("BOS HUM", "{F2}" + script).butchery, stored) << script;
    }
    // Looks at the last case only, so the eight full sets have to stay at the end of the list.
    EXPECT_TRUE(outcome.paused_at("Maximum of 8 Butchery Codes Reached"));
}

TEST_F(AuxiliaryDialogues, DentalAgingFollowsTheDentalClass) {
    // A jaw accepts the teeth of its own side when they are typed, so MAND passes over UM1 and HUM
    // until LM1 comes, yet a search by description may pick a lower tooth for MAX. A loose tooth
    // is already the answer and only its wear is asked.
    const std::tuple<std::string, std::string, Bone::DentalAging> cases[] = {
        {"MAND", "UM1,HUM,LM1,W1,INC,W2,{Esc}", {{lm1, 1}, {inc, 2}}},
        {"MAX", "LM1,UM1,W1,INC,W0,{Esc}", {{um1, 1}, {inc, 0}}},
        {"MAX", "\\lower,,W1,{Esc}", {{lm1, 1}}},
        {"LM1", "{Up}W2,", {{lm1, 2}}},
        {"HUM", "{Look}", {}},
    };
    for (const auto& [anatomy, script, stored] : cases) {
        EXPECT_EQ(filed("BOS " + anatomy, "{F1}" + script).dental_aging, stored) << script;
    }
    EXPECT_EQ(outcome.looks.at(0).row(12), "This is an improper anatomy for dental aging.");
}

TEST_F(AuxiliaryDialogues, ACommentIsWhatASuccessfulEditorLeaves) {
    ::setenv("KVRSED", "true", 1);
    // The editor succeeds but leaves no file, so there is no comment.
    EXPECT_EQ(filed("BOS", "{F4}").comment, std::nullopt);

    write_file("kvrscmt.$$1", "left over");
    ::setenv("KVRSED", "false", 1);
    // After a failing editor the text is not taken, but its file stays; the next editor finds it
    // and changes it, and only then is it removed.
    EXPECT_EQ(filed("BOS", "{F4}").comment, std::nullopt);
    ::setenv("KVRSED", "sed -i 's/left/passed/'", 1);
    EXPECT_EQ(filed("BOS", "{F4}").comment, "passed over");
    EXPECT_FALSE(exists("kvrscmt.$$1"));

    ::setenv("KVRSED", "true", 1);
    write_file("kvrscmt.$$1", repeat("x", 65535));
    EXPECT_EQ(filed("BOS", "{F4}").comment.value().size(), 65535U);
    // One byte more than the limit is refused, and the file is kept so that the text is not lost.
    write_file("kvrscmt.$$1", repeat("x", 65536));
    EXPECT_EQ(filed("BOS", "{F4}").comment, std::nullopt);
    EXPECT_TRUE(outcome.paused_at("a comment holds at most 65535 bytes"));
    EXPECT_TRUE(exists("kvrscmt.$$1"));
}

TEST_F(AuxiliaryDialogues, WithoutKvrsedTheEditorIsTedThenVisualThenEditor) {
    ::unsetenv("KVRSED");
    ::unsetenv("VISUAL");
    ::setenv("EDITOR", "printf editor >", 1);
    // The file name is put after the command and a shell runs the whole, so the trailing > sends
    // the word into the comment file.
    EXPECT_EQ(filed("BOS", "{F4}").comment, "editor");
    ::setenv("VISUAL", "printf visual >", 1);
    EXPECT_EQ(filed("BOS", "{F4}").comment, "visual");

    write_file("TED", "#!/bin/sh\nprintf ted >\"$1\"\n");
    std::filesystem::permissions("TED", std::filesystem::perms::owner_all);
    ::setenv("PATH", (std::string(std::getenv("PATH")) + ":.").c_str(), 1);
    // VISUAL and EDITOR are both still set, which shows that a TED found on the path goes before
    // them.
    EXPECT_EQ(filed("BOS", "{F4}").comment, "ted");
}

}  // namespace
}  // namespace faunarc::test
