#pragma once

#include "fileset/config.h"

namespace faunarc::entry {

/// Lets the user switch the options, and saves them. They are in force even if that fails.
void options_screen(Options& options);

}  // namespace faunarc::entry
