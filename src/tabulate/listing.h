#pragma once

#include <string>
#include <vector>

#include "tabulate/walk.h"
#include "tabulate/worksheet.h"

namespace faunarc::tabulate {

/// The head of a table with a line for each entry: the measurements and the dental aging values.
struct ListingHead {
    Heading heading;
    std::vector<std::string> columns;
};

/// The width of the label in front of each line.
constexpr int line_label_width = 30;

/// The line of column heads.
std::string column_line(const ListingHead& head);

/// The heading and the column heads, down to the first line's first cell.
void write_head(const ListingHead& head, Worksheet& sheet);

}  // namespace faunarc::tabulate
