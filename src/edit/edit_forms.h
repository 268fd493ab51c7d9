#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "edit/view.h"
#include "platform/key.h"

namespace faunarc::edit {

/// What is searched for. Whatever is not given is a wildcard.
struct SearchPattern {
    std::optional<std::string> context;
    PerField<std::optional<CodeNumber>> codes;

    bool matches(const FaunalEntry& entry, std::string_view its_context) const;
};

/// Nothing when the user presses Esc.
std::optional<SearchPattern> enter_search_pattern(const Workbench& bench);

/// Has the view's context, codes and multiplier changed in a form that starts from them. Gives the
/// key that accepted it, RETURN or F1 to F4, and nothing when the user presses Esc.
std::optional<Key> enter_replacement(const Workbench& bench, View& view);

}  // namespace faunarc::edit
