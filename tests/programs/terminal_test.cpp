#include <csignal>
#include <cstdlib>

#include "support/pseudo_terminal.h"
#include "support/sandbox.h"

namespace faunarc::test {
namespace {

class OnATerminal : public Sandbox {
protected:
    const std::string entry = shell_command("entry -1SITE -2~");
    const std::string menu = "Return to Main Menu";
};

TEST_F(OnATerminal, TheMenuIsDrawnInColourAndInMonochrome) {
    PseudoTerminal terminal(entry);
    ASSERT_TRUE(terminal.wait_for(R"(
              └─────────────────────────────────────────────────┘

              ┌─────────────────────────────────────────────────┐
              │Press the letter of the desired function.        │
              │                                                 │
              │   F File Data                                   │
              │                                                 │
              │   R Retrieve Raw Data                           │
              │                                                 │
              │   I Retrieve an Indexed Data File               │
              │                                                 │
              │   T Total an Indexed Data File                  │
              │                                                 │
              │       O Options: Set desired program options    │
              │                                                 │
              │   ESC Return to Main Menu                       │
              │                                                 │
              └─────────────────────────────────────────────────┘
)"));
    EXPECT_EQ(terminal.row(2), "              │  FAUNARC: FILE AND RETRIEVE                     │");
    EXPECT_EQ(terminal.cell(22, 65).chars[0], U'┘');
    const auto colours = [&](int row, int column) {
        const VTermScreenCell cell = terminal.cell(row, column);
        return std::pair<int, int>(cell.fg.indexed.idx, cell.bg.indexed.idx);
    };
    EXPECT_EQ(colours(2, 18), std::pair(9, 4));
    EXPECT_EQ(colours(10, 19), std::pair(11, 4));
    EXPECT_EQ(colours(10, 21), std::pair(15, 0));

    ::setenv("NO_COLOR", "1", 1);
    PseudoTerminal monochrome(entry);
    ASSERT_TRUE(monochrome.wait_for(menu));
    const VTermScreenCell key = monochrome.cell(10, 19);
    EXPECT_TRUE(key.attrs.reverse && key.attrs.bold && VTERM_COLOR_IS_DEFAULT_FG(&key.fg));
    EXPECT_FALSE(monochrome.cell(10, 21).attrs.reverse);
}

TEST_F(OnATerminal, EveryEndingRestoresIt) {
    const std::tuple<std::string, int, int> endings[] = {
        {"{Esc}", 0, 0}, {"\x03", 0, 130}, {"", SIGTERM, 143}, {"RS", 0, 2}};
    for (const auto& [script, signal, status] : endings) {
        PseudoTerminal terminal(entry);
        ASSERT_TRUE(terminal.wait_for(menu));
        EXPECT_FALSE(terminal.is_restored());
        terminal.type(script);
        terminal.signal(signal);
        EXPECT_EQ(terminal.wait_for_end(), status);
        EXPECT_TRUE(terminal.is_restored()) << status;
        EXPECT_EQ(terminal.row(1).starts_with("Cannot open"), status == 2);
    }
}

TEST_F(OnATerminal, ASmallOneShowsANoticeUntilItIsEnlarged) {
    PseudoTerminal terminal(entry, 24);
    ASSERT_TRUE(terminal.wait_for("This terminal is too small."));
    terminal.resize(25);
    ASSERT_TRUE(terminal.wait_for(menu));
    EXPECT_FALSE(contains(terminal.text(), "too small"));
    terminal.resize(20);
    EXPECT_TRUE(terminal.wait_for("This terminal is too small."));
}

TEST_F(OnATerminal, ControlZGivesItBackAndFgRedraws) {
    PseudoTerminal terminal("env PS1='prompt> ' bash --norc --noediting");
    terminal.type(entry + ",");
    ASSERT_TRUE(terminal.wait_for(menu));
    terminal.type("\x1A");
    ASSERT_TRUE(terminal.wait_for("Stopped"));
    EXPECT_TRUE(terminal.is_restored());
    terminal.type("fg,");
    ASSERT_TRUE(terminal.wait_for(menu));
    terminal.type("O");
    EXPECT_TRUE(terminal.wait_for("PROGRAM OPTIONS IN EFFECT"));
}

TEST_F(OnATerminal, KeysOfAnyTerminalWorkAndNoOtherKeyEndsDataEntry) {
    PseudoTerminal terminal(entry);
    ASSERT_TRUE(terminal.wait_for(menu));
    terminal.line.send(
        "FA\nSUS\r\x1bOA\x1b[5~\x1b[1;5C€\x1b[15~BOX\x7fS\rHUM\r\r\r\r\r\r\r\r\x1b[[C"
        "GL=7\r\x1b[3~BD=8\r\x1b");
    ASSERT_TRUE(terminal.wait_for("BD   =8"));
    ASSERT_TRUE(terminal.wait_for("F1 Dental Aging"));
    terminal.line.send("\x1b[12~CUT\rPE\rTR\r\x1b\x1b\x1b");
    EXPECT_EQ(terminal.wait_for_end(), 0);
    EXPECT_EQ(read_set("SITE"),
              Bones{bone("A", "BOS HUM").measured({{1, 8}}).butchered({{0, 0, 0}})});
}

TEST_F(OnATerminal, AHangUpInTheMiddleOfAFormKeepsEveryFiledEntry) {
    PseudoTerminal terminal(entry);
    ASSERT_TRUE(terminal.wait_for(menu));
    terminal.type("FA," + form("BOS HUM") + "{F3}GL=5,{Esc}," + form("SUS", "2") + ",OVIS,");
    ASSERT_TRUE(terminal.wait_for("OVIS Sheep"));
    EXPECT_TRUE(
        failed_with(run_executable("edit -1SITE -2~", ""), "another program is writing it"));
    terminal.line.hang_up();
    EXPECT_GT(terminal.wait_for_end(), 0);
    EXPECT_EQ(read_set("SITE"),
              (Bones{bone("A", "BOS HUM").measured({{0, 5}}), bone("A", "SUS", 2)}));
}

TEST_F(OnATerminal, AListingPausesOnAKeyAndStopsOnEscOrControlC) {
    write_options({{7, 1}});
    write_set("SITE", Bones(50000, bone("A", "BOS")));
    PseudoTerminal terminal(entry);
    ASSERT_TRUE(terminal.wait_for(menu));
    terminal.type("RS");
    ASSERT_TRUE(terminal.wait_for("> 1   BOS,"));
    terminal.type(" ");
    ASSERT_TRUE(terminal.wait_until_idle());
    const std::string paused = terminal.text();
    EXPECT_FALSE(contains(paused, "to continue."));

    terminal.type(" ");
    ASSERT_TRUE(terminal.wait_until([&] { return terminal.text() != paused; }));
    terminal.type("{Esc}");
    ASSERT_TRUE(terminal.wait_for("Press ESC to continue."));
    EXPECT_FALSE(contains(terminal.text(), "#50000>"));

    terminal.type("{Esc}");
    ASSERT_TRUE(terminal.wait_for(menu));
    terminal.type("RS");
    ASSERT_TRUE(terminal.wait_for("> 1   BOS,"));
    terminal.type("\x03");
    EXPECT_EQ(terminal.wait_for_end(), 130);
}

TEST_F(OnATerminal, TheCaliperGivesOneReadingAfterAnotherAndEscGivesNone) {
    const Line caliper;
    std::filesystem::create_symlink(caliper.device(), "COM2");
    ::setenv("KVRPORT", "2", 1);
    PseudoTerminal terminal(entry);
    ASSERT_TRUE(terminal.wait_for(menu));
    terminal.type("FA," + form("BOS HUM") + "{F3}");

    const std::tuple<std::string, std::string, std::string> readings[] = {
        {"GL", "12.5\r\n", "GL   =12.5"},
        {"BD", "7\r\n99\r\n", "BD   =7"},
        {"BT", "-1\r\n", "IMPROPERLY FORMED NUMBER"},
        {"SD", "3", "= 3"},
    };
    for (const auto& [code, sent, shown] : readings) {
        terminal.type(code + "{Home}");
        ASSERT_TRUE(terminal.wait_until([&, typed = "Code:   " + code] {
            return contains(terminal.row(25), typed) && contains(terminal.row(25), "Awaiting");
        }));
        caliper.send(sent);
        ASSERT_TRUE(terminal.wait_for(shown));
    }
    terminal.type("{Esc}{Esc}{Esc}{Esc}");
    EXPECT_EQ(terminal.wait_for_end(), 0);
    EXPECT_EQ(read_set("SITE"), Bones{bone("A", "BOS HUM").measured({{0, 12.5}, {1, 7}})});
    EXPECT_EQ(caliper.receive(), "");
    EXPECT_TRUE(caliper.is_as_found());
}

TEST_F(OnATerminal, TheEditorGetsItInItsNormalState) {
    ::setenv("KVRSED", "echo Your comment:; head -n 1 >", 1);
    PseudoTerminal terminal(entry);
    ASSERT_TRUE(terminal.wait_for(menu));
    terminal.type("FA," + form("BOS") + "{F4}");
    ASSERT_TRUE(terminal.wait_for("Your comment:"));
    EXPECT_TRUE(terminal.is_restored());
    terminal.type("Gnawed.,");
    ASSERT_TRUE(terminal.wait_for("F1 Dental Aging"));
    terminal.type("{Esc}{Esc}");
    EXPECT_EQ(terminal.wait_for_end(), 0);
    EXPECT_EQ(read_set("SITE"), Bones{bone("A", "BOS").noted("Gnawed.\n")});
}

}  // namespace
}  // namespace faunarc::test
