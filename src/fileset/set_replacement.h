#pragma once

#include <string_view>

#include "fileset/set_names.h"

namespace faunarc {

/// What a failure leaves once a new set has replaced the old one.
constexpr std::string_view replacement_left_to_finish =
    "The new set is in place; the next program to open it finishes it.";

/// Finishes the replacement of the set, if a run committed one and stopped before it was complete:
/// the drafts that are left take their names, the data file its header, and the set then reads as
/// the new one. Anything else, a set that is only damaged included, is left as it is. A program
/// that only reads may call this too: it holds the set alone for that moment, and ends with
/// "Cannot open" if another program has it.
void finish_replacement(const SetNames& names);

}  // namespace faunarc
