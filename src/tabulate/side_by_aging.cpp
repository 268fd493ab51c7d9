/*
 * Counts the specimens of each group of one species, anatomy and context by side, with a column
 * for each pair of proximal and distal aging codes. for_each_group hands over the groups; each is
 * counted into a Grid and then laid out by a single write, which serves text and worksheet alike
 * through overloads of the header, row and total functions. Counting has to be finished before the
 * header is written, since the heads and the length of the rule come from the columns found.
 */
#include "console/format.h"
#include "tabulate/grid.h"
#include "tabulate/tables.h"

namespace faunarc::tabulate {
namespace {

/// A proximal and a distal aging code.
using AgingState = std::pair<CodeNumber, CodeNumber>;

/// A column has two heads, one over the other.
constexpr auto proximal_head = &Caption::code;
// The description is borrowed for the lower head, here and in state_caption, so these captions
// hold no description at all.
constexpr auto distal_head = &Caption::description;

struct SideTable {
    Heading heading;
    Grid counts;
};

SideTable aging_state_prescan(const Tabulation& job, Group group) {
    GridCounter<CodeNumber, AgingState> counter;
    for (const EntryNumber number : group) {
        const FaunalEntry entry = job.source.data.entry(number);
        counter.add(entry.codes[Field::side],
                    {entry.codes[Field::proximal_aging], entry.codes[Field::distal_aging]},
                    entry.multiplier);
    }
    // A code with an empty text gets an asterisk, so that its column still has a head.
    const auto head = [&](Field field, CodeNumber code) {
        const std::string text = job.codes[field].code(code);
        return text.empty() ? "*" : text;
    };
    const auto state_caption = [&](const AgingState& state) {
        return Caption{head(Field::proximal_aging, state.first),
                       head(Field::distal_aging, state.second)};
    };
    // The first entry can speak for its group: species, anatomy and context are equal throughout
    // it, and for_each_group never hands over an empty one.
    return {heading_of(job.source.read(group.front()), job.codes),
            counter.grid(captions_from(job.codes[Field::side]), state_caption)};
}

// Twelve blanks and seven characters a column set the right edge of a head over that of its
// counts. The first head fills characters 13 to 18; in a row, the count follows a caption of 15
// and ends at 18 too. Change this only together with aging_state_side_row.
std::string head_line(const Grid& counts, std::string Caption::*text) {
    std::string line = "\n            ";
    for (const Caption& column : counts.columns) {
        line += fit_right(column.*text, 6) + ' ';
    }
    return line;
}

std::string aging_state_rule(const Grid& counts) {
    // Two characters longer than the line of heads: with three columns that line has 12 + 21 + 10
    // = 43, and the rule 45.
    return repeated('-', 24 + 7 * std::ssize(counts.columns)) + '\n';
}

void aging_state_header(const SideTable& table, Printout& out) {
    out_puts(ruled_heading(table.heading) + '\n' + head_line(table.counts, proximal_head) +
                 head_line(table.counts, distal_head) + "   | Total\n" +
                 aging_state_rule(table.counts),
             out);
}

void aging_state_side_row(const Grid::Row& row, Printout& out) {
    out_puts(fit_left(row.caption.description, 15), out);
    for (const std::optional<Count>& cell : row.cells) {
        out_puts(format_long(cell.value_or(0), 3) + "    ", out);
    }
    out_puts("| " + format_long(row.total(), 3) + '\n', out);
}

void aging_state_total(const Grid& counts, Printout& out) {
    out_puts(aging_state_rule(counts), out);
    aging_state_side_row(counts.total_row(), out);
}

void aging_state_header(const SideTable& table, Worksheet& sheet) {
    // The total row before this one left the position just below itself, so two more rows down
    // leave two blank rows between tables.
    sheet.down(2);
    sheet.wks_column_width(0);
    sheet.wks_label(table.heading.species, Align::left);
    sheet.wks_label(table.heading.anatomy, Align::left);
    sheet.skip();
    sheet.wks_label(table.heading.context, Align::left);
    write_column_heads(table.counts, proximal_head, sheet, 1);
    write_column_heads(table.counts, distal_head, sheet, 1);
    sheet.wks_label("Total");
    sheet.down(1);
}

void aging_state_side_row(const Grid::Row& row, Worksheet& sheet) {
    sheet.wks_label(row.caption.description);
    for (const std::optional<Count>& cell : row.cells) {
        sheet.wks_integer(cell.value_or(0));
    }
    sheet.wks_integer(row.total());
    sheet.down(1);
}

void aging_state_total(const Grid& counts, Worksheet& sheet) {
    aging_state_side_row(counts.total_row(), sheet);
}

void write(const SideTable& table, auto& output) {
    aging_state_header(table, output);
    for (const Grid::Row& row : table.counts.rows) {
        aging_state_side_row(row, output);
    }
    aging_state_total(table.counts, output);
}

}  // namespace

void tabulate_side_by_aging(const Tabulation& job) {
    const auto aging_state_group = [&](Group group) {
        lay_out(aging_state_prescan(job, group), job.output);
    };
    for_each_group(job.source, job.entries, Grouping::context, aging_state_group);
}

}  // namespace faunarc::tabulate
