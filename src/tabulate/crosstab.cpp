#include <unordered_map>

#include "console/format.h"
#include "tabulate/grid.h"
#include "tabulate/tables.h"

namespace faunarc::tabulate {
namespace {

struct CrossTable : Grid {
    bool rows_are_contexts;
};

/// The sums by the row's code or context number, in the high half, and the column's code.
/// They are taken in file order: that is much faster than the index's, and a sum has no order.
std::unordered_map<std::uint32_t, Count> sum_cells(Source& source, std::optional<Field> row_field,
                                                   Field column_field) {
    std::unordered_map<std::uint32_t, Count> sums;
    for (EntryReader reader(source.data); !reader.at_end();) {
        if (const FaunalEntry entry = reader.read(); !entry.deleted()) {
            source.contexts.check(entry.context_number);
            const std::uint32_t row = row_field ? entry.codes[*row_field] : entry.context_number;
            sums[row << 16 | entry.codes[column_field]] += entry.multiplier;
        }
    }
    return sums;
}

CrossTable count(const Tabulation& job) {
    const std::optional<Field> row_field = field_of(job.hierarchy[0]);
    const Field column_field = field_of(job.hierarchy[1]).value();

    // A row is a code, or a context text that several records may hold.
    using RowValue = std::pair<CodeNumber, std::string_view>;
    GridCounter<RowValue> counter;
    for (const auto& [cell, sum] : sum_cells(job.source, row_field, column_field)) {
        const auto row = static_cast<std::uint16_t>(cell >> 16);
        counter.add(row_field ? RowValue(row, {}) : RowValue(0, job.source.contexts.text(row)),
                    static_cast<CodeNumber>(cell), sum);
    }
    const auto row_caption = [&](const RowValue& row) {
        return row_field ? caption_of(job.codes[*row_field], row.first)
                         : Caption{"", std::string(row.second)};
    };
    return {counter.grid(row_caption, captions_from(job.codes[column_field])), !row_field};
}

void write(const CrossTable& table, Printout& out) {
    out_puts(grid_corner, out);
    out_puts(column_heads(table, &Caption::description), out);
    out_puts("\n            ********     | " + column_heads(table, &Caption::code), out);
    out_puts(total_head, out);
    out_puts(grid_rule(table) + '\n', out);
    if (table.rows.empty()) {
        return;
    }
    for (const Grid::Row& row : table.rows) {
        out_puts(row_head(row.caption), out);
        for (const std::optional<Count>& cell : row.cells) {
            out_puts(cell ? format_long(*cell, 4) + ' ' : "   . ", out);
        }
        out_puts("|  " + format_long(row.total(), 5), out);
    }
    out_puts(grid_rule(table) + "\n\n * Col. Total *          |", out);
    for (const Count total : table.column_totals()) {
        out_puts(format_long(total, 5), out);
    }
    out_puts(" |" + format_long(table.grand_total(), 7) + '\n', out);
}

void write_row(const Grid::Row& row, bool is_context, Worksheet& sheet) {
    sheet.down(1, is_context ? 1 : 0);
    if (!is_context) {
        sheet.wks_label(row.caption.code);
        sheet.wks_column_width(1);
    }
    sheet.wks_label(row.caption.description);
    for (const std::optional<Count>& cell : row.cells) {
        cell ? sheet.wks_number(*cell) : sheet.skip();
    }
    sheet.wks_number(row.total());
}

void write(const CrossTable& table, Worksheet& sheet) {
    write_column_heads(table, &Caption::description, sheet, 2);
    write_column_heads(table, &Caption::code, sheet, 2);
    sheet.wks_label("TOTAL");
    if (table.rows.empty()) {
        return;
    }
    for (const Grid::Row& row : table.rows) {
        write_row(row, table.rows_are_contexts, sheet);
    }
    sheet.down(2, 1);
    sheet.wks_label("* Col. Total *");
    for (const Count total : table.column_totals()) {
        sheet.wks_number(total);
    }
    sheet.wks_number(table.grand_total());
}

void write(const CrossTable& table, DifFile& dif) {
    dif.begin(table.columns.size() + 2, table.rows.size() + 1);
    dif.begin_tuple();
    dif.text("");
    for (const Caption& column : table.columns) {
        dif.text(column.code);
    }
    dif.text("TOTAL");
    for (const Grid::Row& row : table.rows) {
        dif.begin_tuple();
        dif.text(table.rows_are_contexts ? row.caption.description : row.caption.code);
        for (const std::optional<Count>& cell : row.cells) {
            cell ? dif.number(*cell) : dif.text("");
        }
        dif.number(row.total());
    }
}

}  // namespace

void cross_tabulate(const Tabulation& job) {
    const CrossTable table = count(job);
    std::visit([&](auto& output) { write(table, output); }, job.output);
}

}  // namespace faunarc::tabulate
