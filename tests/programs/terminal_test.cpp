#include <poll.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <regex>
#include <thread>

#include "platform/tty.h"
#include "support/pseudo_terminal.h"
#include "support/sandbox.h"

namespace faunarc::test {
namespace {

class OnATerminal : public Sandbox {
protected:
    /// Files one entry and stays at the form.
    testing::AssertionResult file_one(PseudoTerminal& terminal) {
        if (auto menu_shown = terminal.wait_for(menu); !menu_shown) {
            return menu_shown;
        }
        terminal.type("FA," + form("BOS") + ",");
        return terminal.wait_for("REC. # 2");
    }

    /// Lists a set of that many entries on the screen of a new entry.
    std::unique_ptr<PseudoTerminal> start_listing(int entries) {
        write_options({{7, 1}});
        write_set("SITE", Bones(entries, bone("A", "BOS")));
        auto terminal = std::make_unique<PseudoTerminal>(entry);
        EXPECT_TRUE(terminal->wait_for(menu));
        terminal->type("RS");
        EXPECT_TRUE(terminal->wait_for("> 1   BOS,"));
        return terminal;
    }

    /// Ctrl-Z shows the main screen again, notes of earlier stops and all, before the shell has
    /// the terminal; keys typed then would reach the program. So this waits for the shell's
    /// prompt below its note of the given stop.
    static testing::AssertionResult wait_for_stop(PseudoTerminal& terminal, int stop) {
        return terminal.wait_until([&] {
            const std::string text = terminal.text();
            int notes = 0;
            for (auto at = text.find("Stopped"); at != std::string::npos;
                 at = text.find("Stopped", at + 1)) {
                ++notes;
            }
            return notes == stop && terminal.row(terminal.cursor_row()).starts_with("prompt>");
        });
    }

    static void forget_the_set() {
        for (const auto& file : std::filesystem::directory_iterator(".")) {
            if (file.path().filename().string().starts_with("SITE.")) {
                std::filesystem::remove(file);
            }
        }
    }

    /// The screen as the program holds it, sent whole: after the too-small notice it draws every
    /// cell again.
    static std::string redrawn_picture(PseudoTerminal& terminal) {
        terminal.resize(24);
        EXPECT_TRUE(terminal.wait_for("This terminal is too small."));
        terminal.resize(25);
        EXPECT_TRUE(terminal.wait_until([&] { return !contains(terminal.text(), "too small"); }));
        EXPECT_TRUE(terminal.wait_until_idle());
        return terminal.picture();
    }

    /// Leaves the program's output unread until the line holds no more, as a stalled link would.
    static void fill_the_line(const PseudoTerminal& terminal) {
        // Each resize makes the whole screen go out again.
        int unchanged = 0;
        for (int resizes = 0; resizes < 1000 && unchanged < 10; ++resizes) {
            const int before = terminal.unread();
            terminal.line.resize(25 + resizes % 2, 80);
            for (int polls = 0; polls < 10 && terminal.unread() == before; ++polls) {
                ::poll(nullptr, 0, 5);
            }
            unchanged = terminal.unread() == before ? unchanged + 1 : 0;
        }
    }

    /// Whether another program can have the set now.
    static testing::AssertionResult free_to_open() {
        const Outcome outcome = run_executable("edit -1SITE -2~", "{Esc}");
        return testing::AssertionResult(outcome.status == 0) << outcome.complaint;
    }

    /// A text of the program's first screen: once it shows, the program has set the line for its
    /// keys, and the terminal no longer echoes them.
    std::string first_screen(const std::string& command) const {
        return command == tabulate ? "Press the key for the desired output device." : menu;
    }

    const std::string entry = shell_command("entry -1SITE -2~");
    const std::string tabulate = shell_command("tabulate #nSITE $a");
    const std::string menu = "Return to Main Menu";
    const std::string shell = "env PS1='prompt> ' bash --norc --noediting -o notify -i";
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

TEST_F(OnATerminal, ListingWaitsBehindTheTooSmallNotice) {
    const auto listing = start_listing(5000);
    PseudoTerminal& terminal = *listing;
    const auto last_listed = [&] {
        static const std::regex listed(R"(#(\d+)> 1   BOS,)");
        const std::string text = terminal.text();
        int last = 0;
        for (auto found = std::sregex_iterator(text.begin(), text.end(), listed);
             found != std::sregex_iterator(); ++found) {
            last = std::max(last, std::stoi((*found)[1]));
        }
        return last;
    };
    const int before = last_listed();
    terminal.resize(20);
    ASSERT_TRUE(terminal.wait_for("This terminal is too small."));
    // Held, the listing waits with no time limit; one that ran on behind the notice never would.
    ASSERT_TRUE(terminal.wait_until_idle());
    terminal.resize(25);
    ASSERT_TRUE(terminal.wait_for("BOS,"));
    EXPECT_LT(last_listed() - before, 15) << terminal.text();
    terminal.resize(20);
    ASSERT_TRUE(terminal.wait_for("This terminal is too small."));
    terminal.signal(SIGTERM);
    EXPECT_EQ(terminal.wait_for_end(), 143);
}

/// Keys typed while the too-small notice hides a screen.
struct AtTheNotice {
    std::string name;
    bool in_a_listing;        ///< Else at a form.
    bool too_narrow;          ///< Else too low.
    bool read_at_the_notice;  ///< Else still unread when the terminal is enlarged.
};

void PrintTo(const AtTheNotice& notice, std::ostream* out) {
    *out << notice.name;
}

const AtTheNotice notices[] = {
    {"FormReadAtTheNotice", false, false, true},
    {"FormUnreadWhenEnlarged", false, false, false},
    {"FormTooNarrow", false, true, true},
    {"ListingReadAtTheNotice", true, false, true},
    {"ListingTooNarrowUnreadWhenEnlarged", true, true, false},
};

class TooSmall : public OnATerminal, public testing::WithParamInterface<AtTheNotice> {
protected:
    void shrink(PseudoTerminal& terminal) const {
        if (GetParam().too_narrow) {
            terminal.line.resize(25, 79);
        } else {
            terminal.resize(24);
        }
    }

    void enlarge(PseudoTerminal& terminal) const {
        if (GetParam().too_narrow) {
            terminal.line.resize(25, 80);
        } else {
            terminal.resize(25);
        }
    }
};

TEST_P(TooSmall, KeysTypedAtTheNoticeAreDropped) {
    const AtTheNotice& notice = GetParam();
    // Each would change the form, file it or replace the last entry; Esc would stop a listing.
    const std::string typed = notice.in_a_listing ? "{Esc}" : "{Back}{Back}OVIS,HUM,{Del} {Esc}";
    std::unique_ptr<PseudoTerminal> started;
    std::string before;
    if (notice.in_a_listing) {
        started = start_listing(150);
    } else {
        started = std::make_unique<PseudoTerminal>(entry);
        ASSERT_TRUE(file_one(*started));
        started->type("SU");
        ASSERT_TRUE(started->wait_for("Species________:   SU"));
        ASSERT_TRUE(started->wait_until_idle());
        before = started->picture();
    }
    PseudoTerminal& terminal = *started;
    shrink(terminal);
    ASSERT_TRUE(terminal.wait_for("This terminal is too small."));
    if (notice.read_at_the_notice) {
        terminal.type(typed);
        ASSERT_TRUE(terminal.wait_until([&] { return terminal.line.unread_keys() == 0; }));
        enlarge(terminal);
    } else {
        // The program gets no time to read them before the terminal is large again.
        terminal.freeze();
        terminal.type(typed);
        enlarge(terminal);
        terminal.thaw();
    }
    ASSERT_TRUE(terminal.wait_until([&] { return !contains(terminal.text(), "too small"); }));
    if (notice.in_a_listing) {
        // Neither paused nor stopped, the listing runs to its end.
        ASSERT_TRUE(terminal.wait_for("Press ESC to continue."));
        EXPECT_TRUE(contains(terminal.text(), "#150>"));
    } else {
        ASSERT_TRUE(terminal.wait_until_idle());
        EXPECT_EQ(terminal.picture(), before);
        terminal.type("S" + form("SUS").substr(3) + ",");
        ASSERT_TRUE(terminal.wait_for("REC. # 3"));
        terminal.type("{Esc}{Esc}");
        EXPECT_EQ(terminal.wait_for_end(), 0);
        EXPECT_EQ(read_set("SITE"), (Bones{bone("A", "BOS"), bone("A", "SUS")}));
    }
}

INSTANTIATE_TEST_SUITE_P(Notices, TooSmall, testing::ValuesIn(notices),
                         [](const auto& notice) { return notice.param.name; });

TEST_F(OnATerminal, ScreensThatCannotShowAreRefusedBeforeAnythingChanges) {
    const std::string screens_to_a_file = entry + " >out.txt 2>errors.txt";
    const std::pair<std::string, std::string> cases[] = {
        {screens_to_a_file, "standard output is not one"},
        {"env -u TERM " + screens_to_a_file, "standard output is not one"},
        {"env -u TERM " + entry + " 2>errors.txt", "TERM names no terminal"},
        {"env TERM=dumb " + entry + " 2>errors.txt", "TERM names no terminal"},
    };
    for (const auto& [command, complaint] : cases) {
        PseudoTerminal terminal(command);
        EXPECT_EQ(terminal.wait_for_end(), 2) << command;
        EXPECT_TRUE(contains(read_file("errors.txt"), complaint)) << command;
        EXPECT_TRUE(terminal.is_restored()) << command;
        EXPECT_EQ(terminal.text(), std::string(25, '\n')) << command;
        EXPECT_FALSE(exists("SITE.F~~")) << command;
        EXPECT_TRUE(!exists("out.txt") || read_file("out.txt").empty()) << command;
    }
}

TEST_F(OnATerminal, ControlZGivesItBackAndFgRedraws) {
    PseudoTerminal terminal("env PS1='prompt> ' bash --norc --noediting");
    terminal.type(entry + ",");
    ASSERT_TRUE(terminal.wait_for(menu));
    terminal.type("\x1A");
    ASSERT_TRUE(wait_for_stop(terminal, 1));
    EXPECT_TRUE(terminal.is_restored());
    terminal.type("fg,");
    ASSERT_TRUE(terminal.wait_for(menu));
    terminal.type("O");
    ASSERT_TRUE(terminal.wait_for("PROGRAM OPTIONS IN EFFECT"));

    // In the background it waits unseen, and takes the terminal again at fg, without a continue.
    terminal.type("\x1A");
    ASSERT_TRUE(wait_for_stop(terminal, 2));
    terminal.type("bg,");
    ASSERT_TRUE(terminal.wait_for(" &"));
    terminal.type("fg,");
    ASSERT_TRUE(terminal.wait_until([&] {
        return contains(terminal.text(), "PROGRAM OPTIONS IN EFFECT") &&
               !contains(terminal.text(), "prompt>");
    }));
    terminal.type("1");
    ASSERT_TRUE(terminal.wait_for("1  Upper and lower case codes are distinguished."));

    // A Ctrl-Z that comes before the program has seen that fg gave it the terminal stops it too.
    terminal.type("\x1A");
    ASSERT_TRUE(wait_for_stop(terminal, 3));
    terminal.type("bg,");
    ASSERT_TRUE(terminal.wait_until([&] { return terminal.jobs().at(0).state == 'S'; }));
    terminal.type("fg,");
    ASSERT_TRUE(terminal.wait_until([&] { return !terminal.shell_in_foreground(); }));
    terminal.type("\x1A");
    EXPECT_TRUE(terminal.wait_for_shell(Jobs::stopped));
}

TEST_F(OnATerminal, AStoppedProgramEndsWhenAskedAndKeepsItsRun) {
    const std::pair<std::string, int> requests[] = {
        {"kill %1", 143},
        {"kill -HUP %1", 129},
        {"kill -TERM $(jobs -p) && kill -CONT $(jobs -p)", 143},
    };
    for (const auto& [request, status] : requests) {
        forget_the_set();
        PseudoTerminal terminal(shell);
        terminal.type(entry + ",");
        ASSERT_TRUE(file_one(terminal));
        terminal.type("\x1A");
        ASSERT_TRUE(wait_for_stop(terminal, 1));
        terminal.type(request + ",");
        EXPECT_TRUE(terminal.wait_for("Exit " + std::to_string(status))) << request;
        EXPECT_EQ(read_set("SITE"), Bones{bone("A", "BOS")}) << request;
        EXPECT_TRUE(free_to_open()) << request;
    }
}

TEST_F(OnATerminal, AContinueDrawsTheScreenAgain) {
    PseudoTerminal terminal(entry);
    ASSERT_TRUE(terminal.wait_for(menu));
    terminal.signal(SIGSTOP);
    terminal.line.write_over("\x1b[H\x1b[2JAnother program was here.");
    ASSERT_TRUE(terminal.wait_for("Another program was here."));
    terminal.signal(SIGCONT);
    ASSERT_TRUE(terminal.wait_until([&] {
        return contains(terminal.text(), menu) && !contains(terminal.text(), "Another program");
    }));
    terminal.type("O");
    EXPECT_TRUE(terminal.wait_for("PROGRAM OPTIONS IN EFFECT"));
}

TEST_F(OnATerminal, StoppedFromOutsideOrNotItDrawsOnlyInTheForeground) {
    const std::pair<std::string, std::function<void(PseudoTerminal&)>> stops[] = {
        {"Ctrl-Z", [](PseudoTerminal& terminal) { terminal.type("\x1A"); }},
        {"kill -STOP",
         [](PseudoTerminal& terminal) { ::kill(terminal.job("entry")->pid, SIGSTOP); }},
    };
    // A line set to stop writers in the background must not stop the program as it leaves.
    for (const std::string line_setting : {"-tostop", "tostop"}) {
        for (const auto& [way, stop] : stops) {
            SCOPED_TRACE(way + " on a line set " + line_setting);
            forget_the_set();
            PseudoTerminal terminal(shell);
            terminal.type("stty " + line_setting + " && echo set $((6 * 7)),");
            ASSERT_TRUE(terminal.wait_for("set 42"));
            terminal.line.take_settings_as_found();
            terminal.type(entry + ",");
            ASSERT_TRUE(file_one(terminal));
            stop(terminal);
            ASSERT_TRUE(terminal.wait_for_shell(Jobs::stopped));
            terminal.type("fg,");
            ASSERT_TRUE(terminal.wait_until([&] {
                const std::string text = terminal.text();
                return contains(text, "REC. # 2") && !contains(text, "prompt>") &&
                       !contains(text, "Stopped");
            }));
            terminal.type(form("SUS") + ",");
            ASSERT_TRUE(terminal.wait_for("REC. # 3"));

            // Run on in the background, it must leave the screen and the line to the shell, and
            // once it waits again it has had every chance to touch them.
            stop(terminal);
            ASSERT_TRUE(terminal.wait_for_shell(Jobs::stopped));
            ASSERT_TRUE(
                terminal.continue_job(terminal.job("entry")->pid, [&] { terminal.type("bg,"); }));
            ASSERT_TRUE(terminal.take_all_sent());
            EXPECT_TRUE(terminal.is_restored());
            EXPECT_FALSE(contains(terminal.text(), "REC. #"));

            terminal.type("kill %%,");
            ASSERT_TRUE(terminal.wait_for_shell(Jobs::gone));
            EXPECT_TRUE(terminal.is_restored());
            // The shell's screen as the program found it, neither drawn on nor cleared.
            EXPECT_FALSE(contains(terminal.text(), "REC. #"));
            EXPECT_TRUE(contains(terminal.text(), "set 42"));
            EXPECT_EQ(read_set("SITE"), (Bones{bone("A", "BOS"), bone("A", "SUS")}));
            EXPECT_TRUE(free_to_open());
        }
    }
}

TEST_F(OnATerminal, StartedInTheBackgroundItTouchesNothingUntilFg) {
    for (const bool brought_forward : {false, true}) {
        SCOPED_TRACE(brought_forward ? "then fg" : "then ended");
        PseudoTerminal terminal(shell);
        terminal.type(entry + " &,");
        ASSERT_TRUE(terminal.wait_until([&] {
            const auto job = terminal.job("entry");
            return job && job->state == 'S' &&
                   terminal.row(terminal.cursor_row()).starts_with("prompt>");
        }));
        ASSERT_TRUE(terminal.take_all_sent());
        EXPECT_TRUE(terminal.is_restored());
        EXPECT_TRUE(terminal.wait_for("[1] "));
        if (brought_forward) {
            terminal.type("fg,");
            ASSERT_TRUE(terminal.wait_for(menu));
            terminal.type("O");
            ASSERT_TRUE(terminal.wait_for("PROGRAM OPTIONS IN EFFECT"));
            terminal.type("\x03");
        } else {
            terminal.type("kill %%,");
        }
        ASSERT_TRUE(terminal.wait_for_shell(Jobs::gone));
        EXPECT_TRUE(terminal.is_restored());
        // Only the program's own screen is cleared as it is left.
        EXPECT_TRUE(contains(terminal.text(), "[1] "));
    }
}

TEST_F(OnATerminal, LeavingFromTheBackgroundOnAStalledLineThatStopsWritersItIsAsFoundAtLast) {
    // Stopped from outside, the program's screen is still up when the shell takes the terminal
    // back; a continue or an end makes it leave from the background. Past the program's patience
    // with a terminal that takes nothing, a detached writer sends the rest, and on a line set to
    // tostop that writer must not be stopped for writing from the background either.
    const std::pair<std::string, bool> requests[] = {{"kill -CONT %1", true}, {"kill %1", false}};
    for (const auto& [request, runs_on] : requests) {
        SCOPED_TRACE(request);
        forget_the_set();
        PseudoTerminal terminal(shell);
        terminal.type("stty tostop && echo set $((6 * 7)),");
        ASSERT_TRUE(terminal.wait_for("set 42"));
        terminal.line.take_settings_as_found();
        terminal.type(entry + ",");
        ASSERT_TRUE(file_one(terminal));
        const pid_t program = terminal.job("entry")->pid;
        ::kill(program, SIGSTOP);
        ASSERT_TRUE(terminal.wait_for_shell(Jobs::stopped));
        terminal.line.stop_output();
        terminal.type(request + ",");
        const auto others = [&] {
            std::vector<Process> found = terminal.jobs();
            std::erase_if(found, [&](const Process& one) { return one.pid == program; });
            return found;
        };
        ASSERT_TRUE(terminal.wait_until([&] { return !others().empty(); }));
        terminal.line.resume_output();
        const auto stopped = [&] {
            return std::ranges::any_of(terminal.jobs(),
                                       [](const Process& one) { return one.state == 'T'; });
        };
        ASSERT_TRUE(terminal.wait_until([&] { return others().empty() || stopped(); }));
        EXPECT_FALSE(stopped()) << "stopped for writing";
        if (!runs_on) {
            ASSERT_TRUE(terminal.wait_for_shell(Jobs::gone));
        }
        ASSERT_TRUE(terminal.take_all_sent());
        EXPECT_TRUE(terminal.is_restored());
        if (runs_on) {
            terminal.type("fg,");
            ASSERT_TRUE(terminal.wait_until([&] {
                return contains(terminal.text(), "REC. # 2") &&
                       !contains(terminal.text(), "prompt>");
            }));
            terminal.type("\x03");
            ASSERT_TRUE(terminal.wait_for_shell(Jobs::gone));
            EXPECT_TRUE(terminal.is_restored());
        }
        EXPECT_EQ(read_set("SITE"), Bones{bone("A", "BOS")});
    }
}

TEST_F(OnATerminal, ContinuedWhileAnotherJobHoldsTheTerminalItTouchesNothingUntilTheShellHasIt) {
    /// A job that takes the terminal while the program is stopped: its command, its process, a text
    /// that shows it in front, the keys that it answers with a text, the keys that end it, and
    /// whether it shows a screen of its own, which it leaves as it ends.
    struct OtherJob {
        std::string command;
        std::string process;
        std::string shown;
        std::string keys;
        std::string answer;
        std::string ending;
        bool own_screen;
    };
    write_set("OTHER", Bones{bone("A", "SUS")});
    // As a pager does: single keys and a screen of its own, but the wrapping left as it was found.
    write_file(
        "pager.sh",
        "#!/bin/sh\n"
        "stty -icanon -echo\n"
        "printf '\\033[?1049h\\033[H\\033[2Jpager %s' $((6 * 7))\n"
        "while key=$(head -c 1) && [ \"$key\" != q ]; do printf '\\r\\nkey %s' \"$key\"; done\n"
        "printf '\\033[?1049l'\n"
        "stty icanon echo\n");
    ::chmod("pager.sh", 0700);
    const OtherJob others[] = {
        // With the line set as it wants it.
        {"stty -echo && echo other $((6 * 7)) && cat; stty echo", "cat", "other 42", "meow,",
         "meow", "\x04", false},
        {shell_command("edit -1OTHER -2~"), "edit", "Press the number of the desired function.",
         "1", "Enter the record number", "\x03", true},
        {"./pager.sh", "pager.sh", "pager 42", "x", "key x", "q", true},
    };
    // The program may look at the terminal between the other job's end and fg, or be stopped then
    // and find itself in front at once, on a screen that the other job may have left.
    for (const bool looks_before_fg : {true, false}) {
        for (const OtherJob& other : others) {
            SCOPED_TRACE(other.process + (looks_before_fg ? ", looked before fg" : ", stopped"));
            forget_the_set();
            // A shell that tells of stopped jobs only at its prompt, which does not come while the
            // other job runs.
            PseudoTerminal terminal("env PS1='prompt> ' bash --norc --noediting -i");
            terminal.type("echo shell $((6 * 7)),");
            ASSERT_TRUE(terminal.wait_for("shell 42"));
            terminal.type(entry + ",");
            ASSERT_TRUE(file_one(terminal));
            ASSERT_TRUE(terminal.wait_until_idle());
            const std::string drawn = terminal.picture();
            const pid_t program = terminal.job("entry")->pid;
            ::kill(program, SIGSTOP);
            ASSERT_TRUE(terminal.wait_for_shell(Jobs::stopped));
            terminal.type(other.command + ",");
            ASSERT_TRUE(terminal.wait_until([&] {
                const auto job = terminal.job(other.process);
                return job && terminal.line.foreground() == PseudoTerminal::group_of(job->pid) &&
                       contains(terminal.text(), other.shown);
            }));
            ASSERT_TRUE(terminal.wait_until_idle());
            terminal.line.take_settings_as_found();
            const std::string shown = terminal.picture();

            // Neither a continue nor a resize that reaches the program makes it write, or set the
            // line: the terminal shows the other job.
            const auto continued = [&] { ::kill(program, SIGCONT); };
            ASSERT_TRUE(terminal.continue_job(program, continued));
            ::kill(program, SIGWINCH);
            ::kill(program, SIGSTOP);
            ASSERT_TRUE(terminal.continue_job(program, continued));
            ASSERT_TRUE(terminal.take_all_sent());
            EXPECT_EQ(terminal.picture(), shown);
            EXPECT_TRUE(terminal.line.is_as_found());
            terminal.type(other.keys);
            ASSERT_TRUE(terminal.wait_for(other.answer));

            if (!looks_before_fg) {
                ::kill(program, SIGSTOP);
                ASSERT_TRUE(
                    terminal.wait_until([&] { return terminal.job("entry")->state == 'T'; }));
            }
            terminal.type(other.ending);
            ASSERT_TRUE(terminal.wait_until(
                [&] { return !terminal.job(other.process) && terminal.shell_in_foreground(); }));
            terminal.line.take_settings_as_found();
            if (looks_before_fg) {
                // Once the shell has the terminal again, the program's screen goes, or where
                // another has shown its own since, only the modes that the program set; the
                // shell's lines stay, and its prompt too where the other screen was left.
                ASSERT_TRUE(terminal.wait_for_a_look(program));
                EXPECT_TRUE(terminal.wait_until([&] { return terminal.is_restored(); }));
                EXPECT_TRUE(contains(terminal.text(), "shell 42\n")) << terminal.text();
                if (other.own_screen) {
                    EXPECT_EQ(terminal.row(terminal.cursor_row()), "prompt>") << terminal.text();
                }
            }
            terminal.type("fg,");
            EXPECT_TRUE(terminal.wait_until([&] {
                return terminal.shows_alternate_screen() && terminal.picture() == drawn;
            })) << "in place of\n"
                << drawn;
            terminal.type(form("SUS") + ",");
            ASSERT_TRUE(terminal.wait_for("REC. # 3"));
            terminal.type("\x03");
            ASSERT_TRUE(terminal.wait_for_shell(Jobs::gone));
            EXPECT_TRUE(terminal.is_restored());
            EXPECT_EQ(read_set("SITE"), (Bones{bone("A", "BOS"), bone("A", "SUS")}));
        }
    }
}

TEST_F(OnATerminal, ARequestToEndIsHonouredWhileTheTerminalReadsNothing) {
    PseudoTerminal terminal(entry, 26);
    ASSERT_TRUE(file_one(terminal));
    fill_the_line(terminal);
    terminal.signal(SIGTERM);
    EXPECT_EQ(terminal.wait_for_end_unread(), 143);
    EXPECT_EQ(read_set("SITE"), Bones{bone("A", "BOS")});
    EXPECT_TRUE(free_to_open());
    EXPECT_TRUE(terminal.wait_until([&] { return terminal.is_restored(); }));
}

TEST_F(OnATerminal, AStalledOneEndsWhenAskedAndIsAsFoundOnceItTakesOutputAgain) {
    struct Stall {
        std::string place;
        std::string request;  ///< Typed, unless a signal is given.
        int signal;
        int status;
    };
    const Stall stalls[] = {
        {"form", "\x03", 0, 130},      {"form", "", SIGHUP, 129},   {"form", "", SIGTERM, 143},
        {"listing", "", SIGTERM, 143}, {"listing", "\x03", 0, 130}, {"table", "", SIGHUP, 129},
        {"table", "\x03", 0, 130},     {"menu", "{Esc}", 0, 0},
    };
    write_options({{7, 1}});
    std::mt19937 random(13);
    const Bones bones = random_bones(random, 40);
    write_set("SITE", bones);
    ASSERT_TRUE(finished(run_executable("tabsort #nSITE $a", "")));
    const Folder start = read_folder();
    // For each place: the program, the keys that take it there, and what shows once it is there.
    const std::map<std::string, std::array<std::string, 3>> places = {
        {"form", {entry, "FA," + form("BOS") + ",", "REC. # 42"}},
        {"listing", {entry, "RS", "Faunal file in use:"}},
        {"table", {tabulate, "S", "Total"}},
        {"menu", {entry, "", menu}},
    };
    for (const Stall& stall : stalls) {
        SCOPED_TRACE(stall.place + " " + std::to_string(stall.status));
        restore_folder(start);
        const auto& [command, keys, shown] = places.at(stall.place);
        PseudoTerminal terminal(command);
        // Typed before the program has set the line, keys would be echoed on the shell's screen.
        ASSERT_TRUE(terminal.wait_for(first_screen(command)));
        terminal.type(keys);
        ASSERT_TRUE(terminal.wait_for(shown));
        terminal.line.stop_output();
        if (stall.place == "form") {
            // A key whose echo cannot go out: the program ends in the middle of a frame.
            terminal.type("S");
            ASSERT_TRUE(terminal.wait_until([&] { return terminal.line.unread_keys() == 0; }));
        }
        const auto asked = std::chrono::steady_clock::now();
        terminal.type(stall.request);
        terminal.signal(stall.signal);
        EXPECT_EQ(terminal.wait_for_end_unread(), stall.status);
        EXPECT_LT(std::chrono::steady_clock::now() - asked, 4 * platform::patience_at_the_end);
        Bones filed = bones;
        if (stall.place == "form") {
            filed.push_back(bone("A", "BOS"));
        }
        EXPECT_EQ(read_set("SITE"), filed);
        EXPECT_TRUE(free_to_open());

        terminal.line.resume_output();
        EXPECT_TRUE(terminal.wait_until(
            [&] { return terminal.is_restored() && terminal.text() == std::string(25, '\n'); }));
    }
}

/// A screen at which the terminal stops taking output for a while.
struct Stall {
    std::string name;
    bool flow_stopped;  ///< Else the line is left full and unread.
    std::string program;
    std::string to_place;  ///< Keys typed once the first screen shows.
    std::string first_text;
    std::string in_stall;  ///< Keys typed while the terminal takes nothing.
    std::string last_text;
};

void PrintTo(const Stall& stall, std::ostream* out) {
    *out << stall.name;
}

const std::string to_form = "FA," + form("BOS") + ",";
const Stall stalls[] = {
    {"Form", true, "entry -1SITE -2~", to_form, "REC. # 42", "SU", "Species________:   SU"},
    {"FormUnread", false, "entry -1SITE -2~", to_form, "REC. # 42", "SUS,HUM,L,", "L    Left"},
    {"Listing", true, "entry -1SITE -2~", "RS", "Faunal file in use:", "",
     "Press ESC to continue."},
    {"Table", true, "tabulate #nSITE $a", "S", "Total", "", "Press any key to continue."},
};

class Stalled : public OnATerminal, public testing::WithParamInterface<Stall> {};

TEST_P(Stalled, TheScreenIsWholeOnceTheTerminalTakesOutputAgain) {
    const Stall& stall = GetParam();
    write_options({{7, 1}});
    std::mt19937 random(19);
    write_set("SITE", random_bones(random, 40));
    ASSERT_TRUE(finished(run_executable("tabsort #nSITE $a", "")));
    PseudoTerminal terminal(shell_command(stall.program));
    ASSERT_TRUE(terminal.wait_for(first_screen(shell_command(stall.program))));
    terminal.type(stall.to_place);
    ASSERT_TRUE(terminal.wait_for(stall.first_text));
    if (stall.flow_stopped) {
        terminal.line.stop_output();
    } else {
        terminal.line.fill();
    }
    terminal.type(stall.in_stall);
    ASSERT_TRUE(terminal.wait_until([&] { return terminal.line.unread_keys() == 0; }));
    // Longer than the program waits for such a terminal at its end: this write must not give up
    // by itself.
    std::this_thread::sleep_for(2 * platform::patience_at_the_end);
    if (stall.flow_stopped) {
        terminal.line.resume_output();
    }
    ASSERT_TRUE(terminal.wait_for(stall.last_text));
    ASSERT_TRUE(terminal.wait_until_idle());
    const std::string resumed = terminal.picture();
    EXPECT_EQ(resumed, redrawn_picture(terminal)) << terminal.text();
}

INSTANTIATE_TEST_SUITE_P(Screens, Stalled, testing::ValuesIn(stalls),
                         [](const auto& stall) { return stall.param.name; });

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

TEST_F(OnATerminal, AReaderAndAWriterOfOneSetNeverMeet) {
    PseudoTerminal writer(entry);
    ASSERT_TRUE(file_one(writer));
    const std::string compact_into_tidy = "SITE,,,TIDY,";
    EXPECT_TRUE(
        failed_with(run_executable("compact", compact_into_tidy), "another program is writing it"));
    EXPECT_FALSE(exists("TIDY.F~~"));
    writer.type("{Esc}{Esc}");
    ASSERT_EQ(writer.wait_for_end(), 0);

    const auto listing = start_listing(5000);
    PseudoTerminal& reader = *listing;
    reader.type(" ");
    ASSERT_TRUE(reader.wait_until_idle());
    const Folder before = read_folder();
    EXPECT_TRUE(failed_with(run_executable("edit -1SITE -2~", "11,E{Down}BOS,"),
                            "another program is reading it"));
    EXPECT_EQ(read_folder(), before);
    EXPECT_EQ(run_executable("compact", compact_into_tidy).status, 0) << "readers share a set";
}

TEST_F(OnATerminal, AListingPausesOnAKeyAndStopsOnEscOrControlC) {
    const auto listing = start_listing(50000);
    PseudoTerminal& terminal = *listing;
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
        {"BT", "-1\r\n", "Code:   BT     = IMPROPERLY FORMED NUMBER"},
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

TEST_F(OnATerminal, ControlZInTheEditorStopsTheProgramWithIt) {
    ::setenv("KVRSED", "echo Your comment:; head -n 1 >", 1);
    PseudoTerminal terminal(shell);
    terminal.type(entry + ",");
    ASSERT_TRUE(terminal.wait_for(menu));
    terminal.type("FA," + form("BOS") + "{F4}");
    ASSERT_TRUE(terminal.wait_for("Your comment:"));
    terminal.type("\x1A");
    ASSERT_TRUE(wait_for_stop(terminal, 1));
    terminal.type("fg,Gnawed.,");
    ASSERT_TRUE(terminal.wait_for("F1 Dental Aging"));
    terminal.type("{Esc}{Esc}");
    ASSERT_TRUE(terminal.wait_until([&] {
        return !contains(terminal.text(), menu) &&
               terminal.row(terminal.cursor_row()).starts_with("prompt>");
    }));
    terminal.type("echo ended $?,");
    ASSERT_TRUE(terminal.wait_for("ended 0"));
    EXPECT_EQ(read_set("SITE"), Bones{bone("A", "BOS").noted("Gnawed.\n")});
}

}  // namespace
}  // namespace faunarc::test
