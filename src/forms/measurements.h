#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fileset/code_table.h"
#include "forms/caliper.h"

namespace faunarc {

/// Stores a measurement; one whose code is already there takes the place of the earlier.
void record_measurement(std::vector<Measurement>& measurements, Measurement measurement);

struct MeasurementDialogue {
    const CodeTable& codes;
    Caliper& caliper;
    std::string (*listed_value)(double);
    std::string_view notice;  ///< Stays on the screen under the list.
};

/// Goes on from the measurements given until Esc is pressed or there is no room for more.
std::vector<Measurement> enter_measurements(const MeasurementDialogue& dialogue,
                                            std::vector<Measurement> measurements);

}  // namespace faunarc
