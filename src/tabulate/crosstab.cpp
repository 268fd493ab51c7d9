/*
 * Counts the whole data file by two keys, the row's and the column's, and writes the table as
 * text, as a worksheet or as a DIF file. It makes one pass over the file, gathers the sums under
 * packed numbers, and turns these into an ordered grid with captions. One template then writes the
 * grid, calling the crosstab_ functions in a fixed order, and the type of the output selects their
 * overloads. A new kind of output needs an overload of each.
 */
#include <unordered_map>

#include "console/format.h"
#include "tabulate/grid.h"
#include "tabulate/tables.h"

namespace faunarc::tabulate {
namespace {

// The flag tells the row writers that the captions have no code, only the context's text as
// description.
struct CrossTable : Grid {
    bool rows_are_contexts;
};

/// The sums by the row's code or context number, in the high half, and the column's code.
/// They are taken in file order: that is much faster than the index's, and a sum has no order.
std::unordered_map<std::uint32_t, Count> sum_cells(Source& source, std::optional<Field> row_field,
                                                   Field column_field) {
    std::unordered_map<std::uint32_t, Count> sums;
    for (EntryReader reader(source.data); !reader.at_end();) {
        // Deleted entries are still in the file and are passed over here.
        if (const FaunalEntry entry = reader.read(); !entry.deleted()) {
            // Done for each counted entry, even when the rows are codes and the context number is
            // not used for the sum.
            source.contexts.check(entry.context_number);
            const std::uint32_t row = row_field ? entry.codes[*row_field] : entry.context_number;
            // Row 3 and column 7 share the key 3 * 65536 + 7 = 196615. The column must stay within
            // 16 bits, or it would spill into the row.
            sums[row << 16 | entry.codes[column_field]] += entry.multiplier;
        }
    }
    return sums;
}

CrossTable count(const Tabulation& job) {
    // Left empty when the first key is the context, which has no code field; the rest of the
    // function takes that as its sign.
    const std::optional<Field> row_field = field_of(job.hierarchy[0]);
    // The column has to be a code field: value() throws for a key that has none.
    const Field column_field = field_of(job.hierarchy[1]).value();

    // A row is a code, or a context text that several records may hold.
    using RowValue = std::pair<CodeNumber, std::string_view>;
    GridCounter<RowValue> counter;
    for (const auto& [cell, sum] : sum_cells(job.source, row_field, column_field)) {
        const auto row = static_cast<std::uint16_t>(cell >> 16);
        // Context rows are keyed by text, so records 4 and 9 with the same text and sums of 2 and
        // 3 become one row with 5. The unused half of the key is held constant, so that it cannot
        // split or reorder rows.
        counter.add(row_field ? RowValue(row, {}) : RowValue(0, job.source.contexts.text(row)),
                    static_cast<CodeNumber>(cell), sum);
    }
    const auto row_caption = [&](const RowValue& row) {
        // The text is copied into the caption here, so the finished table no longer depends on the
        // views in the counter.
        return row_field ? caption_of(job.codes[*row_field], row.first)
                         : Caption{"", std::string(row.second)};
    };
    return {counter.grid(row_caption, captions_from(job.codes[column_field])), !row_field};
}

void crosstab_header(const CrossTable& table, Printout& out) {
    out_puts(crosstab_table_start, out);
    out_puts(column_heads(table, &Caption::description), out);
    // The text before the bar is as wide as the label of a row, 25 characters, which keeps the
    // codes under the descriptions.
    out_puts("\n            ********     | " + column_heads(table, &Caption::code), out);
    out_puts(crosstab_total_head, out);
    out_puts(grid_rule(table) + '\n', out);
}

void crosstab_row_label(const Caption& caption, bool /*is_context*/, Printout& out) {
    out_puts(row_head(caption), out);
}

void crosstab_cell(std::optional<Count> cell, Printout& out) {
    // Five characters either way. Unlike the dot, a printed 0 means that entries fell here and
    // their multipliers add up to 0.
    out_puts(cell ? format_long(*cell, 4) + ' ' : "   . ", out);
}

void crosstab_row_end(Count total, Printout& out) {
    out_puts("|  " + format_long(total, 5), out);
}

void crosstab_totals(const CrossTable& table, Printout& out) {
    out_puts(grid_rule(table) + "\n\n * Col. Total *          |", out);
    for (const Count total : table.column_totals()) {
        out_puts(format_long(total, 5), out);
    }
    out_puts(" |" + format_long(table.grand_total(), 7) + '\n', out);
}

// Room is asked for before the first cell is written. A table of 10 rows and 5 columns needs 14
// rows and 8 columns.
void crosstab_header(const CrossTable& table, Worksheet& sheet) {
    // Two rows of heads, and a blank row and the totals under the rows; two columns of heads, and
    // the totals beside the columns.
    Worksheet::require_room(table.rows.size() + 4, table.columns.size() + 3);
    write_column_heads(table, &Caption::description, sheet, 2);
    write_column_heads(table, &Caption::code, sheet, 2);
    sheet.wks_label("TOTAL");
}

void crosstab_row_label(const Caption& caption, bool is_context, Worksheet& sheet) {
    // A context row has no code, so it starts at column 1, where the other rows have their
    // description.
    sheet.down(1, is_context ? 1 : 0);
    if (!is_context) {
        sheet.wks_label(caption.code);
        sheet.wks_column_width(1);
    }
    sheet.wks_label(caption.description);
}

void crosstab_cell(std::optional<Count> cell, Worksheet& sheet) {
    cell ? sheet.wks_number(*cell) : sheet.skip();
}

void crosstab_row_end(Count total, Worksheet& sheet) {
    sheet.wks_number(total);
}

void crosstab_totals(const CrossTable& table, Worksheet& sheet) {
    sheet.down(2, 1);
    sheet.wks_label("* Col. Total *");
    for (const Count total : table.column_totals()) {
        sheet.wks_number(total);
    }
    sheet.wks_number(table.grand_total());
}

void crosstab_header(const CrossTable& table, DifFile& dif) {
    // The sizes must match what is written later: the label and the total add two vectors, and the
    // heads add one tuple. With 5 columns and 10 rows that makes 7 vectors and 11 tuples.
    dif.begin(table.columns.size() + 2, table.rows.size() + 1);
    dif.begin_tuple();
    dif.text("");
    for (const Caption& column : table.columns) {
        dif.text(column.code);
    }
    dif.text("TOTAL");
}

void crosstab_row_label(const Caption& caption, bool is_context, DifFile& dif) {
    dif.begin_tuple();
    dif.text(is_context ? caption.description : caption.code);
}

void crosstab_cell(std::optional<Count> cell, DifFile& dif) {
    // An empty cell must still be written, since a tuple's values are told apart only by their
    // position.
    cell ? dif.number(*cell) : dif.text("");
}

void crosstab_row_end(Count total, DifFile& dif) {
    dif.number(total);
}

// A DIF file is data for other programs, to which a row of totals would be one more row.
void crosstab_totals(const CrossTable& /*table*/, DifFile& /*dif*/) {}

void write(const CrossTable& table, auto& output) {
    crosstab_header(table, output);
    for (const Grid::Row& row : table.rows) {
        crosstab_row_label(row.caption, table.rows_are_contexts, output);
        for (const std::optional<Count> cell : row.cells) {
            crosstab_cell(cell, output);
        }
        crosstab_row_end(row.total(), output);
    }
    // A table without rows ends after its header.
    if (!table.rows.empty()) {
        crosstab_totals(table, output);
    }
}

}  // namespace

void cross_tabulate(const Tabulation& job) {
    const CrossTable table = count(job);
    // The visit instantiates write() for each kind of output that the job can hold.
    std::visit([&](auto& output) { write(table, output); }, job.output);
}

}  // namespace faunarc::tabulate
