#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/terminal.h"

namespace faunarc::test {

// In a script a comma is RETURN, and {F1} to {F4}, {Esc}, {Up}, {Down}, {Home}, {Ins}, {Del} and
// {Back} are those keys. {Look} is none: it keeps the screen at which the next key is awaited.

/// The bytes that a terminal sends for a script.
std::string bytes_for(const std::string& script);

std::string repeat(const std::string& text, int times);

/// The script that fills in the eight codes, written as for bone(), and the multiplier of the
/// entry form. It leaves the form at the function keys.
std::string form(const std::string& codes, const std::string& multiplier = "");

/// The screen at one moment.
struct Shot : Screen {
    /// A row from a column on, in UTF-8 and without the blanks at its end.
    std::string row(int number, int column = 1) const;
    std::string rows(int first, int last) const;

    bool shows(const std::string& text) const;
    int attribute(int row_number, int column) const;
};

std::ostream& operator<<(std::ostream& out, const Shot& shot);

/// What a user would have seen and heard.
struct Observed {
    std::vector<Shot> looks;
    std::vector<Shot> pauses;
    int bells = 0;

    /// Whether the text was on the screen during a pause, when it could be read.
    bool paused_at(const std::string& text) const;
};

/// Types a script, and ends the input after it.
class ScriptedTerminal final : public platform::Terminal {
public:
    ScriptedTerminal(const std::string& script, bool colour, std::optional<int> interjection);

    bool has_colour() const override { return colour_; }
    bool is_interactive() const override { return false; }
    Key read_key() override;
    bool key_waiting() override { return polls_++ == interjection_; }
    void attend() override {
        if (at_attending) {
            at_attending();
        }
    }
    void pause(std::chrono::milliseconds /*time*/) override;
    void pace_scrolling() override {}
    void ring_bell() override { ++observed.bells; }
    void lend(const std::function<void()>& borrower) override { borrower(); }

    std::size_t keys_left() const { return script_.size(); }

    Observed observed;

    /// Called whenever the program waits for a key, when a user could stop it unharmed.
    std::function<void()> at_each_key;

    /// Called whenever the program looks whether the user has asked it to stop.
    std::function<void()> at_attending;

private:
    std::deque<std::optional<Key>> script_;
    bool colour_;
    std::optional<int> interjection_;  // The poll at which the next key is already waiting.
    int polls_ = 0;
};

}  // namespace faunarc::test
