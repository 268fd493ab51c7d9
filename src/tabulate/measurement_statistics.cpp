/*
 * Lists the measurements of each species and anatomy, with a line for each entry, and puts the
 * mean, standard deviation, extremes and number of cases below. One pass over a group fills the
 * lines and also gathers the values by measurement code, from which the statistics are worked out.
 * The map of columns then governs the output: lines and summary both walk it, which keeps every
 * figure under its own head.
 */
#include <algorithm>
#include <cmath>
#include <map>

#include "console/format.h"
#include "tabulate/listing.h"
#include "tabulate/tables.h"

namespace faunarc::tabulate {
namespace {

/// A value stands for as many cases as its entry's multiplier says.
struct Observation {
    double value;
    Count cases;
};

// A figure that cannot be given stays empty, and the writers put a mark in its place.
struct Statistics {
    std::optional<double> mean;
    std::optional<double> standard_deviation;
    std::optional<double> minimum;
    std::optional<double> maximum;
    Count cases = 0;
};

// Pairs each label with the member it shows, so both outputs print the same lines in the same
// order. The cases are a count and not an optional figure, so they are written separately.
constexpr std::pair<std::string_view, std::optional<double> Statistics::*> summary_lines[] = {
    {"MEAN", &Statistics::mean},
    {"STANDARD DEVIATION", &Statistics::standard_deviation},
    {"MINIMUM", &Statistics::minimum},
    {"MAXIMUM", &Statistics::maximum},
};

// Keeps a view of the context's text, which must outlive the table.
struct MeasuredEntry {
    std::string_view context;
    std::map<CodeNumber, double> values;

    /// A value that is not above 0 counts in the statistics, but its cell is left empty.
    std::optional<double> shown_value(CodeNumber code) const {
        const auto found = values.find(code);
        return found != values.end() && found->second > 0 ? std::optional(found->second)
                                                          : std::nullopt;
    }
};

using Columns = std::map<CodeNumber, Statistics>;

struct MeasurementTable {
    ListingHead head;
    std::vector<MeasuredEntry> entries;
    Columns columns;
};

// The deviations are summed from the finished mean: a sum of squares would lose them in rounding
// when many values lie close together.
Statistics statistics_of(const std::vector<Observation>& observations) {
    // Needs at least one observation, which holds because a code gets its list only when a value
    // is added to it. The multipliers play no part in the extremes: a value with 0 cases can still
    // be the minimum.
    const auto [least, greatest] = std::ranges::minmax(observations, {}, &Observation::value);
    Statistics result{.minimum = least.value, .maximum = greatest.value};
    double sum = 0;
    for (const auto& [value, cases] : observations) {
        // A value of 2 with 2 cases and a value of 5 with 1 give a sum of 9 over 3 cases, hence a
        // mean of 3.
        sum += value * static_cast<double>(cases);
        result.cases += cases;
    }
    // Without cases there is nothing to divide by, so the mean and the deviation stay empty while
    // the extremes are kept.
    if (result.cases == 0) {
        return result;
    }
    const double mean = sum / static_cast<double>(result.cases);
    result.mean = mean;
    // The deviation is given from three cases on; one or two leave it empty.
    if (result.cases > 2) {
        double squares = 0;
        for (const auto& [value, cases] : observations) {
            squares += (value - mean) * (value - mean) * static_cast<double>(cases);
        }
        // Divides by one less than the cases. For the values 2, 2 and 5 the squares add up to 1 +
        // 1 + 4 = 6, and the root of 6 / 2 is about 1.73. The lower bound of 0 keeps a negative
        // sum, possible with negative multipliers, from reaching the root.
        result.standard_deviation =
            std::sqrt(std::max(squares, 0.0) / static_cast<double>(result.cases - 1));
    }
    return result;
}

MeasurementTable measure_prescan(const Tabulation& job, Group group) {
    const DecodedEntry first = job.source.read(group.front());
    MeasurementTable table{{heading_of(first, job.codes)}};
    std::map<CodeNumber, std::vector<Observation>> observations;
    for (const EntryNumber number : group) {
        const DecodedEntry decoded = job.source.read(number);
        MeasuredEntry& line = table.entries.emplace_back(MeasuredEntry{decoded.context});
        const ItemReference item = job.source.auxiliary->record_of(decoded.entry).measurements;
        for (const Measurement& measurement : read_measurements(*job.source.items, item)) {
            // If an entry has the same measurement twice, the line shows the later value, but both
            // count in the statistics.
            line.values[measurement.code] = measurement.value();
            observations[measurement.code].push_back(
                {measurement.value(), decoded.entry.multiplier});
        }
    }
    // The meaning of a measurement code depends on the anatomy. The first entry's will do for all,
    // because the groups are split by anatomy.
    const CodeTable& codes = job.codes.measurements_of(first.entry.codes[Field::anatomy]);
    for (const auto& [code, of_code] : observations) {
        // Heads and statistics are added in the same ascending order of codes, so the two stay in
        // step.
        table.head.columns.push_back(codes.code(code));
        table.columns[code] = statistics_of(of_code);
    }
    return table;
}

// A value takes 6 characters and a space, so the text for a missing one must be 7 wide as well.
std::string cell_text(std::optional<double> value, const std::string& without_value) {
    return value ? format_decimals(*value, 2, 6) + ' ' : without_value;
}

void measure_header(const ListingHead& head, Printout& out) {
    out_puts("\n\n" + head.heading.species + "  " + head.heading.anatomy + '\n' + column_line(head),
             out);
}

void measure_values(const MeasuredEntry& entry, const Columns& columns, Printout& out) {
    out_puts(fit_left(entry.context, line_label_width), out);
    // Walks the group's columns and not the entry's own values, so a measurement that the entry
    // lacks still takes up its cell.
    for (const auto& [code, statistics] : columns) {
        out_puts(cell_text(entry.shown_value(code), "   .   "), out);
    }
    out_putc('\n', out);
}

void measure_statistics(const Columns& columns, Printout& out) {
    for (const auto& [label, figure] : summary_lines) {
        out_puts('\n' + fit_left(label, line_label_width), out);
        for (const auto& [code, statistics] : columns) {
            out_puts(cell_text(statistics.*figure, " ***** "), out);
        }
    }
    out_puts('\n' + fit_left("CASES", line_label_width), out);
    for (const auto& [code, statistics] : columns) {
        out_puts(format_long(statistics.cases, 6) + ' ', out);
    }
    out_putc('\n', out);
}

void measure_header(const ListingHead& head, Worksheet& sheet) {
    write_head(head, sheet);
}

void measure_values(const MeasuredEntry& entry, const Columns& columns, Worksheet& sheet) {
    sheet.wks_label(entry.context);
    for (const auto& [code, statistics] : columns) {
        const std::optional<double> value = entry.shown_value(code);
        // The empty cell is stepped over and not filled with text, unlike a missing figure in the
        // summary.
        value ? sheet.wks_number(*value, CellFormat::two_decimals) : sheet.skip();
    }
    sheet.down(1);
}

void measure_statistics(const Columns& columns, Worksheet& sheet) {
    for (const auto& [label, figure] : summary_lines) {
        sheet.wks_label(label, Align::left);
        for (const auto& [code, statistics] : columns) {
            const std::optional<double> value = statistics.*figure;
            // A missing figure gets a mark here, which sets it apart from a cell that was merely
            // left empty.
            value ? sheet.wks_number(*value, CellFormat::two_decimals)
                  : sheet.wks_label(" **** ", Align::left);
        }
        sheet.down(1);
    }
    sheet.wks_label("CASES", Align::left);
    for (const auto& [code, statistics] : columns) {
        sheet.wks_integer(statistics.cases);
    }
    sheet.down(1);
}

void write(const MeasurementTable& table, auto& output) {
    measure_header(table.head, output);
    for (const MeasuredEntry& entry : table.entries) {
        measure_values(entry, table.columns, output);
    }
    // Comes after the lines but was worked out before them, since the set of columns had to be
    // known for the first line.
    measure_statistics(table.columns, output);
}

}  // namespace

void tabulate_measurements(const Tabulation& job) {
    const auto measure_group = [&](Group group) {
        lay_out(measure_prescan(job, group), job.output);
    };
    for_each_group(job.source, job.entries, Grouping::anatomy, measure_group);
}

}  // namespace faunarc::tabulate
