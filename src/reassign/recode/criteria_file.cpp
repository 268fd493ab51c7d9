/*
 * Writes criteria as lines of text and reads them back. A line with "|", a field number, a
 * backslash and a new code opens a criterion, and the lines after it give its ranges. Codes become
 * texts by the field's table on writing and are looked up there again on reading, so a range can
 * be understood only after its header.
 */
#include "reassign/recode/criteria_file.h"

#include "console/format.h"
#include "console/text.h"
#include "console/text_file.h"

namespace faunarc::recode {
namespace {

// Codes AB to CD give "AB\CD", equal ends give "AB", and the empty code gives a lone backslash.
std::string line_of(CodeRange range, const CodeTable& table) {
    const std::string lower = table.code(static_cast<CodeNumber>(range.lower));
    const std::string upper = table.code(static_cast<CodeNumber>(range.upper));
    // The empty code is written as a range: alone on the last line it would pass for a stray one.
    return range.lower == range.upper && !lower.empty() ? lower : lower + '\\' + upper;
}

CodeNumber known_code(std::string_view text, const CodeTable& table, const TextFile& file) {
    const std::optional<CodeNumber> code = table.find_code(text);
    if (!code) {
        file.refuse("code \"" + std::string(text) + "\" does not exist in this field");
    }
    // A code is present here, because refuse ends the program.
    return *code;
}

// The line must start with "|", which the caller has tested. For "|3\AB" the number is 3, the
// field is all_fields[2], and the text after the backslash, "AB", is looked up in that field's
// table.
Criterion parse_header(std::string_view line, const CodeTables& codes, const TextFile& file) {
    const int number = leading_integer(line.substr(1));
    const std::size_t backslash = line.find('\\');
    if (number < 1 || number > field_count || backslash == std::string_view::npos) {
        file.refuse("a field number from 1 to 8, a backslash and the new code must follow \"|\"");
    }
    const Field field = all_fields[number - 1];
    return {field, known_code(line.substr(backslash + 1), codes[field], file)};
}

CodeRange parse_range(std::string_view line, const CodeTable& table, const TextFile& file) {
    const RangeText text = split_range(line, longest_code_limit);
    if (!text.fault.empty()) {
        file.refuse(text.fault);
    }
    return {known_code(text.lower, table, file), known_code(text.upper, table, file)};
}

}  // namespace

void write_criteria_file(const std::string& name, const Criteria& criteria,
                         const CodeTables& codes) {
    Stream stream = open_or_exit(name, OpenMode::replace);
    for (const auto& [field, new_code, replaced] : criteria) {
        // Fields are numbered from 1 in the file and from 0 in the program.
        write_text(
            '|' + format_int(number_of(field) + 1) + '\\' + codes[field].code(new_code) + '\n',
            stream);
        for (const CodeRange range : replaced) {
            write_text(line_of(range, codes[field]) + '\n', stream);
        }
    }
    stream.sync();
    stream.close();
}

Criteria read_criteria_file(const std::string& name, const CodeTables& codes) {
    Criteria criteria;
    // The most lines, each of a range of two of the longest codes with its CR LF, and the last.
    constexpr std::size_t most_bytes = (most_criteria_lines + 1) * (2 * longest_code_limit + 3);
    for (TextFile file(name, most_bytes); !file.is_used_up();) {
        const std::string_view line = file.read_line().value();
        // Each line read adds one entry, so 1499 lines fill the list, and only a further line is
        // refused.
        if (is_full(criteria)) {
            file.refuse("a criterion file holds at most 1499 lines");
        }
        if (line.starts_with('|')) {
            criteria.push_back(parse_header(line, codes, file));
        } else if (criteria.empty()) {
            file.refuse("a line with \"|\" must first name the field and the new code");
        } else {
            Criterion& criterion = criteria.back();
            criterion.replaced.push_back(parse_range(line, codes[criterion.field], file));
        }
    }
    return criteria;
}

}  // namespace faunarc::recode
