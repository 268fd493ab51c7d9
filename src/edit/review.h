#pragma once

#include "fileset/file_set.h"
#include "forms/workbench.h"

namespace faunarc::edit {

/// Steps through the entries from a record number on, until Esc.
void review_records(Workbench& bench, FileSet& set);

/// Steps through those that match a pattern, until Esc or until none does.
void search_records(Workbench& bench, FileSet& set);

}  // namespace faunarc::edit
