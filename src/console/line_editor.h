#pragma once

#include <string>

#include "platform/key.h"

namespace faunarc {

/// What becomes of the typed text when a key other than RETURN ends it.
enum class Unfinished { dropped, kept };

struct TypedLine {
    std::string text;
    Key ending;
};

/// Reads a line at the cursor, in the attribute in force, until a key that is neither printable
/// nor Backspace ends it. A full field takes only Backspace and RETURN.
TypedLine edit_line(int max_length, Unfinished unfinished = Unfinished::dropped);

/// As edit_line, again and again until the text is empty or digits with at most one point.
TypedLine edit_decimal(int max_length, Unfinished unfinished = Unfinished::dropped);

/// As edit_line, again and again until the text is empty or digits. The cursor returns to the
/// start of the field.
TypedLine edit_digits(int max_length, Unfinished unfinished = Unfinished::dropped);

}  // namespace faunarc
