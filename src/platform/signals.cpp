#include "platform/signals.h"

#include <poll.h>
#include <sys/select.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace faunarc::platform {
namespace {

std::atomic<int> asked_to_end{0};
std::atomic<bool> asked_to_suspend{false};
std::atomic<bool> asked_to_redraw{false};
std::atomic<void (*)()> act_before_crashing{nullptr};

// Without SA_RESTART, so that a write to a stalled printer gives way to Ctrl-C.
void set_handler(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

void note_suspend_request(int /*signal*/) {
    asked_to_suspend = true;
}

void crash(int signal) {
    act_before_crashing.load()();
    set_handler(signal, SIG_DFL);
    std::raise(signal);
}

timespec to_timespec(std::chrono::milliseconds time) {
    return {.tv_sec = time.count() / 1000, .tv_nsec = time.count() % 1000 * 1'000'000};
}

}  // namespace

void catch_signals() {
    for (const int signal : {SIGINT, SIGHUP, SIGTERM, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2}) {
        set_handler(signal, [](int received) { asked_to_end = received; });
    }
    for (const int signal : {SIGWINCH, SIGCONT}) {
        set_handler(signal, [](int /*signal*/) { asked_to_redraw = true; });
    }
    // Caught and not ignored, because the comment editor would inherit being ignored.
    for (const int signal : {SIGPIPE, SIGXFSZ}) {
        set_handler(signal, [](int /*signal*/) {});
    }
    set_handler(SIGTSTP, note_suspend_request);
}

void before_crashing(void (*last_act)()) {
    act_before_crashing = last_act;
    for (const int signal : {SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSEGV, SIGXCPU}) {
        set_handler(signal, crash);
    }
}

int ending_signal() {
    return asked_to_end;
}

bool take_suspend_request() {
    return asked_to_suspend.exchange(false);
}

bool take_redraw_request() {
    return asked_to_redraw.exchange(false);
}

void suspend_process() {
    set_handler(SIGTSTP, SIG_DFL);
    std::raise(SIGTSTP);
    set_handler(SIGTSTP, note_suspend_request);
}

bool wait_for_input(int descriptor, std::chrono::milliseconds time) {
    pollfd request{.fd = descriptor, .events = POLLIN, .revents = 0};
    int ready = 0;
    do {
        ready = ::poll(&request, 1, static_cast<int>(time.count()));
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

bool wait_for_input_or_signal(int descriptor, std::optional<std::chrono::milliseconds> time) {
    // Signals are held back between looking for a note and waiting, or one could be slept over.
    sigset_t all;
    sigset_t usual;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &usual);
    if (asked_to_end != 0 || asked_to_suspend || asked_to_redraw) {
        time = std::chrono::milliseconds::zero();
    }

    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(descriptor, &readable);
    const timespec limit = to_timespec(time.value_or(std::chrono::milliseconds::zero()));
    const int ready =
        ::pselect(descriptor + 1, &readable, nullptr, nullptr, time ? &limit : nullptr, &usual);
    const bool broken = ready < 0 && errno != EINTR;
    sigprocmask(SIG_SETMASK, &usual, nullptr);
    return ready > 0 || broken;  // The read that follows finds out what is broken.
}

}  // namespace faunarc::platform
