/*
 * Turns decoded entries and their auxiliary data into text on a Printout, showing codes or
 * descriptions as the options in the Workbench say. An EntryPrinter builds each entry's line and
 * remembers the last context and the field texts already made; print_entry uses one for a single
 * entry, while a listing should keep one for its whole run. append_field_text sets the blanks and
 * commas for both EntryPrinter and field_texts, so the two layouts cannot drift apart. Auxiliary
 * data is printed apart from the entry's line, block by block, and a block that is empty or
 * switched off leaves no trace.
 */
#include "forms/entry_printout.h"

#include "console/format.h"
#include "console/labels.h"

namespace faunarc {
namespace {

constexpr std::string_view indent = "          ";

// The style holds for this one write only: it ends with the scope of the function.
void print_in(Style style, std::string_view text, Printout& out) {
    const ScopedStyle scoped(style);
    out_puts(text, out);
}

void print_comment(const std::string& comment, Printout& out) {
    print_in(Style::comment, comment + '\n', out);
}

// Five measurements go to a row, 15 columns apart. The seventh has place 6, so it stands at column
// 15 of the second row.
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
    // Ends a row that was not filled. After a full row, which the loop has already ended, it
    // leaves a blank line instead.
    print_at_column("\n", 0, out);
}

void print_butchery_heading(Printout& out) {
    print_in(Style::green, "          Butchery\n", out);
}

void print_dental_aging_heading(Printout& out) {
    print_in(Style::yellow, "          Dental Aging\n", out);
}

// Butchery sets, like dental agings below, are printed as descriptions even when the options ask
// for codes.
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
        // A tooth is itself an anatomy code, so its description comes from the anatomy table.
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

// No newline follows the context, because the text of an entry begins with one.
void print_context(std::string_view context, Printout& out) {
    print_in(Style::red, "\n", out);
    print_in(Style::red, context, out);
}

namespace {

// Blanks before each field, and the comma after a field that has a text.
void append_field_text(std::string& line, Field field, std::string_view text, bool descriptions) {
    if (field == Field::part && descriptions) {
        line += "\n     ";
    }
    // The blanks are added even when the text is empty, so the result is never an empty string.
    // EntryPrinter::field_text relies on that to tell a text already made from one still to make.
    line.append(field < Field::part ? 3 : 1, ' ');
    if (!text.empty()) {
        line += text;
        line += ',';
    }
}

}  // namespace

std::string field_texts(const Codes& codes, const CodeTables& tables, bool descriptions) {
    std::string line;
    line.reserve(screen_columns);
    for (const Field field : all_fields) {
        append_field_text(line, field, text_of(tables[field], codes[field], descriptions),
                          descriptions);
    }
    line += '\n';
    return line;
}

void print_entry(const Workbench& bench, const DecodedEntry& decoded,
                 std::optional<std::string_view> previous_context, Printout& out) {
    EntryPrinter(bench, out, previous_context).print(decoded);
}

// The bench and the printout are kept by reference and must outlive the printer. The choice
// between codes and descriptions is read once, here, so that texts made earlier and later in a
// listing agree.
EntryPrinter::EntryPrinter(const Workbench& bench, Printout& out,
                           std::optional<std::string_view> previous_context)
    : bench_(bench),
      out_(out),
      previous_context_(previous_context),
      descriptions_(bench.options.is_on(Option::print_descriptions)) {}

// The entry's line is written whole: each write costs as much as a short line.
void EntryPrinter::print(const DecodedEntry& decoded) {
    // Without a previous context the comparison is unequal whatever the entry's context is, so the
    // first entry gets its heading even if its context is blank.
    if (decoded.context != previous_context_) {
        print_context(decoded.context, out_);
        previous_context_ = decoded.context;
    }
    if (bench_.options.is_on(Option::print_record_number)) {
        // Entry numbers count from 0 but the user's from 1: entry 0 is shown as "#1> ".
        text_ = "\n#" + format_unsigned(decoded.number + 1) + "> ";
    } else {
        text_ = "\n  ";
    }
    text_ += format_int(decoded.entry.multiplier);
    for (const Field field : all_fields) {
        text_ += field_text(field, decoded.entry.codes[field]);
    }
    text_ += '\n';
    out_puts(text_, out_);
}

// The reference points into the table of texts and may dangle once another code of the same field
// makes that table grow. The caller must use it before asking again.
const std::string& EntryPrinter::field_text(Field field, CodeNumber code) {
    std::vector<std::string>& known = field_texts_[field];
    if (code >= known.size()) {
        // Room for the whole code table is made at once, so the texts are seldom moved. A code
        // past the end still gets its place: code 45 with a table of 40 makes 46 places.
        known.resize(std::max<std::size_t>(code + 1, bench_.codes[field].size()));
    }
    std::string& text = known[code];
    if (text.empty()) {
        append_field_text(text, field, text_of(bench_.codes[field], code, descriptions_),
                          descriptions_);
    }
    return text;
}

// The anatomy must be that of the entry which owns the items, since it selects the table in which
// the measurement codes are looked up.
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
        // Set only after the heading is printed, and given up at the end of this block, so that
        // the dental aging heading is not printed inside it.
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
