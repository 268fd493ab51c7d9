#pragma once

#include "console/program.h"

namespace faunarc::tabulate {

/// Prints one of the six tables from a data file and its tabulation index.
void tabulate_main(Arguments arguments);

}  // namespace faunarc::tabulate
