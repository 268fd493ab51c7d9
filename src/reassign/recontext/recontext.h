#pragma once

#include "console/program.h"

namespace faunarc::recontext {

/// Writes an alternative context file, or saves the criteria for one.
void recontext_main(Arguments arguments);

}  // namespace faunarc::recontext
