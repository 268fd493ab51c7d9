#pragma once

#include <initializer_list>
#include <string>

#include "fileset/set_file.h"

namespace faunarc {

/// Ends the program, before anything is written, when one of the inputs from which a run saves
/// what it can was cut short and a file already has the output's name: what is whole of the input
/// may be less than that file holds, so it is saved only where no file is.
void claim_salvage_output(std::initializer_list<const SetFile*> inputs,
                          const std::string& output_name);

}  // namespace faunarc
