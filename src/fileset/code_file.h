#pragma once

#include <string>

#include "fileset/code_table.h"
#include "fileset/config.h"

namespace faunarc {

/// Loads the set's own code file or, when it has none, the master. A line that is too long, or one
/// too many for its section, ends the program: it would shift the numbers of the codes after it.
CodeTables load_code_file(const std::string& set_name, const PathTable& paths);

/// Gives the set a copy of the master code file if it has no code file of its own, so that later
/// changes to the master cannot change what its numbers mean.
void make_data_code_file(const PathTable& paths, const std::string& set_name);

}  // namespace faunarc
