#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "fileset/code_table.h"
#include "platform/key.h"

namespace faunarc {

constexpr int longest_typed_code = 10;

/// A place on a form where a code is typed. Its messages appear on the row below.
struct CodeField {
    const CodeTable& table;
    int row;

    /// Which typed codes may stand here, if not all. A description search is not asked.
    std::function<bool(CodeNumber)> admits = nullptr;
};

/// Shows a code and its description as the field's answer.
void show_code(const CodeField& field, CodeNumber code);

/// The code that was typed, or that the user picks after a backslash from the descriptions that
/// match. The outcome, good or bad, is shown.
std::optional<CodeNumber> look_up_code(const CodeField& field, std::string_view typed,
                                       const Options& options);

/// Asks until a code is found, which is stored and gives RETURN, or until Up Arrow or one of the
/// other ways out is pressed, which is given instead.
Key enter_code(const CodeField& field, const Options& options, std::initializer_list<Key> ways_out,
               CodeNumber& code);

}  // namespace faunarc
