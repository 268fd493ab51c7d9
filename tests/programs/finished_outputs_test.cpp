#include <csignal>

#include "programs/jobs.h"
#include "support/pseudo_terminal.h"

// A run whose output is whole but whose last screen still waits for a key has done its work: an
// end at that screen, whatever ends it, keeps the output.

namespace faunarc::test {
namespace {

/// A program's last screen that only waits for a key.
struct LastScreen {
    std::string name;
    std::string command;
    std::string to_screen;  ///< The keys that lead to it.
    std::string shown;      ///< A text that it shows.
    std::string last_key;   ///< The key that leaves it, and whatever the program asks after.
    std::vector<std::string> outputs;

    /// Whether the output is made before the screen. Where it is not, the screen still asks
    /// something, and an end there leaves the old output as it was.
    bool made_before = true;
};

void PrintTo(const LastScreen& screen, std::ostream* out) {
    *out << screen.name;
}

const LastScreen last_screens[] = {
    {"Listing", "entry -1SITE -2~", "RFraw,", "Press ESC to continue.", "{Esc}{Esc}", {"RAW."}},
    {"IndexedListing",
     "entry -1SITE -2~ -3ALT",
     "IFlisting,ix,",
     "Press ESC to continue.",
     "{Esc}{Esc}",
     {"LISTING."}},
    {"Totals",
     "entry -1SITE -2~ -3ALT",
     "TFtotals,ix,",
     "Press ESC to continue.",
     "{Esc}{Esc}",
     {"TOTALS."}},
    {"Text", "tabulate #nSITE $a", "FSout,", "Press any key to continue.", " ", {"OUT."}},
    {"Worksheet", "tabulate #nSITE $a", "FLout,", "Press any key to continue.", " ", {"OUT."}},
    {"Dif", "tabulate #nSITE", "FDout,", "Press any key to continue.", " ", {"OUT."}},
    // The key here confirms the sort keys, or goes back to the seventh: the sort comes after it.
    {"IndexConfirmation",
     "index -1SITE -2~",
     "ix,1234567",
     "Press any key to continue.",
     " ",
     {"IX."},
     false},
};

/// How a run at a terminal is ended; the empty one ends the keys on a pipe instead.
struct End {
    std::string name;
    int status;
    std::function<void(PseudoTerminal&)> end;
};

const End endings[] = {
    {"Ctrl-C", 130, [](PseudoTerminal& terminal) { terminal.type("\x03"); }},
    {"SIGTERM", 143, [](PseudoTerminal& terminal) { terminal.signal(SIGTERM); }},
    {"hang-up", 129, [](PseudoTerminal& terminal) { terminal.line.hang_up(); }},
    {"ended input", 3, nullptr},
};

class FinishedOutputs : public Sandbox, public testing::WithParamInterface<LastScreen> {
protected:
    FinishedOutputs() {
        write_job_folder(screen.command);
        start = read_folder();
    }

    /// The files of the outputs' names, drafts included.
    Folder outputs() const {
        Folder files;
        for (const auto& [name, bytes] : read_folder()) {
            for (const std::string& output : screen.outputs) {
                if (name.starts_with(output)) {
                    files.emplace(name, bytes);
                }
            }
        }
        return files;
    }

    const LastScreen& screen = GetParam();
    Folder start;
};

TEST_P(FinishedOutputs, AnEndAtTheLastScreenKeepsThem) {
    ASSERT_TRUE(finished(run_executable(screen.command, screen.to_screen + screen.last_key)));
    const Folder whole = outputs();
    restore_folder(start);
    const Folder expected = screen.made_before ? whole : outputs();
    ASSERT_NE(whole, outputs()) << "the run must write an output";

    for (const End& ending : endings) {
        SCOPED_TRACE(ending.name);
        restore_folder(start);
        if (ending.end) {
            PseudoTerminal terminal(shell_command(screen.command));
            ASSERT_TRUE(terminal.wait_until_idle());
            terminal.type(screen.to_screen);
            ASSERT_TRUE(terminal.wait_for(screen.shown));
            ASSERT_TRUE(terminal.wait_until_idle());
            ending.end(terminal);
            EXPECT_EQ(terminal.wait_for_end(), ending.status);
        } else {
            EXPECT_EQ(run_executable(screen.command, screen.to_screen).status, ending.status);
        }
        EXPECT_EQ(outputs(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, FinishedOutputs, testing::ValuesIn(last_screens),
                         [](const auto& screen) { return screen.param.name; });

}  // namespace
}  // namespace faunarc::test
