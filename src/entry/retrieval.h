#pragma once

#include "console/printout.h"
#include "forms/workbench.h"

namespace faunarc::entry {

/// Lists the live entries, each with its auxiliary data, in the order of the data file.
void retrieve_raw_data(const Workbench& bench, Printout& out);

/// Asks for an index, and lists them in its order under headings for its first three keys.
void retrieve_indexed_file(const Workbench& bench, Printout& out);

}  // namespace faunarc::entry
