#pragma once

#include <optional>
#include <string>

#include "fileset/records.h"
#include "forms/workbench.h"
#include "platform/key.h"

namespace faunarc::entry {

/// What the user left in the form.
struct FormResult {
    bool complete = false;

    /// RETURN, Esc or F1 to F4 under a complete form; Esc, Insert or Delete in any other.
    Key ending = Key::enter;

    std::string context;
    FaunalEntry entry;
};

/// Draws the form under row 1 and has it filled in. The context is asked for unless one is kept.
FormResult fill_entry_form(const Workbench& bench, const std::optional<std::string>& kept_context);

}  // namespace faunarc::entry
