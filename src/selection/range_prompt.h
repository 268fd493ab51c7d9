#pragma once

#include <optional>
#include <string_view>
#include <variant>

#include "fileset/code_table.h"
#include "platform/key.h"
#include "selection/ranges.h"

namespace faunarc {

constexpr std::string_view range_hint = "Separate the limits of a range with a backslash {\\}.";

/// What a key that is neither RETURN nor Esc does to a list.
enum class StrayKey { ends_list, asks_again };

/// Prompts at the cursor until a line holds a range, or gives the key that ended the list.
std::variant<ContextRange, Key> ask_context_range(std::string_view prompt, StrayKey stray_key);

/// Prompts at the cursor until a line holds a range of known codes, which is put in order and
/// described on row 24. Nothing when Esc or an empty line ends the list.
std::optional<CodeRange> ask_code_range(std::string_view prompt, const CodeTable& table,
                                        const Options& options);

/// The number of a typed code. For an unknown one, a warning takes the place of the line at the
/// saved cursor for a moment, and leaves it empty.
std::optional<CodeNumber> lookup_code_or_warn(std::string_view typed, const CodeTable& table,
                                              const Options& options);

/// Describes a range, or a single code, on row 24.
void echo_codes(const CodeTable& table, CodeNumber lower, CodeNumber upper);

void warn_list_full();

}  // namespace faunarc
