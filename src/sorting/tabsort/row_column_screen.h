#pragma once

#include "fileset/index_file.h"

namespace faunarc::tabsort {

/// Has the user pick the keys down and across the page, on rows 3 to 25. They are the first two of
/// the hierarchy, and SPECIES fills the rest.
Hierarchy choose_row_column_keys();

}  // namespace faunarc::tabsort
