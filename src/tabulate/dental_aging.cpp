/*
 * Lists the age that each tooth points to, with a line for each entry and a column for each tooth
 * found in the group. A first pass over the group decodes the items and collects the teeth; the
 * lines are then filled up so that all have the same cells. Only after that is the table written,
 * because the column heads come first and depend on every entry.
 */
#include <map>
#include <set>

#include "console/format.h"
#include "tabulate/listing.h"
#include "tabulate/tables.h"

namespace faunarc::tabulate {
namespace {

/// No value, an age, or the mark of an aging code that the code file does not have.
using AgeCell = std::variant<std::monostate, Count, std::string>;

// Holds a view of the context's text and not a copy, so that text must outlive the table.
struct AgedEntry {
    std::string_view context;
    std::map<CodeNumber, AgeCell> teeth;
};

struct DentalTable {
    ListingHead head;
    std::vector<AgedEntry> entries;  ///< Each with a cell for every tooth of the group.
};

AgeCell cell_for(CodeNumber aging_code, const CodeTables& codes) {
    const std::optional<int> age = codes.numerical_age(aging_code);
    // With no age on record, the cell shows the aging code's own text instead.
    if (!age) {
        return codes.aging_code.code(aging_code);
    }
    // An age of 0 is a value and is shown, while a negative one leaves the cell empty.
    return *age >= 0 ? AgeCell(Count{*age}) : AgeCell();
}

DentalTable dental_prescan(const Tabulation& job, Group group) {
    DentalTable table{{heading_of(job.source.read(group.front()), job.codes)}};
    std::set<CodeNumber> teeth;
    for (const EntryNumber number : group) {
        const DecodedEntry decoded = job.source.read(number);
        // This reference is good only until the next entry is added, which may move the list; it
        // is not kept beyond this pass of the loop.
        AgedEntry& line = table.entries.emplace_back(AgedEntry{decoded.context});
        const ItemReference item = job.source.auxiliary->record_of(decoded.entry).dental_aging;
        for (const DentalAging& aging : read_dental_aging(*job.source.items, item)) {
            // If an entry has the same tooth twice, the later aging replaces the earlier one.
            line.teeth[aging.tooth] = cell_for(aging.aging_code, job.codes);
            teeth.insert(aging.tooth);
        }
    }
    for (const CodeNumber tooth : teeth) {
        table.head.columns.push_back(job.codes[Field::anatomy].code(tooth));
        for (AgedEntry& line : table.entries) {
            // Adds an empty cell only where the tooth is missing. The writers walk a line's own
            // cells without looking at the heads, so a gap would shift the rest to the left. With
            // teeth 3, 5 and 8 in the group, an entry that has only 5 gets empty cells for 3 and
            // 8.
            line.teeth.try_emplace(tooth);
        }
    }
    return table;
}

std::string cell_text(const AgeCell& cell) {
    if (const auto* const age = std::get_if<Count>(&cell)) {
        // Two digits and five spaces make 7 characters, the step of the column heads and the width
        // of the other cells.
        return format_long(*age, 2) + "     ";
    }
    const auto* const mark = std::get_if<std::string>(&cell);
    return fit_left(mark != nullptr ? *mark : " .", 7);
}

void dental_header(const ListingHead& head, Printout& out) {
    out_puts("\n-----------\n" + head.heading.species + "  " + head.heading.anatomy +
                 "\n                           Numerical Age Values"
                 "\n                           --------------------\n" +
                 column_line(head),
             out);
}

void dental_values(const AgedEntry& entry, Printout& out) {
    out_puts(fit_left(entry.context, line_label_width), out);
    // The map runs by tooth code, the same order in which the heads were added.
    for (const auto& [tooth, cell] : entry.teeth) {
        out_puts(cell_text(cell), out);
    }
    out_putc('\n', out);
}

void dental_group_end(Printout& out) {
    out_putc('\n', out);
}

void dental_header(const ListingHead& head, Worksheet& sheet) {
    write_head(head, sheet);
}

void dental_values(const AgedEntry& entry, Worksheet& sheet) {
    sheet.wks_label(entry.context);
    for (const auto& [tooth, cell] : entry.teeth) {
        if (const auto* const age = std::get_if<Count>(&cell)) {
            sheet.wks_number(*age);
        } else if (const auto* const mark = std::get_if<std::string>(&cell)) {
            sheet.wks_label(*mark);
        } else {
            sheet.skip();
        }
    }
    // The move comes after the line, since the header already ends on the first line's first cell.
    sheet.down(1);
}

void dental_group_end(Worksheet& sheet) {
    // Leaves a blank row after the group.
    sheet.down(1);
}

void write(const DentalTable& table, auto& output) {
    dental_header(table.head, output);
    for (const AgedEntry& entry : table.entries) {
        dental_values(entry, output);
    }
    dental_group_end(output);
}

}  // namespace

void tabulate_dental_aging(const Tabulation& job) {
    const auto dental_group = [&](Group group) { lay_out(dental_prescan(job, group), job.output); };
    for_each_group(job.source, job.entries, Grouping::anatomy, dental_group);
}

}  // namespace faunarc::tabulate
