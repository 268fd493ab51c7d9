#include "platform/signals.h"

#include <poll.h>
#include <sys/select.h>
#include <sys/signalfd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>

namespace faunarc::platform {
namespace {

std::atomic<int> asked_to_end{0};
std::atomic<bool> asked_to_redraw{false};
std::atomic<void (*)()> act_before_crashing{nullptr};

// Ctrl-Z is held back, not caught, so that the kernel keeps it pending until the program has left
// the terminal as it found it. A continue that comes first, as a shell's fg may while the program
// is on its way to stopping, discards it there; no check of the program's own could be as sure,
// since the continue might come between the check and the stop, and then nobody would send
// another. Not where Ctrl-Z was ignored at the start.
bool suspend_held_back = false;
// Readable while Ctrl-Z is pending, so that it ends a wait for keys.
int suspend_requests = -1;
// Set where a look or a wait found Ctrl-Z pending, so that the next look for notes, which must
// cost no system call, acts on it at once and a loop around a wait does not spin meanwhile.
bool suspend_noticed = false;

sigset_t only(int signal) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    return set;
}

// Without SA_RESTART, so that a write to a stalled printer gives way to Ctrl-C.
void set_handler(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

bool is_ignored(int signal) {
    struct sigaction found {};
    return sigaction(signal, nullptr, &found) == 0 && found.sa_handler == SIG_IGN;
}

void catch_unless_ignored(int signal, void (*handler)(int)) {
    if (!is_ignored(signal)) {
        set_handler(signal, handler);
    }
}

void hold_back_suspend_requests() {
    if (is_ignored(SIGTSTP)) {
        return;
    }
    set_handler(SIGTSTP, SIG_DFL);
    const sigset_t suspend = only(SIGTSTP);
    suspend_held_back = sigprocmask(SIG_BLOCK, &suspend, nullptr) == 0;
    suspend_requests = ::signalfd(-1, &suspend, SFD_NONBLOCK | SFD_CLOEXEC);
}

// Takes back a pending Ctrl-Z: a program that is asked to end does not stop on its way out.
void drop_suspend_request() {
    const sigset_t suspend = only(SIGTSTP);
    const timespec now{};
    while (sigtimedwait(&suspend, nullptr, &now) < 0 && errno == EINTR) {
    }
    suspend_noticed = false;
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
// Whether the descriptor is ready; a failed wait counts as ready, since the read or write that
// follows finds out why.
bool wait_unless(bool noted, int descriptor, bool for_output,
                 std::optional<std::chrono::milliseconds> time, const sigset_t& usual) {
    if (noted) {
        time = std::chrono::milliseconds::zero();
    }
    fd_set readable;
    fd_set writable;
    FD_ZERO(&readable);
    FD_ZERO(&writable);
    if (descriptor >= 0) {
        FD_SET(descriptor, for_output ? &writable : &readable);
    }
    // Ctrl-Z ends a wait for keys; a write that waits for room goes on until there is some.
    const bool heeds_suspend = !for_output && suspend_requests >= 0;
    if (heeds_suspend) {
        FD_SET(suspend_requests, &readable);
    }
    const int last = std::max(descriptor, heeds_suspend ? suspend_requests : -1);
    const timespec limit = to_timespec(time.value_or(std::chrono::milliseconds::zero()));
    const int ready =
        ::pselect(last + 1, &readable, &writable, nullptr, time ? &limit : nullptr, &usual);
    if (ready < 0) {
        return errno != EINTR;
    }
    suspend_noticed = suspend_noticed || (heeds_suspend && FD_ISSET(suspend_requests, &readable));
    return descriptor >= 0 && FD_ISSET(descriptor, for_output ? &writable : &readable);
}

}  // namespace

void catch_signals() {
    for (const int signal : {SIGINT, SIGHUP, SIGTERM, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2}) {
        catch_unless_ignored(signal, [](int received) { asked_to_end = received; });
    }
    catch_unless_ignored(SIGWINCH, [](int /*signal*/) { asked_to_redraw = true; });
    // Always caught: a stop that nobody hears the end of would leave the terminal unclaimed.
    set_handler(SIGCONT, [](int /*signal*/) { asked_to_redraw = true; });
    // Caught and not ignored, because the comment editor would inherit being ignored.
    for (const int signal : {SIGPIPE, SIGXFSZ}) {
        catch_unless_ignored(signal, [](int /*signal*/) {});
    }
    hold_back_suspend_requests();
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

bool suspend_requested() {
    sigset_t pending;
    suspend_noticed =
        suspend_held_back && sigpending(&pending) == 0 && sigismember(&pending, SIGTSTP) == 1;
    return suspend_noticed;
}

bool take_redraw_request() {
    return asked_to_redraw.exchange(false);
}

bool signal_noted() {
    return asked_to_end != 0 || asked_to_redraw || suspend_noticed;
}

void suspend_process() {
    if (asked_to_end != 0) {
        drop_suspend_request();
        return;
    }
    // The pending Ctrl-Z stops the process as this lets it through, unless a continue has
    // discarded it; the kernel decides between the two.
    suspend_noticed = false;
    const SuspendsAtOnce stop;
}

SuspendsAtOnce::SuspendsAtOnce() : held_back_(suspend_held_back) {
    if (held_back_) {
        const sigset_t suspend = only(SIGTSTP);
        sigprocmask(SIG_UNBLOCK, &suspend, nullptr);
    }
}

SuspendsAtOnce::~SuspendsAtOnce() {
    if (held_back_) {
        const sigset_t suspend = only(SIGTSTP);
        sigprocmask(SIG_BLOCK, &suspend, nullptr);
    }
}

HeldBack::HeldBack(int signal) : signal_(signal) {
    const sigset_t held = only(signal);
    sigset_t before;
    sigprocmask(SIG_BLOCK, &held, &before);
    was_held_ = sigismember(&before, signal) == 1;
}

HeldBack::~HeldBack() {
    if (!was_held_) {
        const sigset_t held = only(signal_);
        sigprocmask(SIG_UNBLOCK, &held, nullptr);
    }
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
    const bool ready =
        wait_unless(signal_noted() || suspend_requested(), descriptor, false, time, usual);
    sigprocmask(SIG_SETMASK, &usual, nullptr);
    return descriptor >= 0 && ready;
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
