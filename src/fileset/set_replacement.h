#pragma once

#include <string_view>

#include "fileset/set_names.h"

namespace faunarc {

/// What a failure leaves once a new set has replaced the old one.
constexpr std::string_view replacement_left_to_finish =
    "The new set is in place; the next program to open it finishes it.";

/// What a failure leaves once the new set is complete.
constexpr std::string_view new_set_in_place = "The new set is in place all the same.";

/// Finishes the replacement of the set, if a run committed one and stopped before it was complete,
/// from what that run left and recorded: the data file begins with "****" and is the one that the
/// record beside it describes, and so is every companion, under its name or as a draft, whatever
/// its number of names. The drafts take their names, the data file its header, the record goes,
/// and the set reads as the new one. Where a companion is neither, the set is refused before
/// anything is written, with the names of those files and how to get the set back. Anything else,
/// a data file that no record describes included, is left for opening the set to report. A
/// program that only reads may call this too: it holds the set alone for that moment, and ends
/// with "Cannot open" if another program has it.
void finish_replacement(const SetNames& names);

}  // namespace faunarc
