#pragma once

#include <chrono>
#include <exception>
#include <functional>

#include "platform/key.h"
#include "platform/screen.h"

namespace faunarc::platform {

/// Ends a program in order, from wherever it waits or works, when it is told to stop.
struct Interrupted : std::exception {
    explicit Interrupted(int signal_number = 0) : signal(signal_number) {}

    int signal;  ///< 0 when it is the input that ended.
};

/// The user's side of the machine: the screen, the keyboard, and the passing of time.
class Terminal {
public:
    Terminal() = default;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    virtual ~Terminal() = default;

    Screen& screen() { return screen_; }

    virtual bool has_colour() const = 0;

    /// Whether a person is typing. Keys from a pipe never count as waiting, and nothing pauses.
    virtual bool is_interactive() const = 0;

    /// Shows the screen and waits for a key. Throws Interrupted.
    virtual Key read_key() = 0;

    /// Whether read_key would return at once; cheap enough to ask per entry. Throws Interrupted.
    virtual bool key_waiting() = 0;

    /// Keeps the screen current during long work; cheap to call often. Throws Interrupted.
    virtual void attend() = 0;

    /// Shows the screen for a while, keeping what is typed meanwhile. Throws Interrupted.
    virtual void pause(std::chrono::milliseconds time) = 0;

    /// Holds scrolling to a speed at which a key can still pause a listing.
    virtual void pace_scrolling() = 0;

    virtual void ring_bell() = 0;

    /// Hands the terminal, in its normal state, to another program and redraws afterwards.
    virtual void lend(const std::function<void()>& borrower) = 0;

private:
    Screen screen_;
};

}  // namespace faunarc::platform
