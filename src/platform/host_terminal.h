#pragma once

#include "platform/keyboard.h"
#include "platform/renderer.h"
#include "platform/terminal.h"

namespace faunarc::platform {

/// The terminal on standard input and output, which is restored when this is destroyed. Whenever
/// the program finds that another job holds the terminal, continued in the background or left
/// there, it draws nothing and reads no key until it holds the terminal again, and then draws its
/// screen whole. It leaves its screen, as at a stop, as soon as its shell holds the terminal.
class HostTerminal final : public Terminal {
public:
    HostTerminal();
    ~HostTerminal() override;

    bool has_colour() const override { return colour_; }
    bool is_interactive() const override { return interactive_; }
    Key read_key() override;
    bool key_waiting() override;
    void attend() override;
    void pause(std::chrono::milliseconds time) override;
    void pace_scrolling() override;
    void ring_bell() override;
    void lend(const std::function<void()>& borrower) override;

private:
    using Clock = std::chrono::steady_clock;

    void take_over();
    void hold_if_foreground();
    void suspend();
    void refresh();
    void listen(std::optional<std::chrono::milliseconds> time);
    void show_until(Clock::time_point deadline);
    bool must_end() const;
    void end_if_asked() const;

    bool colour_;
    bool interactive_;
    bool drawing_;
    bool holding_ = false;
    bool too_small_ = false;
    Keyboard keyboard_;
    Renderer renderer_;
    std::chrono::nanoseconds next_frame_{};
    Clock::time_point next_scroll_;
};

}  // namespace faunarc::platform
