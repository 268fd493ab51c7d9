#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "programs/jobs.h"
#include "support/pseudo_terminal.h"
#include "support/sandbox.h"

namespace faunarc::test {
namespace {

constexpr int rounds = 20;

/// How a user starts a program from an interactive shell: from a script, or from a command string.
/// Either way the program runs under a shell of its own, which stops first at a Ctrl-Z.
struct Launcher {
    std::string name;
    std::string command;       ///< Followed by the round's number.
    std::string line_setting;  ///< For stty, if the line is not to be left as it is.
    /// Whether the interactive shell is one started from another, which leads the session.
    bool inner_shell = false;
};

void PrintTo(const Launcher& launcher, std::ostream* out) {
    *out << launcher.name;
}

const Launcher launchers[] = {
    {"Script", "./run.sh "},
    {"CommandString", "sh -c \"$(cat run.sh)\" sh "},
    // Where a program that writes in the background is stopped for it.
    {"ScriptOnALineThatStopsBackgroundWriters", "./run.sh ", "tostop"},
};

/// Started by the interactive shell itself, the program is a job of its own.
const Launcher direct_launchers[] = {
    {"Directly", ""},
    {"DirectlyOnALineThatStopsBackgroundWriters", "", "tostop"},
};

/// From a shell that a user started in another, as by typing `bash` at its prompt.
const Launcher inner_shell_launchers[] = {
    {"ScriptInAShellStartedInAnother", "./run.sh ", "", true},
    {"DirectlyInAShellStartedInAnother", "", "", true},
};

/// A program at the first question that it asks.
struct Question {
    std::string command;
    std::string keys;   ///< That lead to it.
    std::string shown;  ///< A text that shows it.
};

/// Every program, in a folder that write_job_folder makes for tabulate's measurements.
std::vector<Question> first_questions() {
    return {
        {"edit -1SITE -2~", "", "Press the number of the desired function."},
        {"index -1SITE -2~", "", "Please enter the name of your index file."},
        {"tabsort #nSITE #cALT", "", "Indicate the sort key"},
        {"tabulate #nSITE $m", "", "Press the key for the desired output device."},
        {"subselect -1SITE", "", "single-character subfile designator"},
        {"tabselect #nSITE #1", "", "ranges may be listed"},
        {"recode -1SITE", "", "Create a code conversion criterion file"},
        {"recontext", "", "Create a context conversion criterion file"},
        {"compact", "", "Please enter the name of your data file."},
        {"combine", "", "Enter the name of your output data file."},
        // Last, since the entries that it files put tabulate's index out of step. It files one
        // first, which the end must commit; the form then asks for the next.
        {"entry -1SITE -2~", "FA," + form("BOS") + ",", "REC. #"},
    };
}

/// A request to end a stopped job: typed at the shell, or else this signal and then a continue
/// sent to the program alone, from outside.
struct EndRequest {
    std::string typed;
    int signal = 0;

    std::string name() const { return signal == 0 ? typed : "a signal " + std::to_string(signal); }
};

// The number of a job grows while the shell has yet to tell of an earlier end: %% is the current
// job.
const EndRequest end_requests[] = {{"kill %%"}, {"kill -HUP %%"}, {"", SIGTERM}};

class UnderJobControl : public Sandbox, public testing::WithParamInterface<Launcher> {
protected:
    void SetUp() override {
        if (GetParam().inner_shell) {
            ASSERT_TRUE(terminal.start_inner_shell("bash --norc --noediting -i"));
        }
        if (const std::string& setting = GetParam().line_setting; !setting.empty()) {
            terminal.type("stty " + setting + " && echo set $((6 * 7)),");
            ASSERT_TRUE(terminal.wait_for("set 42"));
            terminal.line.take_settings_as_found();
        }
    }

    /// Before the shell starts, which passes the settings on: a caliper that never sends, and an
    /// editor that takes one line.
    static bool prepare_devices() {
        ::setenv("KVRPORT", "1", 1);
        ::setenv("KVRSED", "echo Your comment:; head -n 1 >", 1);
        return ::mkfifo("COM1", 0600) == 0;
    }

    void write_script(const std::string& program, const std::string& traps = "trap : INT") {
        // The shell outlives Ctrl-C to tell the status; a handler, unlike ignoring, is not
        // inherited.
        write_file("run.sh", "#!/bin/sh\n" + traps + "\n" + shell_command(program) +
                                 "\necho \"status $? round $1\"\n");
        ::chmod("run.sh", 0700);
        program_ = program.substr(0, program.find(' '));
        command_ = program;
    }

    bool started_directly() const { return GetParam().command.empty(); }

    /// Once the program runs in the foreground, since the screen may still show the text that it
    /// waits for from the round before.
    void start(int round) {
        round_ = round;
        terminal.type((started_directly() ? shell_command(command_)
                                          : GetParam().command + std::to_string(round)) +
                      ",");
        ASSERT_TRUE(terminal.wait_until(
            [&] { return terminal.job(program_) && !terminal.shell_in_foreground(); }));
    }

    /// Ctrl-Z: the job stops and the shell takes the terminal back, as it was before the program
    /// started. The shell's note of the stop may not show: the program's shell stops first, and
    /// the shell may write the note on the program's screen just before the program leaves it.
    void suspend() {
        terminal.type("\x1A");
        ASSERT_TRUE(terminal.wait_for_shell(Jobs::stopped));
        EXPECT_TRUE(terminal.is_restored());
    }

    /// When fg comes: once the whole job has stopped, or as soon as the shell has the terminal,
    /// while the program may still be on its way to stopping.
    enum class Fg { once_stopped, at_once };

    /// Ctrl-Z, then fg: the shell must come back, and then the program's screen, drawn anew.
    void suspend_and_resume(const std::string& shown, Fg fg = Fg::once_stopped) {
        if (fg == Fg::once_stopped) {
            ASSERT_NO_FATAL_FAILURE(suspend());
        } else {
            terminal.type("\x1A");
            ASSERT_TRUE(terminal.wait_until(
                [&] { return terminal.shell_in_foreground() && terminal.line.is_as_found(); }));
        }
        terminal.type("fg,");
        ASSERT_TRUE(terminal.wait_until([&] {
            const std::string text = terminal.text();
            return contains(text, shown) && !contains(text, "prompt>") &&
                   !contains(text, "Stopped");
        })) << shown;
    }

    /// Ends the stopped job, and sees the terminal left as it was before the program started.
    void end(const EndRequest& request) {
        if (request.signal == 0) {
            terminal.type(request.typed + ",");
            ASSERT_TRUE(terminal.wait_for_shell(Jobs::gone));
        } else {
            const pid_t pid = terminal.job(program_)->pid;
            ::kill(pid, request.signal);
            ::kill(pid, SIGCONT);
            ASSERT_TRUE(terminal.wait_until([&] { return !terminal.job(program_); }));
            ASSERT_TRUE(terminal.take_all_sent());
        }
        EXPECT_TRUE(terminal.is_restored());
        if (request.signal != 0) {
            // Its shell is still stopped, and tells the status once it is continued.
            terminal.type("fg,");
            ASSERT_TRUE(terminal.wait_for("status " + std::to_string(128 + request.signal) +
                                          " round " + std::to_string(round_)));
        }
    }

    void await_caliper() {
        terminal.type("{F3}");
        ASSERT_TRUE(terminal.wait_for("Measurement Code:"));
        terminal.type("GL{Home}");
        ASSERT_TRUE(terminal.wait_until([&] { return contains(terminal.row(25), "Awaiting"); }));
    }

    /// Esc breaks the wait for the caliper, which shows that keys are taken again.
    void break_caliper() {
        terminal.type("{Esc}");
        ASSERT_TRUE(terminal.wait_until([&] { return !contains(terminal.row(25), "Awaiting"); }));
    }

    void interrupt(int round) {
        terminal.type("\x03");
        if (!started_directly()) {
            ASSERT_TRUE(terminal.wait_for("status 130 round " + std::to_string(round)));
        }
    }

    /// Starts edit at its first question, and stops the program's shell alone, so that the shell
    /// takes the terminal back while the program waits for a key and knows nothing of it.
    void stop_only_its_shell() {
        write_script("edit -1SITE -2~");
        write_set("SITE", Bones{bone("A", "BOS")});
        ASSERT_NO_FATAL_FAILURE(start(1));
        ASSERT_TRUE(terminal.wait_for("Press the number of the desired function."));
        ASSERT_TRUE(terminal.wait_until_idle());
        drawn_ = terminal.picture();
        program_pid_ = terminal.job(program_)->pid;
        for (const Process& process : terminal.jobs()) {
            if (process.pid != program_pid_) {
                ::kill(process.pid, SIGSTOP);
            }
        }
        ASSERT_TRUE(terminal.wait_until([&] { return terminal.shell_in_foreground(); }));
    }

    std::string program_;
    std::string command_;
    int round_ = 0;
    std::string drawn_;  ///< The program's screen, as stop_only_its_shell found it.
    pid_t program_pid_ = 0;
    bool devices_prepared_ = prepare_devices();
    PseudoTerminal terminal{"env PS1='prompt> ' bash --norc --noediting -i"};
};

TEST_P(UnderJobControl, EntrySuspendsAndResumesAtTheFormAndAtTheCaliper) {
    write_script("entry -1SITE -2~");
    Bones filed;
    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(start(round));
        ASSERT_TRUE(terminal.wait_for("Return to Main Menu"));
        terminal.type("FA," + form("BOS") + ",");
        filed.push_back(bone("A", "BOS"));
        const std::string next_record = "REC. # " + std::to_string(filed.size() + 1);
        ASSERT_TRUE(terminal.wait_for(next_record));
        ASSERT_NO_FATAL_FAILURE(suspend_and_resume(next_record, Fg::at_once));

        terminal.type(form("SUS") + ",");
        filed.push_back(bone("A", "SUS"));
        ASSERT_TRUE(terminal.wait_for("REC. # " + std::to_string(filed.size() + 1)));
        terminal.type(form("BOS HUM"));
        ASSERT_NO_FATAL_FAILURE(await_caliper());
        ASSERT_NO_FATAL_FAILURE(suspend_and_resume("Awaiting caliper"));
        ASSERT_NO_FATAL_FAILURE(break_caliper());
        ASSERT_NO_FATAL_FAILURE(interrupt(round));
        ASSERT_EQ(read_set("SITE"), filed);
    }
    EXPECT_EQ(run_executable("entry -1SITE -2~", "{Esc}").status, 0);
}

TEST_P(UnderJobControl, EditSuspendsAndResumesAtTheFormAndAtTheCaliper) {
    write_set("SITE", Bones{bone("A", "BOS HUM")});
    write_script("edit -1SITE -2~");
    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(start(round));
        ASSERT_TRUE(terminal.wait_for("Press the number of the desired function."));
        terminal.type("11,E");
        ASSERT_TRUE(terminal.wait_for("Enter the item to replace it."));
        ASSERT_NO_FATAL_FAILURE(suspend_and_resume("Enter the item to replace it.", Fg::at_once));

        terminal.type(repeat("{Down}", 9) + std::to_string(round) + ",");
        ASSERT_NO_FATAL_FAILURE(await_caliper());
        ASSERT_NO_FATAL_FAILURE(suspend_and_resume("Awaiting caliper"));
        ASSERT_NO_FATAL_FAILURE(break_caliper());
        terminal.type("{Esc},");
        ASSERT_TRUE(terminal.wait_for("ENTRY RECORDED"));
        ASSERT_NO_FATAL_FAILURE(interrupt(round));
        ASSERT_EQ(read_set("SITE"), Bones{bone("A", "BOS HUM", round)});
    }
    EXPECT_EQ(run_executable("edit -1SITE -2~", "{Esc}").status, 0);
}

TEST_P(UnderJobControl, EveryProgramLeavesTheTerminalAsItFoundItAtEveryStopAndEnd) {
    write_job_folder("tabulate #nSITE $m");
    Bones site = read_set("SITE").value();
    int round = 0;
    for (const Question& question : first_questions()) {
        write_script(question.command);
        for (const EndRequest& request : end_requests) {
            SCOPED_TRACE(question.command + ", ended by " + request.name());
            ASSERT_NO_FATAL_FAILURE(start(++round));
            terminal.type(question.keys);
            const bool files = !question.keys.empty();
            if (files) {
                site.push_back(bone("A", "BOS"));
            }
            const std::string shown =
                files ? "REC. # " + std::to_string(site.size() + 1) : question.shown;
            ASSERT_TRUE(terminal.wait_for(shown));
            ASSERT_NO_FATAL_FAILURE(suspend_and_resume(shown));
            ASSERT_NO_FATAL_FAILURE(suspend());
            ASSERT_NO_FATAL_FAILURE(end(request));
            EXPECT_EQ(read_set("SITE"), site) << "a stopped run is committed when it ends";
        }
    }
}

TEST_P(UnderJobControl, AListingLeavesTheTerminalAsItFoundItAtEveryStopAndEnd) {
    // In a listing the program draws all the time, so the shell takes the terminal back in the
    // middle of a frame.
    write_options({{7, 1}});
    write_set("SITE", Bones(50000, bone("A", "BOS")));
    write_script("entry -1SITE -2~");
    int round = 0;
    for (const EndRequest& request : end_requests) {
        SCOPED_TRACE("ended by " + request.name());
        ASSERT_NO_FATAL_FAILURE(start(++round));
        ASSERT_TRUE(terminal.wait_for("Return to Main Menu"));
        terminal.type("RS");
        ASSERT_TRUE(terminal.wait_for("> 1   BOS,"));
        ASSERT_NO_FATAL_FAILURE(suspend_and_resume("   BOS,"));
        ASSERT_NO_FATAL_FAILURE(suspend());
        ASSERT_NO_FATAL_FAILURE(end(request));
    }
}

TEST_P(UnderJobControl, WhereTheCallerIgnoresControlZTheProgramRunsOn) {
    write_script("entry -1SITE -2~", "trap : INT; trap '' TSTP");
    ASSERT_NO_FATAL_FAILURE(start(1));
    ASSERT_TRUE(terminal.wait_for("Return to Main Menu"));
    terminal.type("FA," + form("BOS") + ",");
    ASSERT_TRUE(terminal.wait_for("REC. # 2"));
    terminal.type("\x1A" + form("SUS") + "{F4}");
    ASSERT_TRUE(terminal.wait_for("Your comment:"));
    // The editor too runs on.
    terminal.type("\x1A" + std::string("Gnawed.,"));
    ASSERT_TRUE(terminal.wait_for("F1 Dental Aging"));
    terminal.type("{Esc}{Esc}");
    ASSERT_TRUE(terminal.wait_for("status 0 round 1"));
    ASSERT_TRUE(terminal.wait_for_shell(Jobs::gone));
    EXPECT_TRUE(terminal.is_restored());
    EXPECT_EQ(read_set("SITE"), (Bones{bone("A", "BOS"), bone("A", "SUS").noted("Gnawed.\n")}));
}

TEST_P(UnderJobControl, AnEndRequestThatComesWithAStopEndsTheRun) {
    write_script("entry -1SITE -2~");
    Bones filed;
    constexpr int rounds_of_each = 5;
    for (int round = 1; round <= 2 * rounds_of_each; ++round) {
        const bool end_first = round <= rounds_of_each;
        SCOPED_TRACE(end_first ? "SIGTERM, then SIGTSTP" : "SIGTSTP, then SIGTERM");
        ASSERT_NO_FATAL_FAILURE(start(round));
        ASSERT_TRUE(terminal.wait_for("Return to Main Menu"));
        terminal.type("FA," + form("BOS") + ",");
        filed.push_back(bone("A", "BOS"));
        ASSERT_TRUE(terminal.wait_for("REC. # " + std::to_string(filed.size() + 1)));
        const pid_t program = terminal.job(program_)->pid;
        ::kill(program, end_first ? SIGTERM : SIGTSTP);
        ::kill(program, end_first ? SIGTSTP : SIGTERM);
        // A stop that comes first may win: then the end comes with the continue.
        ASSERT_TRUE(terminal.wait_until([&] {
            const auto job = terminal.job(program_);
            return !job || job->state == 'T';
        }));
        if (terminal.job(program_)) {
            EXPECT_FALSE(end_first) << "stopped with a request to end";
            ::kill(program, SIGCONT);
        }
        ASSERT_TRUE(terminal.wait_for("status 143 round " + std::to_string(round)));
        ASSERT_TRUE(terminal.wait_for_shell(Jobs::gone));
        EXPECT_TRUE(terminal.is_restored());
        ASSERT_EQ(read_set("SITE"), filed);
    }
}

/// Stopped and continued from outside, as by `kill -STOP` and `kill -CONT` from another shell.
class FromOutside : public UnderJobControl {
protected:
    /// Stopped in the foreground, the job is taken for stopped by the shell, which takes the
    /// terminal back, and continued it runs on in the background: the program must leave its
    /// screen to the shell then, as at a stop of its own. Stopped and continued there once more,
    /// it must draw nothing and leave the line as the shell has it. What the shell wrote on the
    /// program's screen while the job was stopped goes with that screen.
    void stop_and_continue_from_outside() {
        const pid_t program = terminal.job(program_)->pid;
        const pid_t job = PseudoTerminal::group_of(program);
        const auto continue_job = [&] { ::kill(-job, SIGCONT); };
        ::kill(-job, SIGSTOP);
        ASSERT_TRUE(terminal.wait_for_shell(Jobs::stopped));
        ASSERT_TRUE(terminal.continue_job(program, continue_job));
        ASSERT_TRUE(terminal.take_all_sent());
        EXPECT_TRUE(terminal.is_restored()) << "continued in the background";

        terminal.type("echo shell $((6 * 7)),");
        ASSERT_TRUE(terminal.wait_until([&] {
            const int row = terminal.cursor_row();
            return terminal.row(row - 1) == "shell 42" && terminal.row(row) == "prompt>";
        }));
        const std::string shell_screen = terminal.text();
        ::kill(-job, SIGSTOP);
        ASSERT_TRUE(terminal.wait_for_shell(Jobs::stopped));
        ASSERT_TRUE(terminal.continue_job(program, continue_job));
        ASSERT_TRUE(terminal.take_all_sent());
        EXPECT_TRUE(terminal.is_restored()) << "stopped and continued in the background";
        EXPECT_EQ(terminal.text(), shell_screen) << "stopped and continued in the background";
    }
};

TEST_P(FromOutside, EveryProgramLeavesTheShellItsScreenAndDrawsItWholeAtFg) {
    write_job_folder("tabulate #nSITE $m");
    Bones site = read_set("SITE").value();
    int round = 0;
    for (const Question& question : first_questions()) {
        SCOPED_TRACE(question.command);
        write_script(question.command);
        ASSERT_NO_FATAL_FAILURE(start(++round));
        terminal.type(question.keys);
        const bool files = !question.keys.empty();
        if (files) {
            site.push_back(bone("A", "BOS"));
        }
        ASSERT_TRUE(terminal.wait_for(files ? "REC. # " + std::to_string(site.size() + 1)
                                            : question.shown));
        ASSERT_TRUE(terminal.wait_until_idle());
        const std::string drawn = terminal.picture();
        ASSERT_NO_FATAL_FAILURE(stop_and_continue_from_outside());

        // The screen that fg brings back is empty: the program must draw every cell again.
        terminal.type("fg,");
        EXPECT_TRUE(terminal.wait_until([&] { return terminal.picture() == drawn; }))
            << "at fg, in place of\n"
            << drawn;
        ASSERT_NO_FATAL_FAILURE(interrupt(round));
        ASSERT_TRUE(terminal.wait_for_shell(Jobs::gone));
        EXPECT_TRUE(terminal.is_restored());
        EXPECT_EQ(read_set("SITE"), site);
    }
}

TEST_P(FromOutside, AListingLeavesTheShellItsScreenAndGoesOnAtFg) {
    // In a listing the program draws all the time: it must not go on doing so in the background.
    write_options({{7, 1}});
    write_set("SITE", Bones(50000, bone("A", "BOS")));
    write_script("entry -1SITE -2~");
    ASSERT_NO_FATAL_FAILURE(start(1));
    ASSERT_TRUE(terminal.wait_for("Return to Main Menu"));
    terminal.type("RS");
    ASSERT_TRUE(terminal.wait_for("> 1   BOS,"));
    ASSERT_NO_FATAL_FAILURE(stop_and_continue_from_outside());

    terminal.type("fg,");
    ASSERT_TRUE(terminal.wait_until([&] {
        const std::string text = terminal.text();
        return contains(text, "   BOS,") && !contains(text, "prompt>");
    }));
    ASSERT_NO_FATAL_FAILURE(interrupt(1));
    ASSERT_TRUE(terminal.wait_for_shell(Jobs::gone));
    EXPECT_TRUE(terminal.is_restored());
}

TEST_P(UnderJobControl, WhereOnlyItsShellIsStoppedAKeyForAnotherJobNeverStopsIt) {
    // A key for a job that does not read it, here a sleep, is there for the program to read: that
    // read would stop it with its screen up. Read in vain, it shows the program that it is in the
    // background, where it leaves its screen once the shell has the terminal.
    ASSERT_NO_FATAL_FAILURE(stop_only_its_shell());
    terminal.type("sleep 1000,");
    ASSERT_TRUE(terminal.wait_until([&] {
        const auto sleep = terminal.job("sleep");
        return sleep && terminal.line.foreground() == PseudoTerminal::group_of(sleep->pid);
    }));
    terminal.type("x,");
    ASSERT_TRUE(terminal.wait_until([&] {
        return PseudoTerminal::waits_a_while(program_pid_) || terminal.job(program_)->state == 'T';
    }));
    EXPECT_NE(terminal.job(program_)->state, 'T');

    terminal.type("\x03");
    ASSERT_TRUE(terminal.wait_until([&] { return terminal.shell_in_foreground(); }));
    EXPECT_TRUE(terminal.wait_until([&] { return terminal.is_restored(); }));
    terminal.type("fg,");
    EXPECT_TRUE(terminal.wait_until([&] { return terminal.picture() == drawn_; }));
    ASSERT_NO_FATAL_FAILURE(interrupt(1));
    ASSERT_TRUE(terminal.wait_for_shell(Jobs::gone));
    EXPECT_TRUE(terminal.is_restored());
}

TEST_P(UnderJobControl, AKeyReadInVainJustBeforeFgGivesTheTerminalBackLeavesItRunning) {
    // The fg typed at the shell is there for the program to read, in vain. On a busy machine the
    // program may get the processor back only once that fg has given its job the terminal again:
    // the failed read must not then be taken for the end of the keys.
    ASSERT_NO_FATAL_FAILURE(stop_only_its_shell());
    const pid_t job = PseudoTerminal::group_of(program_pid_);
    ASSERT_TRUE(
        terminal.wait_until([&] { return terminal.row(terminal.cursor_row()) == "prompt>"; }));
    // Held, the shell leaves the line that it will read to the program's read first.
    terminal.freeze();
    ASSERT_TRUE(PseudoTerminal::hold_after_failed_read(
        program_pid_, EIO, [&] { terminal.type("fg,"); },
        [&] {
            terminal.thaw();
            ASSERT_TRUE(terminal.wait_until([&] { return terminal.line.foreground() == job; }));
        }));

    // Taken for the end of the keys, the failed read would end the program, and its shell would
    // tell the status.
    ASSERT_TRUE(terminal.wait_until(
        [&] { return terminal.picture() == drawn_ || contains(terminal.text(), "status "); }));
    ASSERT_FALSE(contains(terminal.text(), "status ")) << terminal.text();
    EXPECT_EQ(terminal.picture(), drawn_);
    terminal.type("1");
    EXPECT_TRUE(terminal.wait_for("Enter the record number"));
    ASSERT_NO_FATAL_FAILURE(interrupt(1));
    ASSERT_TRUE(terminal.wait_for_shell(Jobs::gone));
    EXPECT_TRUE(terminal.is_restored());
}

INSTANTIATE_TEST_SUITE_P(Shells, UnderJobControl, testing::ValuesIn(launchers),
                         [](const auto& started) { return started.param.name; });

INSTANTIATE_TEST_SUITE_P(Shells, FromOutside,
                         testing::Values(launchers[0], launchers[1], launchers[2],
                                         direct_launchers[0], direct_launchers[1],
                                         inner_shell_launchers[0], inner_shell_launchers[1]),
                         [](const auto& started) { return started.param.name; });

}  // namespace
}  // namespace faunarc::test
