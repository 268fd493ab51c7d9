#pragma once

#include "console/program.h"

namespace faunarc::compact {

/// Rewrites a file set in sorted order, without deleted entries, merging equal ones.
void compact_main(Arguments arguments);

}  // namespace faunarc::compact
