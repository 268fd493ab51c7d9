#pragma once

#include "fileset/index_file.h"

namespace faunarc::index {

/// Has the user pick the seven keys, on rows 3 to 25.
Hierarchy choose_sort_keys();

}  // namespace faunarc::index
