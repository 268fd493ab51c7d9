#pragma once

#include <string>

#include "fileset/code_table.h"
#include "selection/ranges.h"

namespace faunarc::tabselect {

/// Reads the nine sections of a selection file, or as many as it has. A line that cannot be taken
/// as it is written ends the program.
RangeSelection read_selection_file(const std::string& name, const CodeTables& codes);

}  // namespace faunarc::tabselect
