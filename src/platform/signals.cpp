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
std::atomic<unsigned> times_continued{0};
std::atomic<unsigned> continued_before_suspend_request{0};
std::atomic<void (*)()> act_before_crashing{nullptr};

// Without SA_RESTART, so that a write to a stalled printer gives way to Ctrl-C. A stop and a
// continue never interrupt each other's note, so that they are taken in the order they came.
void set_handler(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGTSTP);
    sigaddset(&action.sa_mask, SIGCONT);
    sigaction(signal, &action, nullptr);
}

void catch_unless_ignored(int signal, void (*handler)(int)) {
    struct sigaction found {};
    if (sigaction(signal, nullptr, &found) == 0 && found.sa_handler != SIG_IGN) {
        set_handler(signal, handler);
    }
}

void note_suspend_request(int /*signal*/) {
    continued_before_suspend_request = times_continued.load();
    asked_to_suspend = true;
}

// Once the job is continued, whatever stopped it, the stop that Ctrl-Z asked for is over.
bool suspend_is_due() {
    return continued_before_suspend_request == times_continued;
}

void crash(int signal) {
    act_before_crashing.load()();
    set_handler(signal, SIG_DFL);
    std::raise(signal);
}

timespec to_timespec(std::chrono::milliseconds time) {
    return {.tv_sec = time.count() / 1000, .tv_nsec = time.count() % 1000 * 1'000'000};
}

// Signals are held back between looking for a note and waiting, or one could be slept over.
int wait_unless(bool noted, int descriptor, bool for_output,
                std::optional<std::chrono::milliseconds> time, const sigset_t& usual) {
    if (noted) {
        time = std::chrono::milliseconds::zero();
    }
    fd_set ready;
    FD_ZERO(&ready);
    if (descriptor >= 0) {
        FD_SET(descriptor, &ready);
    }
    fd_set* readable = for_output ? nullptr : &ready;
    fd_set* writable = for_output ? &ready : nullptr;
    const timespec limit = to_timespec(time.value_or(std::chrono::milliseconds::zero()));
    return ::pselect(descriptor + 1, readable, writable, nullptr, time ? &limit : nullptr, &usual);
}

}  // namespace

void catch_signals() {
    for (const int signal : {SIGINT, SIGHUP, SIGTERM, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2}) {
        catch_unless_ignored(signal, [](int received) { asked_to_end = received; });
    }
    catch_unless_ignored(SIGWINCH, [](int /*signal*/) { asked_to_redraw = true; });
    // Always caught: a stop that nobody hears the end of would leave the terminal unclaimed.
    set_handler(SIGCONT, [](int /*signal*/) {
        ++times_continued;
        asked_to_redraw = true;
    });
    // Caught and not ignored, because the comment editor would inherit being ignored.
    for (const int signal : {SIGPIPE, SIGXFSZ}) {
        catch_unless_ignored(signal, [](int /*signal*/) {});
    }
    catch_unless_ignored(SIGTSTP, note_suspend_request);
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
    return asked_to_suspend.exchange(false) && suspend_is_due();
}

bool take_redraw_request() {
    return asked_to_redraw.exchange(false);
}

bool signal_noted() {
    return asked_to_end != 0 || asked_to_suspend || asked_to_redraw;
}

void suspend_process() {
    // A continue that comes after the last look would leave the program stopped for good, so the
    // look comes as late as it can.
    set_handler(SIGTSTP, SIG_DFL);
    if (suspend_is_due() && asked_to_end == 0) {
        std::raise(SIGTSTP);
    }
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
    sigset_t all;
    sigset_t usual;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &usual);
    const int ready = wait_unless(signal_noted(), descriptor, false, time, usual);
    const bool broken = ready < 0 && errno != EINTR;
    sigprocmask(SIG_SETMASK, &usual, nullptr);
    return descriptor >= 0 && (ready > 0 || broken);  // The read that follows finds out.
}

bool wait_for_output(int descriptor) {
    sigset_t all;
    sigset_t usual;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &usual);
    wait_unless(asked_to_end != 0, descriptor, true, std::nullopt, usual);
    sigprocmask(SIG_SETMASK, &usual, nullptr);
    return asked_to_end == 0;  // Else the write that follows finds out what happened.
}

}  // namespace faunarc::platform
