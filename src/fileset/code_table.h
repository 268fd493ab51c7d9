#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fileset/config.h"
#include "fileset/records.h"

namespace faunarc {

/// The valid codes of one field. A code's number is the position of its line.
class CodeTable {
public:
    /// Adds a line whose fields are separated by backslashes.
    void add_line(std::string_view line);

    std::size_t size() const { return lines_.size(); }

    /// How many lines can be looked up: lookups stop at a code that begins with "(".
    std::size_t searchable_size() const;

    /// The number of the first line with exactly this code.
    std::optional<CodeNumber> find_code(std::string_view code) const;

    /// A field of a line; empty when the line, or that field of it, is missing.
    std::string_view code_field(std::size_t field, CodeNumber number) const;

    /// A number beyond the table, from data coded with another code file, reads "?" and the number.
    std::string code(CodeNumber number) const { return text(0, number); }
    std::string description(CodeNumber number) const { return text(1, number); }

private:
    std::string text(std::size_t field, CodeNumber number) const;

    std::vector<std::vector<std::string>> lines_;
};

/// What an Anatomy is to dental aging.
struct DentalClass {
    int digit = 0;

    bool is_jaw() const { return digit == 1 || digit == 2; }
    bool is_tooth() const { return digit >= 3; }

    /// Teeth of class 3 sit in jaws of class 1, those of 4 in 2, and those of 5 in either.
    bool holds(DentalClass tooth) const { return tooth.digit == digit + 2 || tooth.digit == 5; }
};

/// The eighteen tables of a code file.
struct CodeTables {
    PerField<CodeTable> fields;
    std::array<CodeTable, 6> measurement_sets;
    CodeTable butchery_type;
    CodeTable butchery_location;
    CodeTable butchery_direction;
    CodeTable aging_code;

    const CodeTable& operator[](Field field) const { return fields[field]; }

    /// The measurement codes of an Anatomy; none when its line names no set.
    const CodeTable& measurements_of(CodeNumber anatomy) const;

    DentalClass dental_class(CodeNumber anatomy) const;

    /// The age that an Aging Code stands for; nothing for a code beyond the table.
    std::optional<int> numerical_age(CodeNumber code) const;
};

/// A typed code as it is looked up: in upper case, unless the options distinguish the cases.
std::string lookup_form(std::string_view typed_code, const Options& options);

}  // namespace faunarc
