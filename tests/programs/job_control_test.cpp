#include <sys/stat.h>

#include <chrono>
#include <cstdlib>

#include "support/pseudo_terminal.h"
#include "support/sandbox.h"

namespace faunarc::test {
namespace {

constexpr int rounds = 20;

/// How a user starts a program from an interactive shell: from a script, or from a command string.
/// Either way the program runs under a shell of its own, which stops first at a Ctrl-Z.
struct Launcher {
    std::string name;
    std::string command;  ///< Followed by the round's number.
};

void PrintTo(const Launcher& launcher, std::ostream* out) {
    *out << launcher.name;
}

const Launcher launchers[] = {
    {"Script", "./run.sh "},
    {"CommandString", "sh -c \"$(cat run.sh)\" sh "},
};

class UnderJobControl : public Sandbox, public testing::WithParamInterface<Launcher> {
protected:
    /// Before the shell starts, which passes the setting on.
    static bool attach_silent_caliper() {
        ::setenv("KVRPORT", "1", 1);
        return ::mkfifo("COM1", 0600) == 0;
    }

    void write_script(const std::string& program) {
        // The shell outlives Ctrl-C to tell the status; a handler, unlike ignoring, is not
        // inherited.
        write_file("run.sh", "#!/bin/sh\ntrap : INT\n" + shell_command(program) +
                                 "\necho \"status $? round $1\"\n");
        ::chmod("run.sh", 0700);
    }

    void start(int round) {
        job_ = GetParam().command + std::to_string(round);
        terminal.type(job_ + ",");
    }

    /// Whether the shell is at its prompt below a line that says that the job is stopped.
    bool shell_has_the_stopped_job() const {
        const int row = terminal.cursor_row();
        return row > 1 && terminal.row(row).starts_with("prompt>") &&
               terminal.row(row - 1).starts_with("[1]+  Stopped") &&
               terminal.row(row - 1).ends_with(job_.substr(job_.rfind(' ')));
    }

    /// Ctrl-Z, then fg: the shell must come back, and then the program's screen, drawn anew.
    void suspend_and_resume(const std::string& shown) {
        terminal.type("\x1A");
        // The program's shell stops first, and under load the shell may write its note of the
        // stop on the program's screen just before the program leaves it: the note goes with the
        // screen. Its list of jobs then tells that the job stopped all the same.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        ASSERT_TRUE(terminal.wait_until([&] {
            return shell_has_the_stopped_job() || std::chrono::steady_clock::now() > deadline;
        }));
        if (!shell_has_the_stopped_job()) {
            ASSERT_FALSE(contains(terminal.text(), shown)) << terminal.text();
            terminal.type("jobs,");
        }
        ASSERT_TRUE(terminal.wait_until([&] { return shell_has_the_stopped_job(); }));
        terminal.type("fg,");
        ASSERT_TRUE(terminal.wait_until([&] {
            const std::string text = terminal.text();
            return contains(text, shown) && !contains(text, "prompt>") &&
                   !contains(text, "Stopped");
        })) << shown;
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
        ASSERT_TRUE(terminal.wait_for("status 130 round " + std::to_string(round)));
    }

    std::string job_;
    bool caliper_attached_ = attach_silent_caliper();
    PseudoTerminal terminal{"env PS1='prompt> ' bash --norc --noediting -i"};
};

TEST_P(UnderJobControl, EntrySuspendsAndResumesAtTheFormAndAtTheCaliper) {
    write_script("entry -1SITE -2~");
    Bones filed;
    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE(round);
        start(round);
        ASSERT_TRUE(terminal.wait_for("Return to Main Menu"));
        terminal.type("FA," + form("BOS") + ",");
        filed.push_back(bone("A", "BOS"));
        const std::string next_record = "REC. # " + std::to_string(filed.size() + 1);
        ASSERT_TRUE(terminal.wait_for(next_record));
        ASSERT_NO_FATAL_FAILURE(suspend_and_resume(next_record));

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
        start(round);
        ASSERT_TRUE(terminal.wait_for("Press the number of the desired function."));
        terminal.type("11,E");
        ASSERT_TRUE(terminal.wait_for("Enter the item to replace it."));
        ASSERT_NO_FATAL_FAILURE(suspend_and_resume("Enter the item to replace it."));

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

INSTANTIATE_TEST_SUITE_P(Shells, UnderJobControl, testing::ValuesIn(launchers),
                         [](const auto& started) { return started.param.name; });

}  // namespace
}  // namespace faunarc::test
