#include "platform/tty.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/pseudo_terminal.h"

namespace faunarc::platform {
namespace {

// A slow link takes a write in part; the rest must follow, or the screen is left half drawn.
TEST(Tty, AWriteFarLargerThanTheLineHoldsArrivesWhole) {
    const test::Line line;
    std::string frames;
    for (int number = 0; frames.size() < 200'000; ++number) {
        frames += "\x1b[1;1Hframe " + std::to_string(number);
    }
    const pid_t writer = ::fork();
    if (writer == 0) {
        ::dup2(::open("/dev/null", O_RDONLY), STDIN_FILENO);
        ::dup2(::open(line.device().c_str(), O_WRONLY | O_NOCTTY), STDOUT_FILENO);
        write_to_tty(frames);
        ::_exit(0);
    }
    std::string arrived;
    int status = -1;
    for (bool ended = false; !ended;) {
        ended = ::waitpid(writer, &status, WNOHANG) == writer;
        for (std::string piece = line.receive(); !piece.empty(); piece = line.receive()) {
            arrived += piece;
        }
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(arrived.size(), frames.size());
    EXPECT_TRUE(arrived == frames);
}

}  // namespace
}  // namespace faunarc::platform
