#pragma once

#include <optional>

#include "console/banner.h"
#include "fileset/file_set.h"
#include "fileset/index_file.h"
#include "forms/workbench.h"

namespace faunarc::entry {

constexpr Banner banner{"FAUNARC: FILE AND RETRIEVE"};

/// The subfile's designator on row 1, if the set in use is a subfile.
void show_subfile(const SetChoice& set);

/// A fresh screen with the names of the data file and the context file on its first two rows.
void show_file_names(const SetChoice& set);

/// Opens the set for a listing, with the alternative contexts if there are any.
FileSet open_for_listing(const Workbench& bench);

/// An index and the name that the user gave it.
struct ChosenIndex : Index {
    std::string name;
};

/// Asks for an index of the set's data file. When the one named does not fit it, and would give
/// a listing that lacks entries, the user is told so and there is none. So too when the entries
/// are out of order in the first so many keys, as after an edit: their totals would be split.
std::optional<ChosenIndex> choose_index(const PathTable& paths, FileSet& set,
                                        int ordered_levels = 0);

/// Asks for Esc at the cursor, and waits for it.
void wait_for_escape();

}  // namespace faunarc::entry
