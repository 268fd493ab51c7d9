#include "platform/tty.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/screen.h"

namespace faunarc::platform {
namespace {

// Wrapping is off so that the last cell of the last row can be written without scrolling.
constexpr std::string_view enter_alternate_screen = "\x1b[?1049h\x1b[?7l";
constexpr std::string_view leave_alternate_screen =
    "\x1b[0m\x1b[2J\x1b[H\x1b[?7h\x1b[?25h\x1b[?1049l";

// Not members of anything, because a crash handler must reach them.
std::optional<termios> found_settings;
bool on_alternate_screen = false;

void apply(const termios& settings) {
    while (::tcsetattr(STDIN_FILENO, TCSANOW, &settings) != 0 && errno == EINTR) {
    }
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

}  // namespace

bool input_is_tty() {
    return ::isatty(STDIN_FILENO) != 0;
}

bool output_is_tty() {
    return ::isatty(STDOUT_FILENO) != 0;
}

void take_over_tty() {
    if (termios settings{}; !found_settings && ::tcgetattr(STDIN_FILENO, &settings) == 0) {
        found_settings = settings;
    }
    if (found_settings) {
        apply(with_single_keys(*found_settings));
    }
    if (!on_alternate_screen && output_is_tty()) {
        on_alternate_screen = true;
        write_to_tty(enter_alternate_screen);
    }
}

void restore_tty() {
    if (on_alternate_screen) {
        write_to_tty(leave_alternate_screen);
        on_alternate_screen = false;
    }
    if (found_settings) {
        apply(*found_settings);
        found_settings.reset();
    }
}

bool tty_is_too_small() {
    winsize size{};
    const bool known = ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row != 0;
    return known && (size.ws_row < screen_rows || size.ws_col < screen_columns);
}

void write_to_tty(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (count >= 0) {
            bytes.remove_prefix(count);
        } else if (errno == EAGAIN) {
            pollfd request{.fd = STDOUT_FILENO, .events = POLLOUT, .revents = 0};
            ::poll(&request, 1, -1);
        } else if (errno != EINTR) {
            return;
        }
    }
}

}  // namespace faunarc::platform
