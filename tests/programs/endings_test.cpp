#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "support/sandbox.h"

namespace faunarc::test {
namespace {

class Endings : public Sandbox {};

bool catches(pid_t program, int signal) {
    std::ifstream status("/proc/" + std::to_string(program) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("SigCgt:")) {
            return ((std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1) != 0;
        }
    }
    return false;
}

TEST_F(Endings, ASignalIgnoredAtTheStartStaysIgnored) {
    ::mkfifo("keys", 0600);
    const int keys =
        ::open("keys", O_RDWR | O_CLOEXEC);  // Holds the input open until the test closes it.
    const pid_t program = ::fork();
    if (program == 0) {
        std::signal(SIGHUP, SIG_IGN);  // As nohup leaves it.
        ::dup2(::open("keys", O_RDONLY), STDIN_FILENO);
        ::dup2(::open("/dev/null", O_WRONLY), STDOUT_FILENO);
        ::dup2(STDOUT_FILENO, STDERR_FILENO);
        ::execl(FAUNARC_BIN_DIR "/compact", "compact", nullptr);
        ::_exit(127);
    }
    // Once it catches a resize, it has set up every signal it cares about.
    while (!catches(program, SIGWINCH)) {
        ::poll(nullptr, 0, 5);
    }
    EXPECT_FALSE(catches(program, SIGHUP));
    ::kill(program, SIGHUP);
    ::close(keys);
    int status = 0;
    ::waitpid(program, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 3) << "the end of the input, not the hang-up";
}

TEST_F(Endings, ClosedStandardStreamsAreNoFilesOfTheProgram) {
    write_set("SITE", small_assemblage());
    const Folder before = read_folder();
    const std::pair<std::string, int> cases[] = {
        {"<&- 2>/dev/null", 3},
        {"<&- >&- 2>&-", 3},
        {">&- </dev/null 2>/dev/null", 3},
    };
    for (const auto& [closing, status] : cases) {
        const int ended = std::system((shell_command("edit -1SITE -2~") + " " + closing).c_str());
        EXPECT_EQ(WEXITSTATUS(ended), status) << closing;
        EXPECT_EQ(read_folder(), before) << closing;
    }
}

}  // namespace
}  // namespace faunarc::test
