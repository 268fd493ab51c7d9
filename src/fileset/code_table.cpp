/*
 * Keeps the lines of a code file split into fields, and answers questions about them by position.
 * Lines come in through add_line; find_code turns a code into its line's number, and code_field
 * turns a number back into text. The queries about an Anatomy or an Aging Code rest on code_field
 * too. A number beyond its table gets a fallback from each of them, so callers need not test it
 * first.
 */
#include "fileset/code_table.h"

#include <algorithm>

#include "console/text.h"

namespace faunarc {
namespace {

// Positions count from 0, behind the code in field 0 and its description in field 1. Position 2
// serves two tables: the set in an Anatomy line, the age in an Aging Code line.
constexpr std::size_t measurement_set_field = 2;
constexpr std::size_t dental_class_field = 3;
constexpr std::size_t numerical_age_field = 2;

std::optional<int> first_digit(std::string_view field) {
    if (field.empty() || !is_digits(field.substr(0, 1))) {
        return std::nullopt;
    }
    return field.front() - '0';
}

}  // namespace

// Starts with one empty field, so even an empty line has the front() that the searches read. Two
// backslashes in a row leave an empty field between them.
void CodeTable::add_line(std::string_view line) {
    std::vector<std::string>& fields = lines_.emplace_back(1);
    for (const char character : line) {
        if (character == '\\') {
            fields.emplace_back();
        } else {
            fields.back() += character;
        }
    }
}

// Lines from the "(" onward keep their numbers, and code_field still reads them.
std::size_t CodeTable::searchable_size() const {
    const auto stops_lookups = [](const auto& fields) { return fields.front().starts_with('('); };
    return std::ranges::find_if(lines_, stops_lookups) - lines_.begin();
}

std::optional<CodeNumber> CodeTable::find_code(std::string_view code) const {
    for (std::size_t number = 0, end = searchable_size(); number < end; ++number) {
        if (lines_[number].front() == code) {
            return static_cast<CodeNumber>(number);
        }
    }
    return std::nullopt;
}

std::string_view CodeTable::code_field(std::size_t field, CodeNumber number) const {
    if (number >= size() || field >= lines_[number].size()) {
        return {};
    }
    return lines_[number][field];
}

std::string CodeTable::text(std::size_t field, CodeNumber number) const {
    // A line that exists but lacks the field gives an empty string, not the "?" form.
    return number < size() ? std::string(code_field(field, number)) : '?' + std::to_string(number);
}

const CodeTable& CodeTables::measurements_of(CodeNumber anatomy) const {
    static const CodeTable none;
    const std::optional<int> set =
        first_digit(fields[Field::anatomy].code_field(measurement_set_field, anatomy));
    // Only the first character counts, so "12" picks set 1. Digits 6 to 9 lie beyond the six sets
    // and give the static empty table, which outlives the call as the returned reference needs.
    return set && *set < std::ssize(measurement_sets) ? measurement_sets[*set] : none;
}

DentalClass CodeTables::dental_class(CodeNumber anatomy) const {
    return {
        first_digit(fields[Field::anatomy].code_field(dental_class_field, anatomy)).value_or(0)};
}

std::optional<int> CodeTables::numerical_age(CodeNumber code) const {
    if (code >= aging_code.size()) {
        return std::nullopt;
    }
    return leading_integer(aging_code.code_field(numerical_age_field, code));
}

std::string lookup_form(std::string_view typed_code, const Options& options) {
    return options.is_on(Option::case_sensitive_codes) ? std::string(typed_code)
                                                       : upper_case(typed_code);
}

}  // namespace faunarc
