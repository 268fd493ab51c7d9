#pragma once

#include "console/program.h"

namespace faunarc::tabselect {

/// Writes the tabulation subfile, of the entries that carry certain items or fall in ranges.
void tabselect_main(Arguments arguments);

}  // namespace faunarc::tabselect
