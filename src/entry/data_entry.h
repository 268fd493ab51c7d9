#pragma once

#include "forms/workbench.h"

namespace faunarc::entry {

/// Files entries until the user presses Esc. However it ends, short of being killed, the set then
/// holds every entry that was filed and nothing of the one on the screen.
void file_data(Workbench& bench);

}  // namespace faunarc::entry
