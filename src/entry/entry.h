#pragma once

#include "console/program.h"

namespace faunarc::entry {

/// Files new entries, lists and totals a data file, and keeps the options.
void entry_main(Arguments arguments);

}  // namespace faunarc::entry
