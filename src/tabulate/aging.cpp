/*
 * Counts the aging codes of each species, anatomy by anatomy, and writes them as text or into a
 * worksheet. The job's entries are cut into species groups and these again into anatomy groups, so
 * the index must already keep such entries together. Each species is counted in full before it is
 * laid out, and the writers work from the finished counts without going back to the files.
 */
#include <map>

#include "console/format.h"
#include "tabulate/tables.h"

namespace faunarc::tabulate {
namespace {

struct AgingCount {
    std::string description;
    Count count;
};

/// The proximal and the distal code of one number stand side by side.
struct AgingLine {
    AgingCount proximal;
    AgingCount distal;
};

struct AnatomyCounts {
    std::string anatomy;
    std::vector<AgingLine> lines;
    Count total = 0;
};

struct SpeciesCounts {
    bool is_first = false;
    std::string species;
    std::vector<AnatomyCounts> anatomies;
    Count total = 0;
};

// A code without a description is shown as "Not Recorded", so the cell is never blank.
AgingCount described(const CodeTable& table, CodeNumber code, Count count) {
    const std::string description = table.description(code);
    return {description.empty() ? "Not Recorded" : description, count};
}

// Sums multipliers, not entries. An entry with proximal code 3, distal code 5 and multiplier 2
// adds 2 to the first sum of code 3 and 2 to the second sum of code 5, but only 2 to the total.
AnatomyCounts count_anatomy(const Tabulation& job, Group group) {
    // The first entry speaks for the whole group, which therefore must not be empty.
    AnatomyCounts counts{heading_of(job.source.read(group.front()), job.codes).anatomy};
    std::map<CodeNumber, std::pair<Count, Count>> by_code;
    for (const EntryNumber number : group) {
        const FaunalEntry entry = job.source.data.entry(number);
        by_code[entry.codes[Field::proximal_aging]].first += entry.multiplier;
        by_code[entry.codes[Field::distal_aging]].second += entry.multiplier;
        counts.total += entry.multiplier;
    }
    for (const auto& [code, sums] : by_code) {
        // A line is dropped only when both sums are 0. A code found on one side alone keeps its
        // line, with 0 on the other side.
        if (sums.first != 0 || sums.second != 0) {
            counts.lines.push_back({described(job.codes[Field::proximal_aging], code, sums.first),
                                    described(job.codes[Field::distal_aging], code, sums.second)});
        }
    }
    return counts;
}

SpeciesCounts count_species(const Tabulation& job, Group group) {
    // The first species is known by its address: its group begins where the job's entries begin.
    SpeciesCounts counts{.is_first = group.data() == job.entries.data(),
                         .species = heading_of(job.source.read(group.front()), job.codes).species};
    for_each_group(job.source, group, Grouping::anatomy, [&](Group anatomy) {
        counts.total += counts.anatomies.emplace_back(count_anatomy(job, anatomy)).total;
    });
    return counts;
}

std::string with_leader(const AgingCount& aging) {
    // The sign is taken off here and put back before the padding zeros, so that -7 comes out as
    // -0007 and not as 00-7.
    const std::string digits = format_long(std::abs(aging.count));
    // Dots fill the description up to 30 characters: "Not Recorded" has 12 and gets 18 dots, and a
    // count of 7 follows as 0007.
    return aging.description + repeated('.', 30 - std::ssize(aging.description)) +
           (aging.count < 0 ? "-" : "") + repeated('0', 4 - std::ssize(digits)) + digits;
}

void write(const SpeciesCounts& counts, Printout& out) {
    const std::string rule = repeated('-', 80);
    // Only the first species writes a rule above itself. Each species ends with a rule, which
    // serves as the upper one for the next.
    out_puts(counts.is_first ? rule + '\n' + counts.species : '\n' + counts.species + '\n', out);
    for (const AnatomyCounts& anatomy : counts.anatomies) {
        out_puts("\n==========\n    " + anatomy.anatomy +
                     "\n     PROXIMAL AGING                       DISTAL AGING"
                     "\n     --------------                       ------------\n",
                 out);
        for (const AgingLine& line : anatomy.lines) {
            out_puts("     " + with_leader(line.proximal) + "   " + with_leader(line.distal) + '\n',
                     out);
        }
        out_puts("Total " + anatomy.anatomy + " = " + format_long(anatomy.total) + '\n', out);
    }
    out_puts("     Total " + counts.species + " = " + format_long(counts.total) + '\n' + rule, out);
}

void write_count(const AgingCount& aging, Worksheet& sheet) {
    sheet.wks_label(aging.description);
    sheet.wks_number(aging.count);
}

void write(const SpeciesCounts& counts, Worksheet& sheet) {
    sheet.down(1);
    sheet.wks_label(counts.species, Align::left);
    for (const AnatomyCounts& anatomy : counts.anatomies) {
        sheet.down(1, 1);
        sheet.wks_label(anatomy.anatomy, Align::left);
        sheet.down(1, 1);
        sheet.wks_label("PROXIMAL AGING");
        // Steps over the column of the proximal counts, so that the second head stands above the
        // distal descriptions.
        sheet.skip();
        sheet.wks_label("DISTAL AGING");
        for (const AgingLine& line : anatomy.lines) {
            sheet.down(1, 1);
            write_count(line.proximal, sheet);
            write_count(line.distal, sheet);
        }
        sheet.down(1, 1);
        write_count({"Total " + anatomy.anatomy, anatomy.total}, sheet);
    }
    sheet.down(1, 1);
    write_count({"Total " + counts.species, counts.total}, sheet);
    sheet.down(1);
    // The widths of the two description columns are set once, with the first species.
    if (counts.is_first) {
        sheet.wks_column_width(1);
        sheet.wks_column_width(3);
    }
}

}  // namespace

void tabulate_aging(const Tabulation& job) {
    for_each_group(job.source, job.entries, Grouping::species,
                   [&](Group group) { lay_out(count_species(job, group), job.output); });
}

}  // namespace faunarc::tabulate
