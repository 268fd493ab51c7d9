#pragma once

#include "console/program.h"

namespace faunarc::subselect {

/// Writes a subfile of the live entries that fall in the ranges which the user types.
void subselect_main(Arguments arguments);

}  // namespace faunarc::subselect
