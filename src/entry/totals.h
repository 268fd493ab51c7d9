#pragma once

#include "console/printout.h"
#include "forms/workbench.h"

namespace faunarc::entry {

/// Asks for an index, and prints the specimen count of each group of its first few keys, every
/// total ahead of those of the groups inside it. Tells whether it did: an index that is turned
/// down leaves the printout untouched.
bool total_indexed_file(const Workbench& bench, Printout& out);

}  // namespace faunarc::entry
