#pragma once

#include "console/printout.h"
#include "forms/workbench.h"

namespace faunarc::entry {

/// Lists the live entries, each with its auxiliary data, in the order of the data file. Always
/// tells that it made the listing. Each listing that is made ends with the cursor where its
/// caller asks for Esc, once the printout is complete.
bool retrieve_raw_data(const Workbench& bench, Printout& out);

/// Asks for an index, and lists them in its order under headings for its first three keys. Tells
/// whether it did: an index that is turned down leaves the printout untouched.
bool retrieve_indexed_file(const Workbench& bench, Printout& out);

}  // namespace faunarc::entry
