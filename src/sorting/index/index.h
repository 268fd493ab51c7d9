#pragma once

#include "console/program.h"

namespace faunarc::index {

/// Sorts a data file into an index file by seven keys of the user's choice.
void index_main(Arguments arguments);

}  // namespace faunarc::index
