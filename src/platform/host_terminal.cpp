#include "platform/host_terminal.h"

#include <algorithm>
#include <csignal>
#include <ctime>

#include "platform/machine.h"
#include "platform/signals.h"
#include "platform/tty.h"

namespace faunarc::platform {
namespace {

using namespace std::chrono_literals;

constexpr auto frame_time = 33ms;
constexpr auto scroll_time = 16ms;

constexpr std::string_view too_small_notice =
    "\x1b[0m\x1b[2J\x1b[H"
    "This terminal is too small.\r\n"
    "FAUNARC needs 80 x 25.\r\n"
    "Enlarge it to go on.\r\n";

// Only as exact as the kernel's tick, but never a system call.
std::chrono::nanoseconds coarse_time() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace

HostTerminal::HostTerminal()
    : colour_(environment_variable("NO_COLOR").value_or("").empty()),
      interactive_(input_is_tty()),
      drawing_(output_is_tty()),
      renderer_(colour_) {
    catch_signals();
    if (interactive_ || drawing_) {
        before_crashing(restore_tty);
    }
    take_over();
}

HostTerminal::~HostTerminal() {
    restore_tty();
}

Key HostTerminal::read_key() {
    for (;;) {
        refresh();
        end_if_asked();
        if (keyboard_.has_key()) {
            break;
        }
        if (keyboard_.has_ended()) {
            throw Interrupted();
        }
        listen(std::nullopt);
    }
    const Key key = keyboard_.take_key();
    if (key == Key::control_c) {
        throw Interrupted(SIGINT);
    }
    return key;
}

bool HostTerminal::key_waiting() {
    attend();
    return interactive_ && keyboard_.has_key();
}

void HostTerminal::attend() {
    if (const auto now = coarse_time(); now >= next_frame_ || signal_noted()) {
        next_frame_ = now + frame_time;
        refresh();
        if (interactive_) {
            listen(0ms);
        }
    }
    end_if_asked();
}

void HostTerminal::pause(std::chrono::milliseconds time) {
    if (interactive_) {
        show_until(Clock::now() + time);
    }
    end_if_asked();
}

void HostTerminal::pace_scrolling() {
    if (interactive_ && drawing_) {
        show_until(next_scroll_);
        next_scroll_ = Clock::now() + scroll_time;
    }
}

void HostTerminal::ring_bell() {
    if (drawing_) {
        write_to_tty("\a");
    }
}

void HostTerminal::lend(const std::function<void()>& borrower) {
    restore_tty();
    borrower();
    take_over();
    end_if_asked();
}

void HostTerminal::take_over() {
    const bool was_too_small = too_small_;
    holding_ = take_over_tty();
    renderer_.forget();
    too_small_ = holding_ && drawing_ && tty_is_too_small();
    if (too_small_) {
        write_to_tty(too_small_notice);
    } else if (was_too_small && holding_ && interactive_) {
        // Keys typed at the notice that were not read before it went are no more meant for the
        // screen that comes back than those that were.
        drop_unread_keys();
    }
}

void HostTerminal::hold_if_foreground() {
    // Whoever held the terminal meanwhile has drawn on it and set it as it wanted.
    const bool asked = take_redraw_request();
    if (!interactive_ && !drawing_) {
        return;
    }
    if (const bool holds = holds_tty(); holds && (asked || !holding_)) {
        // A screen still up was shown by another job meanwhile, which may have left it: it is left
        // and entered anew.
        if (!holding_) {
            restore_tty();
        }
        take_over();
    } else if (!holds) {
        // Continued in the background, or left there by a shell that took the terminal back while
        // the program ran on: the screen is left as soon as the shell holds the terminal, which
        // must not work on it without wrapping. Another job shows its own screen meanwhile.
        holding_ = false;
        leave_screen_to_shell();
    }
}

void HostTerminal::suspend() {
    // Started from a script, the program is the last of its job to stop, and the shell may have
    // taken the terminal back already: the program's screen is left all the same. A continue that
    // came meanwhile has discarded the stop.
    restore_tty();
    holding_ = false;
    suspend_process();
}

void HostTerminal::refresh() {
    for (;;) {
        if (suspend_requested()) {
            suspend();
        }
        hold_if_foreground();
        // Output waits while another job has the terminal, and behind the notice, or a listing
        // would run on unseen.
        if (!interactive_ || (holding_ && !too_small_) || must_end()) {
            break;
        }
        listen(std::nullopt);
    }
    if (drawing_ && holding_ && !too_small_) {
        write_to_tty(renderer_.changes_to(screen()));
    }
}

void HostTerminal::listen(std::optional<std::chrono::milliseconds> time) {
    constexpr auto look_for_foreground = 100ms;
    if (interactive_ && (!holding_ || !holds_tty())) {
        // Keys belong to the job in the foreground; a shell's fg of a running job sends nothing.
        wait_for_input_or_signal(-1,
                                 std::min(time.value_or(look_for_foreground), look_for_foreground));
    } else if (too_small_ && interactive_) {
        // A key pressed at the notice was not meant for the unseen screen, where it might delete.
        keyboard_.ignore(time);
    } else {
        keyboard_.listen(time);
    }
}

void HostTerminal::show_until(Clock::time_point deadline) {
    for (auto now = Clock::now(); now < deadline && !must_end(); now = Clock::now()) {
        refresh();
        listen(std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
    }
}

bool HostTerminal::must_end() const {
    return ending_signal() != 0 || (interactive_ && keyboard_.has_ended());
}

void HostTerminal::end_if_asked() const {
    if (must_end()) {
        throw Interrupted(ending_signal());
    }
}

}  // namespace faunarc::platform
