#pragma once

#include "console/program.h"

namespace faunarc::combine {

/// Appends the live entries of any number of file sets to one.
void combine_main(Arguments arguments);

}  // namespace faunarc::combine
