#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>

#include "support/pseudo_terminal.h"
#include "support/sandbox.h"

namespace faunarc::test {
namespace {

/// The far end of the caliper's port: a serial line, or a pipe that a simulation writes into.
class CaliperEnd {
public:
    explicit CaliperEnd(bool serial_line) {
        if (serial_line) {
            line_.emplace();
            std::filesystem::create_symlink(line_->device(), "COM2");
            // Raw already, as an adapter may be left: what the caliper sends before the program
            // first opens the port then waits there unchanged, and nothing echoes it.
            const int port = ::open(line_->device().c_str(), O_RDWR | O_NOCTTY);
            termios settings{};
            ::tcgetattr(port, &settings);
            ::cfmakeraw(&settings);
            ::tcsetattr(port, TCSANOW, &settings);
            ::close(port);
            line_->take_settings_as_found();
        } else {
            EXPECT_EQ(::mkfifo("COM2", 0600), 0);
            pipe_ = ::open("COM2", O_RDWR | O_NONBLOCK | O_CLOEXEC);
        }
    }
    CaliperEnd(const CaliperEnd&) = delete;
    CaliperEnd& operator=(const CaliperEnd&) = delete;

    ~CaliperEnd() {
        if (pipe_ >= 0) {
            ::close(pipe_);
        }
    }

    void send(const std::string& bytes) const {
        if (line_) {
            line_->send(bytes);
        } else {
            EXPECT_EQ(::write(pipe_, bytes.data(), bytes.size()), std::ssize(bytes));
        }
    }

    /// Sends what the program is not reading yet, and returns once it waits at the program's end.
    void queue(const std::string& bytes) const {
        const int waiting = line_ ? line_->unread_keys() : 0;
        send(bytes);
        if (!line_) {
            return;
        }
        for (int polls = 0; polls < 10000 && line_->unread_keys() < waiting + std::ssize(bytes);
             ++polls) {
            ::poll(nullptr, 0, 1);
        }
        EXPECT_EQ(line_->unread_keys(), waiting + std::ssize(bytes));
    }

    /// Nothing was sent to the device, and a serial line has the settings that it was found with.
    testing::AssertionResult is_left_alone() const {
        if (!line_) {
            return testing::AssertionSuccess();
        }
        if (const std::string echoed = line_->receive(); !echoed.empty()) {
            return testing::AssertionFailure() << "sent to the caliper: " << echoed;
        }
        return line_->is_as_found() ? testing::AssertionSuccess()
                                    : testing::AssertionFailure() << "settings not restored";
    }

private:
    std::optional<Line> line_;
    int pipe_ = -1;
};

/// One press of Home: what the caliper sent before it, what it sends once it is awaited (each
/// piece after the one before has been echoed), and what the list then shows.
struct Reading {
    std::string code;
    std::string before;
    std::vector<std::string> pieces;
    std::string listed;
};

class TheCaliper : public Sandbox, public testing::WithParamInterface<bool> {
protected:
    TheCaliper() { ::setenv("KVRPORT", "2", 1); }

    /// Takes each reading in turn at the measurement form of the entry under way.
    void take(PseudoTerminal& terminal, std::span<const Reading> readings) const {
        for (const Reading& reading : readings) {
            SCOPED_TRACE(reading.code);
            if (!reading.before.empty()) {
                caliper.queue(reading.before);
            }
            terminal.type(reading.code + "{Home}");
            ASSERT_TRUE(terminal.wait_until([&, typed = "Code:   " + reading.code] {
                return contains(terminal.row(25), typed) && contains(terminal.row(25), "Awaiting");
            }));
            std::string echoed;
            for (const std::string& piece : reading.pieces) {
                caliper.send(piece);
                std::ranges::remove_copy_if(piece, std::back_inserter(echoed),
                                            [](char byte) { return byte == '\r' || byte == '\n'; });
                if (&piece != &reading.pieces.back()) {
                    ASSERT_TRUE(terminal.wait_until(
                        [&] { return terminal.row(25).substr(38).starts_with(echoed); }));
                }
            }
            ASSERT_TRUE(terminal.wait_for(reading.listed));
        }
    }

    const CaliperEnd caliper{GetParam()};
};

// Only what the caliper sends once it is awaited is the reading: whatever it sent before, and the
// end of the line before, is no part of it.
TEST_P(TheCaliper, FilesTheReadingSentForThisPressOfHome) {
    const Reading humerus[] = {
        {"GL", "9.5\r\n", {"12.5\r"}, "GL   =12.5"},
        {"BD", "", {"\r7\r"}, "BD   =7"},
        {"BT", "", {"\n8\n"}, "BT   =8"},
        {"SD", "", {"\r\n3.25\r\n"}, "SD   =3.25"},
        {"DD", "45", {"6\r"}, "DD   =6"},
        {"BP", "1\r\n2\r\n3\r\n", {"4\r\n5\r\n"}, "BP   =4"},
    };
    const Reading femur[] = {
        {"GL", "\r\n", {"1", "2.", "5\r"}, "GL   =12.5"},
        {"BP", "77", {"\r\n", "3\r"}, "BP   =3"},
    };
    PseudoTerminal terminal(shell_command("entry -1SITE -2~"));
    ASSERT_TRUE(terminal.wait_for("Return to Main Menu"));
    terminal.type("FA," + form("BOS HUM") + "{F3}");
    ASSERT_NO_FATAL_FAILURE(take(terminal, humerus));
    terminal.type("{Esc}," + form("BOS FEM") + "{F3}");
    ASSERT_NO_FATAL_FAILURE(take(terminal, femur));
    terminal.type("{Esc}{Esc}{Esc}{Esc}");
    EXPECT_EQ(terminal.wait_for_end(), 0);
    EXPECT_EQ(
        read_set("SITE"),
        (Bones{
            bone("A", "BOS HUM").measured({{0, 12.5}, {1, 7}, {2, 8}, {3, 3.25}, {4, 6}, {5, 4}}),
            bone("A", "BOS FEM").measured({{1, 12.5}, {0, 3}})}));
    EXPECT_TRUE(caliper.is_left_alone());
}

INSTANTIATE_TEST_SUITE_P(Ports, TheCaliper, testing::Bool(), [](const auto& port) {
    return port.param ? std::string("SerialLine") : std::string("Pipe");
});

}  // namespace
}  // namespace faunarc::test
