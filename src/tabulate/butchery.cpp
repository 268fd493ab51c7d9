/*
 * Tabulates butchery marks, with one table for each type of mark, by location and direction. The
 * user first chooses whether contexts are kept apart, and that answer sets the grouping for the
 * whole run. Each group of entries is then accumulated into grids and laid out as text or in a
 * worksheet. Both outputs share the code for a row's counts, which picks the cell writers by the
 * type of the output.
 */
#include "console/format.h"
#include "console/keys.h"
#include "console/video.h"
#include "tabulate/grid.h"
#include "tabulate/tables.h"

namespace faunarc::tabulate {
namespace {

/// The marks of one type, by location down the page and direction across it.
struct Section {
    std::string type;
    Grid marks;
};

// One group's tables; the list of sections is empty when none of its entries has a butchery mark,
// and then the heading is written alone.
struct ButcheryTables {
    Heading heading;
    std::vector<Section> sections;
};

Grouping choose_context_separation() {
    clear_from_row(2);
    draw_box({7, 10, 13, 45}, Style::bright);
    put_labels({
        {8, 15, Style::bright, "Choose desired output:"},
        {10, 13, Style::key, "1"},
        {10, 15, Style::bright, "Do not separate contexts."},
        {12, 13, Style::key, "2"},
        {12, 15, Style::bright, "List each context separately."},
    });
    const char choice = choose_letter("12");
    clear_from_row(2);
    // Either answer is a level at which the entries are split; grouping by anatomy lets entries
    // from different contexts fall into one table.
    return choice == '2' ? Grouping::context : Grouping::anatomy;
}

ButcheryTables butchery_accumulate(const Tabulation& job, Group group, Grouping grouping) {
    // Ordered by the type's code, which becomes the order of the sections.
    std::map<CodeNumber, GridCounter<CodeNumber>> by_type;
    for (const EntryNumber number : group) {
        const FaunalEntry entry = job.source.data.entry(number);
        const ItemReference item = job.source.auxiliary->record_of(entry).butchery;
        for (const ButcherySet& set : read_butchery(*job.source.items, item)) {
            // Each set adds the entry's whole multiplier. An entry with multiplier 3 and two sets
            // of the same type, location and direction adds 6 to that one cell.
            by_type[set.type].add(set.location, set.direction, entry.multiplier);
        }
    }
    ButcheryTables tables{heading_of(job.source.read(group.front()), job.codes)};
    if (grouping != Grouping::context) {
        // The heading was read from the first entry. Its context does not hold for a group that
        // spans several, so it is taken out.
        tables.heading.context.clear();
    }
    for (const auto& [type, counter] : by_type) {
        tables.sections.push_back({job.codes.butchery_type.description(type),
                                   counter.grid(captions_from(job.codes.butchery_location),
                                                captions_from(job.codes.butchery_direction))});
    }
    return tables;
}

void butchery_cell(Count count, Printout& out) {
    // Both forms are 5 characters wide, to stay under the column heads. Counts that cancel out to
    // 0 look the same as an empty cell.
    out_puts(count != 0 ? format_long(count, 5) : "  .  ", out);
}

void butchery_row_total(Count total, Printout& out) {
    out_puts("| ", out);
    butchery_cell(total, out);
}

void butchery_cell(Count count, Worksheet& sheet) {
    // Stepping over the cell still moves on by one column, so the counts after it stay in place.
    count != 0 ? sheet.wks_integer(count) : sheet.skip();
}

void butchery_row_total(Count total, Worksheet& sheet) {
    butchery_cell(total, sheet);
}

// Serves ordinary rows and the total row alike. The row's own sum comes last, so for the total row
// it is the grand total.
void write_counts(const Grid::Row& row, auto& output) {
    for (const std::optional<Count>& cell : row.cells) {
        butchery_cell(cell.value_or(0), output);
    }
    butchery_row_total(row.total(), output);
}

void butchery_columns(const Grid& marks, Printout& out) {
    out_puts(crosstab_table_start, out);
    out_puts(column_heads(marks, &Caption::code).append(crosstab_total_head), out);
    out_puts(grid_rule(marks), out);
}

void butchery_table(const Section& section, Printout& out) {
    out_puts("\n\n\n-------- " + section.type + " -------", out);
    butchery_columns(section.marks, out);
    for (const Grid::Row& row : section.marks.rows) {
        out_puts(row_head(row.caption), out);
        write_counts(row, out);
    }
    // The label is given here, so the caption that total_row() brings along is not printed.
    out_puts(grid_rule(section.marks) + row_head({"", "Total:"}), out);
    write_counts(section.marks.total_row(), out);
}

void write(const ButcheryTables& tables, Printout& out) {
    out_puts(ruled_heading(tables.heading), out);
    for (const Section& section : tables.sections) {
        butchery_table(section, out);
    }
}

void butchery_table(const Section& section, Worksheet& sheet) {
    sheet.down(2);
    sheet.wks_label(section.type, Align::left);
    // The heads start at column 2 because the code and the description of each row take columns 0
    // and 1.
    write_column_heads(section.marks, &Caption::code, sheet, 2);
    sheet.wks_label("TOTAL");
    for (const Grid::Row& row : section.marks.rows) {
        sheet.down(1);
        sheet.wks_label(row.caption.code);
        sheet.wks_label(row.caption.description);
        write_counts(row, sheet);
    }
    // Starts at column 1, under the descriptions, so that the totals fall under their own columns.
    sheet.down(1, 1);
    sheet.wks_label("Total");
    write_counts(section.marks.total_row(), sheet);
}

void write(const ButcheryTables& tables, Worksheet& sheet) {
    sheet.down(2, 1);
    sheet.wks_column_width(1);
    sheet.wks_label(tables.heading.species, Align::left);
    sheet.wks_label(tables.heading.anatomy, Align::left);
    // Leaves one column free between the anatomy and the context.
    sheet.skip();
    sheet.wks_label(tables.heading.context, Align::left);
    for (const Section& section : tables.sections) {
        butchery_table(section, sheet);
    }
}

}  // namespace

void tabulate_butchery(const Tabulation& job) {
    // Asked once, before the walk, so that one answer holds for all groups.
    const Grouping grouping = choose_context_separation();
    const ScopedStyle style(Style::bright);
    const auto butchery_group = [&](Group group) {
        lay_out(butchery_accumulate(job, group, grouping), job.output);
    };
    for_each_group(job.source, job.entries, grouping, butchery_group);
}

}  // namespace faunarc::tabulate
