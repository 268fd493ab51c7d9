#include "forms/entry_printout.h"

#include "console/format.h"
#include "console/labels.h"

namespace faunarc {
namespace {

constexpr std::string_view indent = "          ";

void print_in(Style style, std::string_view text, Printout& out) {
    const ScopedStyle scoped(style);
    out_puts(text, out);
}

void print_comment(const std::string& comment, Printout& out) {
    print_in(Style::comment, comment + '\n', out);
}

void print_measurements(const std::vector<Measurement>& measurements, const CodeTable& codes,
                        Printout& out) {
    constexpr int per_line = 5;
    carriage_return(out);
    int place = 0;
    for (const Measurement& measurement : measurements) {
        print_at_column(codes.code(measurement.code) + '=' + format_fixed(measurement.value(), 3),
                        15 * (place % per_line), out);
        if (++place % per_line == 0) {
            print_at_column("\n", 0, out);
        }
    }
    print_at_column("\n", 0, out);
}

void print_butchery_heading(Printout& out) {
    print_in(Style::green, "          Butchery\n", out);
}

void print_dental_aging_heading(Printout& out) {
    print_in(Style::yellow, "          Dental Aging\n", out);
}

void print_butchery(const std::vector<ButcherySet>& sets, const CodeTables& codes, Printout& out) {
    for (const ButcherySet& set : sets) {
        out_puts(indent, out);
        out_puts(codes.butchery_type.description(set.type) + ",  " +
                     codes.butchery_location.description(set.location) + ",  " +
                     codes.butchery_direction.description(set.direction) + '\n',
                 out);
    }
    out_putc('\n', out);
}

void print_dental_aging(const std::vector<DentalAging>& agings, const CodeTables& codes,
                        Printout& out) {
    for (const DentalAging& aging : agings) {
        out_puts(indent, out);
        out_puts(codes[Field::anatomy].description(aging.tooth) + ",  " +
                     codes.aging_code.description(aging.aging_code) + '\n',
                 out);
    }
    out_putc('\n', out);
}

std::string text_of(const CodeTable& table, CodeNumber code, bool description) {
    return description ? table.description(code) : table.code(code);
}

}  // namespace

std::string printed_text(const Workbench& bench, Field field, CodeNumber code) {
    return text_of(bench.codes[field], code, bench.options.is_on(Option::print_descriptions));
}

void print_context(std::string_view context, Printout& out) {
    print_in(Style::red, "\n", out);
    print_in(Style::red, context, out);
}

std::string field_texts(const Codes& codes, const CodeTables& tables, bool descriptions) {
    std::string line;
    line.reserve(screen_columns);
    for (const Field field : all_fields) {
        if (field == Field::part && descriptions) {
            line += "\n     ";
        }
        line.append(field < Field::part ? 3 : 1, ' ');
        if (const std::string text = text_of(tables[field], codes[field], descriptions);
            !text.empty()) {
            line += text;
            line += ',';
        }
    }
    line += '\n';
    return line;
}

void print_entry(const Workbench& bench, const DecodedEntry& decoded,
                 std::optional<std::string_view> previous_context, Printout& out) {
    if (decoded.context != previous_context) {
        print_context(decoded.context, out);
    }
    if (bench.options.is_on(Option::print_record_number)) {
        out_puts("\n#" + format_unsigned(decoded.number + 1) + "> ", out);
    } else {
        out_puts("\n  ", out);
    }
    out_puts(format_int(decoded.entry.multiplier), out);
    out_puts(field_texts(decoded.entry.codes, bench.codes,
                         bench.options.is_on(Option::print_descriptions)),
             out);
}

void print_auxiliary_data(const Workbench& bench, const AuxiliaryData& items, CodeNumber anatomy,
                          Printout& out, ScrollWindow list_window) {
    const Options& options = bench.options;
    if (items.comment && !options.is_on(Option::no_comments)) {
        print_comment(*items.comment, out);
    }
    if (!items.measurements.empty() && !options.is_on(Option::no_measurements)) {
        print_measurements(items.measurements, bench.codes.measurements_of(anatomy), out);
    }
    if (!items.butchery.empty() && !options.is_on(Option::no_butchery)) {
        print_butchery_heading(out);
        const ScopedScrollWindow window(list_window.top, list_window.bottom);
        print_butchery(items.butchery, bench.codes, out);
    }
    if (!items.dental_aging.empty() && !options.is_on(Option::no_dental_aging)) {
        print_dental_aging_heading(out);
        const ScopedScrollWindow window(list_window.top, list_window.bottom);
        print_dental_aging(items.dental_aging, bench.codes, out);
    }
}

}  // namespace faunarc
