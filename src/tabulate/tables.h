#pragma once

#include "tabulate/output.h"
#include "tabulate/walk.h"

namespace faunarc::tabulate {

/// All that a table is made from, and where it goes.
struct Tabulation {
    Source& source;
    const CodeTables& codes;
    Hierarchy hierarchy;
    Group entries;  ///< Those that take part, in index order; not for the cross-tabulation.
    Output& output;
};

/// Specimens by the first key of the hierarchy down the page, and the second across it.
void cross_tabulate(const Tabulation& job);

/// Specimens by proximal and by distal aging, for each anatomy of each species.
void tabulate_aging(const Tabulation& job);

/// Each measured entry and the statistics of each measurement, for each species and anatomy.
void tabulate_measurements(const Tabulation& job);

/// Marks by location and direction, for each type of mark on each species and anatomy, and in
/// each context if the user, who is asked, wants them apart.
void tabulate_butchery(const Tabulation& job);

/// The numerical age of each tooth of each entry, for each species and anatomy.
void tabulate_dental_aging(const Tabulation& job);

/// Specimens by side and aging state, for each species, anatomy and context.
void tabulate_side_by_aging(const Tabulation& job);

}  // namespace faunarc::tabulate
