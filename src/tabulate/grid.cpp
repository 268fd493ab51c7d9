/*
 * Adds up a grid's rows and columns and makes the pieces of text and the worksheet heads that
 * several tables share. The column width used for the heads also sets the length of the rule, so
 * the two change together.
 */
#include "tabulate/grid.h"

#include <numeric>

#include "console/format.h"

namespace faunarc::tabulate {
namespace {

constexpr int code_width = 5;
constexpr int description_width = 20;

}  // namespace

Count Grid::Row::total() const {
    Count sum = 0;
    for (const std::optional<Count>& cell : cells) {
        sum += cell.value_or(0);
    }
    return sum;
}

std::vector<Count> Grid::column_totals() const {
    std::vector<Count> totals(columns.size());
    for (const Row& row : rows) {
        for (std::size_t column = 0; column < totals.size(); ++column) {
            // Relies on each row having a cell for every column, as GridCounter builds them.
            totals[column] += row.cells[column].value_or(0);
        }
    }
    return totals;
}

Count Grid::grand_total() const {
    const std::vector<Count> totals = column_totals();
    // Each cell belongs to one column, so the column totals add up to the whole table.
    return std::reduce(totals.begin(), totals.end());
}

Grid::Row Grid::total_row() const {
    const std::vector<Count> totals = column_totals();
    // Every cell is filled, so a column that adds up to 0 holds 0 and is not empty.
    return {{.description = "Total"}, {totals.begin(), totals.end()}};
}

std::string column_heads(const Grid& grid, std::string Caption::*text) {
    std::string heads;
    for (const Caption& column : grid.columns) {
        heads += fit_left(column.*text, code_width);
    }
    return heads;
}

std::string row_head(const Caption& caption) {
    return '\n' + fit_left(caption.code, code_width) +
           fit_left(caption.description, description_width) + "| ";
}

std::string grid_rule(const Grid& grid) {
    // Grows by 5 dashes a column: a grid of 4 columns gets 34 + 20 = 54.
    return '\n' + repeated('-', 34 + code_width * std::ssize(grid.columns));
}

void write_column_heads(const Grid& grid, std::string Caption::*text, Worksheet& sheet,
                        int first_column) {
    sheet.down(1, first_column);
    for (const Caption& column : grid.columns) {
        sheet.wks_label(column.*text);
    }
}

}  // namespace faunarc::tabulate
