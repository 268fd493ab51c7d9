/*
 * Writes the heads of the tables that have a line for each entry, as text or in a worksheet.
 */
#include "tabulate/listing.h"

#include "console/format.h"

namespace faunarc::tabulate {

std::string column_line(const ListingHead& head) {
    std::string line(27, ' ');
    for (const std::string& column : head.columns) {
        // Each head takes 7 characters, so the cells below must be 7 wide too.
        line += fit_right(column, 6) + ' ';
    }
    return line + '\n';
}

void write_head(const ListingHead& head, Worksheet& sheet) {
    sheet.down(2);
    sheet.wks_column_width(0);
    sheet.wks_label(head.heading.species, Align::left);
    sheet.to_column(2);
    sheet.wks_label(head.heading.anatomy, Align::left);
    // Column 0 is left for the labels of the lines.
    sheet.down(1, 1);
    for (const std::string& column : head.columns) {
        sheet.wks_label(column);
    }
    sheet.down(1);
}

}  // namespace faunarc::tabulate
