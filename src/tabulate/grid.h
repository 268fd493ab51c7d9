#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fileset/code_table.h"
#include "tabulate/worksheet.h"

namespace faunarc::tabulate {

/// What stands at the head of a row or a column.
struct Caption {
    std::string code;
    std::string description;
};

inline Caption caption_of(const CodeTable& table, CodeNumber code) {
    return {table.code(code), table.description(code)};
}

inline auto captions_from(const CodeTable& table) {
    return [&table](CodeNumber code) { return caption_of(table, code); };
}

/// Counts in rows and columns: the shape of the cross-tabulation, and of the butchery and
/// side-by-aging tables.
struct Grid {
    struct Row {
        Caption caption;
        std::vector<std::optional<Count>> cells;  ///< One per column; empty where nothing fell.

        Count total() const;
    };

    std::vector<Count> column_totals() const;
    Count grand_total() const;

    /// The column totals as one more row, described as "Total".
    Row total_row() const;

    std::vector<Caption> columns;
    std::vector<Row> rows;
};

/// Counts by a row and a column value, which come out in ascending order.
template <typename RowValue, typename ColumnValue = CodeNumber>
class GridCounter {
public:
    void add(const RowValue& row, const ColumnValue& column, Count count) {
        rows_[row][column] += count;
        columns_.insert(column);
    }

    Grid grid(const auto& row_caption, const auto& column_caption) const {
        Grid grid;
        for (const ColumnValue& column : columns_) {
            grid.columns.push_back(column_caption(column));
        }
        for (const auto& [value, counts] : rows_) {
            Grid::Row& row = grid.rows.emplace_back(Grid::Row{row_caption(value)});
            for (const ColumnValue& column : columns_) {
                const auto cell = counts.find(column);
                row.cells.push_back(cell != counts.end() ? std::optional(cell->second)
                                                         : std::nullopt);
            }
        }
        return grid;
    }

private:
    std::map<RowValue, std::map<ColumnValue, Count>> rows_;
    std::set<ColumnValue> columns_;
};

/// The pieces of text that the cross-tabulation and the butchery tables share.
std::string column_heads(const Grid& grid, std::string Caption::*text);
std::string row_head(const Caption& caption);
std::string grid_rule(const Grid& grid);
constexpr std::string_view crosstab_table_start = "\n                         | ";
constexpr std::string_view crosstab_total_head = "|   TOTAL";

/// One text of each column's caption on the next row of a worksheet, from the column on.
void write_column_heads(const Grid& grid, std::string Caption::*text, Worksheet& sheet,
                        int first_column);

}  // namespace faunarc::tabulate
