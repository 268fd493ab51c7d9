#pragma once

#include <optional>
#include <string>

#include "platform/screen.h"

namespace faunarc::platform {

/// Turns the screen into escape sequences, remembering what the terminal already shows.
class Renderer {
public:
    explicit Renderer(bool colour) : colour_(colour) {}

    /// What the terminal must be sent to show this screen; empty when it already does.
    std::string changes_to(const Screen& screen);

    /// Makes the next changes a whole screen, after something else has drawn on the terminal.
    void forget() { shown_.reset(); }

private:
    std::string changed_cells(const Screen& screen) const;

    bool colour_;
    std::optional<Screen> shown_;
};

}  // namespace faunarc::platform
