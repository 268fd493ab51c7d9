#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace faunarc {

/// The eight coded fields of an entry.
enum class Field {
    species,
    anatomy,
    side,
    part,
    fragment,
    proximal_aging,
    distal_aging,
    condition,
};

constexpr int field_count = 8;

constexpr std::array<Field, field_count> all_fields = {
    Field::species,  Field::anatomy,        Field::side,         Field::part,
    Field::fragment, Field::proximal_aging, Field::distal_aging, Field::condition,
};

constexpr int number_of(Field field) {
    return static_cast<int>(field);
}

/// One value for each field.
template <typename Value>
struct PerField {
    std::array<Value, field_count> values{};

    constexpr Value& operator[](Field field) { return values[number_of(field)]; }
    constexpr const Value& operator[](Field field) const { return values[number_of(field)]; }
    bool operator==(const PerField&) const = default;
};

/// The position of a code in its table, from 0. Files store this, never the code's text.
using CodeNumber = std::uint16_t;
using Codes = PerField<CodeNumber>;

/// The position of an entry in its data file, from 0. The user sees it counted from 1.
using EntryNumber = std::uint32_t;

/// The position of a context record or an auxiliary record in its file, from 1.
using RecordNumber = std::uint16_t;

/// A sum of multipliers.
using Count = std::int64_t;

/// One specimen, or as many like ones as the multiplier says.
struct FaunalEntry {
    RecordNumber context_number = 0;
    Codes codes;
    std::int16_t multiplier = 1;
    RecordNumber auxiliary_number = 0;  ///< 0 when it has no auxiliary data.

    bool deleted() const { return multiplier == 0; }
    bool operator==(const FaunalEntry&) const = default;
};

struct Measurement {
    /// The code is a position in the measurement set that the entry's Anatomy names.
    static Measurement of(CodeNumber code, float value) { return {code, value * 4}; }

    double value() const { return static_cast<double>(stored) / 4; }

    CodeNumber code = 0;
    float stored = 0;  ///< Four times the value, as in the file, so that a copy is exact.
};

struct ButcherySet {
    CodeNumber type = 0;
    CodeNumber location = 0;
    CodeNumber direction = 0;
};

struct DentalAging {
    CodeNumber tooth = 0;  ///< An Anatomy code.
    CodeNumber aging_code = 0;
};

/// All that an entry can carry beyond its codes. An empty list is an item that is not there.
struct AuxiliaryData {
    std::optional<std::string> comment;
    std::vector<Measurement> measurements;
    std::vector<ButcherySet> butchery;
    std::vector<DentalAging> dental_aging;
};

constexpr std::size_t longest_comment = 65535;
constexpr std::size_t most_measurements = 50;
constexpr std::size_t most_butchery_sets = 8;
constexpr std::size_t most_dental_agings = 8;

}  // namespace faunarc
