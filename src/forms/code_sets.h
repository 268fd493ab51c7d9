#pragma once

#include <vector>

#include "fileset/records.h"
#include "forms/workbench.h"

namespace faunarc {

/// These two dialogues go on from the sets given, and end by clearing the screen from a row down.
std::vector<ButcherySet> enter_butchery(const Workbench& bench, std::vector<ButcherySet> sets,
                                        int first_row_to_clear);

/// A jaw takes up to eight teeth, a loose tooth its own aging code, and any other bone nothing.
std::vector<DentalAging> enter_dental_aging(const Workbench& bench, CodeNumber anatomy,
                                            std::vector<DentalAging> agings,
                                            int first_row_to_clear);

}  // namespace faunarc
