#pragma once

#include "console/program.h"

namespace faunarc::recode {

/// Writes a subfile with reassigned codes, or saves the criteria for one.
void recode_main(Arguments arguments);

}  // namespace faunarc::recode
