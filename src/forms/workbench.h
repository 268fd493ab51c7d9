#pragma once

#include "fileset/code_table.h"
#include "fileset/command_line.h"
#include "forms/caliper.h"

namespace faunarc {

/// What the analyst has at hand for a whole run of entry or edit.
struct Workbench : Settings {
    CodeTables codes;
    Caliper caliper{caliper_port()};
};

}  // namespace faunarc
