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
    return choice == '2' ? Grouping::context : Grouping::anatomy;
}

ButcheryTables butchery_group(const Tabulation& job, Group group, Grouping grouping) {
    std::map<CodeNumber, GridCounter<CodeNumber>> by_type;
    for (const EntryNumber number : group) {
        const FaunalEntry entry = job.source.data.entry(number);
        const ItemReference item = job.source.auxiliary->record_of(entry).butchery;
        for (const ButcherySet& set : read_butchery(*job.source.items, item)) {
            by_type[set.type].add(set.location, set.direction, entry.multiplier);
        }
    }
    ButcheryTables tables{heading_of(job.source.read(group.front()), job.codes)};
    if (grouping != Grouping::context) {
        tables.heading.context.clear();
    }
    for (const auto& [type, counter] : by_type) {
        tables.sections.push_back({job.codes.butchery_type.description(type),
                                   counter.grid(captions_from(job.codes.butchery_location),
                                                captions_from(job.codes.butchery_direction))});
    }
    return tables;
}

std::string butchery_cell(Count count) {
    return count != 0 ? format_long(count, 5) : "  .  ";
}

void butchery_cell(Count count, Worksheet& sheet) {
    count != 0 ? sheet.wks_integer(count) : sheet.skip();
}

void write(const ButcheryTables& tables, Printout& out) {
    out_puts(ruled_heading(tables.heading), out);
    for (const auto& [type, marks] : tables.sections) {
        out_puts("\n\n\n-------- " + type + " -------", out);
        out_puts(grid_corner, out);
        out_puts(column_heads(marks, &Caption::code).append(total_head) + grid_rule(marks), out);
        for (const Grid::Row& row : marks.rows) {
            out_puts(row_head(row.caption), out);
            for (const std::optional<Count>& cell : row.cells) {
                out_puts(butchery_cell(cell.value_or(0)), out);
            }
            out_puts("| " + butchery_cell(row.total()), out);
        }
        out_puts(grid_rule(marks) + row_head({"", "Total:"}), out);
        for (const Count total : marks.column_totals()) {
            out_puts(butchery_cell(total), out);
        }
        out_puts("| " + butchery_cell(marks.grand_total()), out);
    }
}

void write_section(const Section& section, Worksheet& sheet) {
    sheet.down(2);
    sheet.wks_label(section.type, Align::left);
    write_column_heads(section.marks, &Caption::code, sheet, 2);
    sheet.wks_label("TOTAL");
    for (const Grid::Row& row : section.marks.rows) {
        sheet.down(1);
        sheet.wks_label(row.caption.code);
        sheet.wks_label(row.caption.description);
        for (const std::optional<Count>& cell : row.cells) {
            butchery_cell(cell.value_or(0), sheet);
        }
        butchery_cell(row.total(), sheet);
    }
    sheet.down(1, 1);
    sheet.wks_label("Total");
    for (const Count total : section.marks.column_totals()) {
        butchery_cell(total, sheet);
    }
    butchery_cell(section.marks.grand_total(), sheet);
}

void write(const ButcheryTables& tables, Worksheet& sheet) {
    sheet.down(2, 1);
    sheet.wks_column_width(1);
    sheet.wks_label(tables.heading.species, Align::left);
    sheet.wks_label(tables.heading.anatomy, Align::left);
    sheet.skip();
    sheet.wks_label(tables.heading.context, Align::left);
    for (const Section& section : tables.sections) {
        write_section(section, sheet);
    }
}

}  // namespace

void tabulate_butchery(const Tabulation& job) {
    const Grouping grouping = choose_context_separation();
    const ScopedStyle style(Style::bright);
    for_each_group(job.source, job.entries, grouping,
                   [&](Group group) { lay_out(butchery_group(job, group, grouping), job.output); });
}

}  // namespace faunarc::tabulate
