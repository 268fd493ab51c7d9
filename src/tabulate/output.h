#pragma once

#include <variant>

#include "console/banner.h"
#include "console/printout.h"
#include "fileset/config.h"
#include "tabulate/dif.h"
#include "tabulate/worksheet.h"

namespace faunarc::tabulate {

constexpr Banner banner{"TABULATE: PRINTOUT", Style::normal};

/// Where the tables go, and so what form they take.
using Output = std::variant<Printout, Worksheet, DifFile>;

/// Asks for the device and, for a file, its format and name, and opens it.
Output choose_output_device(const PathTable& paths, bool offer_dif);

/// Lays out a counted table that has no DIF form, by the function write beside it.
template <typename Table>
void lay_out(const Table& table, Output& output) {
    if (auto* const sheet = std::get_if<Worksheet>(&output)) {
        write(table, *sheet);
    } else {
        write(table, std::get<Printout>(output));
    }
}

}  // namespace faunarc::tabulate
