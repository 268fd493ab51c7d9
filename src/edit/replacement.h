#pragma once

#include "edit/view.h"

namespace faunarc::edit {

/// Has the user replace an entry and its auxiliary data. Nothing in the set changes until the
/// replacement is complete, and then it is on the disk before the user is told so.
void replace_entry(Workbench& bench, FileSet& set, EntryNumber number, View view);

}  // namespace faunarc::edit
