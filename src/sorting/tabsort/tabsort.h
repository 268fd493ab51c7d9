#pragma once

#include "console/program.h"

namespace faunarc::tabsort {

/// Sorts a data file into the tabulation index, in the order that one kind of table needs.
void tabsort_main(Arguments arguments);

}  // namespace faunarc::tabsort
