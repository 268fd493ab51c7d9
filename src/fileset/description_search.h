#pragma once

#include <string_view>

#include "fileset/code_table.h"

namespace faunarc {

/// Whether the pattern matches anywhere in the text. In a pattern "*" is any run of characters,
/// "?" any one, "[A-F]" one of a set, "^" the start and "$" the end; "\" takes the next literally.
bool matches_pattern(std::string_view text, std::string_view pattern);

struct SearchResult {
    enum Outcome { accepted, cancelled, exhausted };

    Outcome outcome;
    CodeNumber code = 0;
};

/// Offers each code whose description matches, whatever the case, on the field's row with a
/// question on the row below, until RETURN takes one or Up Arrow cancels.
SearchResult search_descriptions(std::string_view pattern, const CodeTable& table, int row);

}  // namespace faunarc
