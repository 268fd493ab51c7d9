#include "platform/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/screen.h"
#include "platform/signals.h"

namespace faunarc::platform {
namespace {

using namespace std::chrono_literals;

// Wrapping is off so that the last cell of the last row can be written without scrolling.
constexpr std::string_view enter_alternate_screen = "\x1b[?1049h\x1b[?7l";
// CAN first: a frame cut short may have left an escape sequence open.
constexpr std::string_view leave_alternate_screen =
    "\x18\x1b[0m\x1b[2J\x1b[H\x1b[?7h\x1b[?25h\x1b[?1049l";
// What the program set that outlasts its screen: wrapping off, and the cursor hidden in a frame.
constexpr std::string_view put_back_modes = "\x1b[?7h\x1b[?25h";

// What the program has to undo on the terminal: its screen, which it entered, or only the modes
// that it set, once another program has shown a screen of its own over it. That one has left the
// alternate screen as it ended, and the terminal shows the shell's lines again: clearing would
// wipe them, and leaving again would move the cursor off the shell's prompt.
enum class Shown { as_found, own_screen, modes };

// Not members of anything, because a crash handler must reach them.
std::optional<termios> found_settings;
Shown shown = Shown::as_found;

// Output goes through a descriptor of its own that never blocks, so that a terminal which stops
// reading cannot hold the program in a write: waits happen where a signal can end them. It is
// opened anew, since making the shared one non-blocking would change it for the shell as well.
int output_descriptor = -1;

int terminal_descriptor() {
    return input_is_tty() ? STDIN_FILENO : STDOUT_FILENO;
}

int output() {
    if (output_descriptor < 0) {
        const char* name = ::ttyname(STDOUT_FILENO);
        output_descriptor =
            name == nullptr ? -1 : ::open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (output_descriptor < 0) {
            output_descriptor = STDOUT_FILENO;
        }
    }
    return output_descriptor;
}

// A stop by SIGTTOU in here, when the shell took the terminal meanwhile, ends in EINTR once the
// program is continued; it then tries again only if it holds the terminal again.
void apply(const termios& settings) {
    while (::tcsetattr(STDIN_FILENO, TCSANOW, &settings) != 0 && errno == EINTR && holds_tty() &&
           ending_signal() == 0) {
    }
}

// The process group of the process that started the one that leads the program's job: the shell
// that runs the job, and takes the terminal back when it stops.
pid_t group_of_shell() {
    const pid_t leader = ::getpgrp();
    std::ifstream status("/proc/" + std::to_string(leader) + "/stat");
    std::string text;
    std::getline(status, text);
    const auto name_ends = text.rfind(')');
    if (name_ends == std::string::npos) {
        return -1;
    }
    // pid (name) state parent ...
    std::istringstream fields(text.substr(name_ends + 1));
    char state = 0;
    pid_t parent = -1;
    fields >> state >> parent;
    return parent > 0 ? ::getpgid(parent) : -1;
}

// Whether the shell holds the terminal, rather than another of its jobs. The session's leader
// counts too, should the job's first process have gone.
bool shell_holds_tty() {
    const int terminal = terminal_descriptor();
    const pid_t foreground = ::tcgetpgrp(terminal);
    return foreground >= 0 &&
           (foreground == ::tcgetsid(terminal) || foreground == group_of_shell());
}

// Whether the job that holds the terminal takes single keys, as a program with a screen of its own
// does (a pager, an editor, another of these programs), and not lines, as the shell leaves the line
// for a command that has none.
bool holder_takes_single_keys() {
    termios settings{};
    return ::tcgetattr(terminal_descriptor(), &settings) == 0 && (settings.c_lflag & ICANON) == 0;
}

termios with_single_keys(termios settings) {
    settings.c_iflag &= ~(ICRNL | INLCR | IGNCR | ISTRIP | IXON);
    settings.c_lflag &= ~(ICANON | ECHO | IEXTEN);
    settings.c_lflag |= ISIG | NOFLSH;
    settings.c_cc[VQUIT] = _POSIX_VDISABLE;  // Backslash is a working key here, next to Ctrl.
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    return settings;
}

std::chrono::milliseconds since_start(const timespec& start) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::chrono::seconds(now.tv_sec - start.tv_sec) +
           std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::nanoseconds(now.tv_nsec - start.tv_nsec));
}

// Waits for room without a limit but not past a request to end, or else for the time given
// whatever is pending, since the last restore happens while the program ends.
bool wait_for_room(int descriptor, std::optional<std::chrono::milliseconds> time,
                   const timespec& start) {
    if (!time) {
        return wait_for_output(descriptor);
    }
    const auto left = *time - since_start(start);
    pollfd request{.fd = descriptor, .events = POLLOUT, .revents = 0};
    return left > 0ms &&
           (::poll(&request, 1, static_cast<int>(left.count())) >= 0 || errno == EINTR);
}

// A frame goes out only while the program holds the terminal; its screen is left whoever holds it.
enum class Output { drawing, leaving };

// Gives up when the terminal goes, or, while drawing, when another job takes it; returns what a
// terminal that took no output for the time given left unsent.
std::string_view send(int descriptor, std::string_view bytes,
                      std::optional<std::chrono::milliseconds> time,
                      Output kind = Output::drawing) {
    if (bytes.empty()) {
        return {};
    }
    // No write may stop the program for being in the background (a line set to tostop does that):
    // the shell may take the terminal back in the middle of a frame, and the program would then
    // stop there with its screen up and unseen by the shell.
    const HeldBack output_cannot_stop(SIGTTOU);
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    while (!bytes.empty() && (kind == Output::leaving || holds_tty())) {
        const ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
        if (count >= 0) {
            bytes.remove_prefix(count);
        } else if ((errno != EAGAIN && errno != EINTR) || (!time && ending_signal() != 0)) {
            return {};
        } else if (!wait_for_room(descriptor, time, start)) {
            return time ? bytes : std::string_view();
        }
    }
    return {};
}

// The program must not wait any longer to end or stop, but a terminal left on its screen, without
// wrapping, would cut off every line of the shell's once it takes output again. So the rest goes
// from a process of its own, cut loose so that nobody waits for it, holding nothing of the
// program's but the terminal, and with SIGTTOU held, since the shell may have the terminal by
// then. Its write may wait, as the program's may not; it ends when the terminal goes. Safe in a
// signal handler.
void send_once_output_resumes(std::string_view bytes) {
    const pid_t go_between = ::_Fork();
    if (go_between == 0) {
        if (::_Fork() == 0) {
            sigset_t stop_by_output;
            sigemptyset(&stop_by_output);
            sigaddset(&stop_by_output, SIGTTOU);
            ::sigprocmask(SIG_BLOCK, &stop_by_output, nullptr);
            ::close(STDIN_FILENO);
            ::close_range(STDERR_FILENO, ~0U, 0);
            while (!bytes.empty()) {
                const ssize_t count = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
                if (count < 0 && errno != EINTR) {
                    break;
                }
                bytes.remove_prefix(std::max<ssize_t>(count, 0));
            }
        }
        ::_exit(0);
    }
    while (go_between > 0 && ::waitpid(go_between, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// The one write that a program makes where another job holds the terminal: a shell that took it
// back before the program stopped or ended would be left on the program's screen, with wrap off.
void leave_screen() {
    const std::string_view sequence =
        shown == Shown::own_screen ? leave_alternate_screen : put_back_modes;
    if (const std::string_view rest =
            send(output_descriptor, sequence, patience_at_the_end, Output::leaving);
        !rest.empty()) {
        send_once_output_resumes(rest);
    }
}

}  // namespace

void open_closed_standard_streams() {
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(stream, F_GETFD) < 0 && errno == EBADF) {
            const int opened = ::open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
            if (opened >= 0 && opened != stream) {
                ::dup2(opened, stream);
                ::close(opened);
            }
        }
    }
}

std::string_view why_screens_cannot_show() {
    if (input_is_tty() && !output_is_tty()) {
        return "The keys come from a terminal, but standard output is not one; the screens must "
               "go to the terminal.";
    }
    const char* type = std::getenv("TERM");
    if (output_is_tty() && (type == nullptr || *type == '\0' || std::string_view(type) == "dumb")) {
        return "TERM names no terminal that can show the screens; set it, for example to xterm.";
    }
    return {};
}

bool input_is_tty() {
    return ::isatty(STDIN_FILENO) != 0;
}

bool output_is_tty() {
    return ::isatty(STDOUT_FILENO) != 0;
}

bool holds_tty() {
    const pid_t foreground = ::tcgetpgrp(terminal_descriptor());
    return foreground < 0 || foreground == ::getpgrp();
}

bool take_over_tty() {
    if (!holds_tty()) {
        return false;
    }
    if (termios settings{}; !found_settings && ::tcgetattr(STDIN_FILENO, &settings) == 0) {
        found_settings = settings;
    }
    if (found_settings) {
        apply(with_single_keys(*found_settings));
    }
    if (shown != Shown::own_screen && output_is_tty()) {
        // Also where only the modes were left to put back: another program's screen went since.
        shown = Shown::own_screen;
        write_to_tty(enter_alternate_screen);
    }
    return true;
}

void restore_tty() {
    if (shown != Shown::as_found && output_descriptor >= 0) {
        leave_screen();
    }
    // Where another job holds the terminal, its shell has already set the modes as it wants them.
    if (found_settings && holds_tty()) {
        apply(*found_settings);
    }
    shown = Shown::as_found;
    found_settings.reset();
}

void leave_screen_to_shell() {
    if (shown == Shown::as_found) {
        return;
    }
    if (shell_holds_tty()) {
        restore_tty();
    } else if (!holds_tty() && holder_takes_single_keys()) {
        shown = Shown::modes;
    }
}

void drop_unread_keys() {
    ::tcflush(STDIN_FILENO, TCIFLUSH);
}

bool tty_has_gone() {
    pollfd request{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
    return ::poll(&request, 1, 0) > 0 && (request.revents & POLLHUP) != 0;
}

bool tty_is_too_small() {
    winsize size{};
    const bool known = ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row != 0;
    return known && (size.ws_row < screen_rows || size.ws_col < screen_columns);
}

void write_to_tty(std::string_view bytes) {
    send(output(), bytes, std::nullopt);
}

}  // namespace faunarc::platform
