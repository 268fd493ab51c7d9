#pragma once

#include "console/program.h"

namespace faunarc::edit {

/// Reviews and searches a data file, and deletes and replaces entries in place.
void edit_main(Arguments arguments);

}  // namespace faunarc::edit
