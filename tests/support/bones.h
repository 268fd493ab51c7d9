#pragma once

// File sets as the tests see them. Nothing here uses the programs' own code, so that a fault in a
// layout cannot hide by being made in both writing and reading.

#include <array>
#include <initializer_list>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace faunarc::test {

/// The contents of the files in a folder, by their paths from there.
using Folder = std::map<std::string, std::string>;

/// The code file of every test, and the codes of its eight fields; "-" is the empty code.
extern const std::string code_file;
extern const std::array<std::vector<std::string>, 8> field_codes;

/// The code file with its species and anatomy tables as full as they may be, the codes added to
/// them named S6 and A8 onwards, and the codes of its fields.
extern const std::string full_code_file;
extern const std::array<std::vector<std::string>, 8> full_field_codes;

/// Codes as long as a range's limit may be, in order; and the code file with them added to the
/// end of each field's table, after those of field_codes.
extern const std::array<std::string, 3> longest_codes;
extern const std::string longest_code_file;

/// An entry with all that it refers to.
struct Bone {
    using Measurements = std::vector<std::pair<int, float>>;
    using Butchery = std::vector<std::array<int, 3>>;
    using DentalAging = std::vector<std::pair<int, int>>;

    Bone noted(std::string text) &&;
    Bone measured(Measurements values) &&;
    Bone butchered(Butchery sets) &&;
    Bone aged(DentalAging teeth) &&;

    bool has_items() const;
    auto operator<=>(const Bone&) const = default;

    std::string context;
    std::array<int, 8> codes{};
    int multiplier = 1;
    std::optional<std::string> comment;
    Measurements measurements;
    Butchery butchery;
    DentalAging dental_aging;
};

using Bones = std::vector<Bone>;

std::ostream& operator<<(std::ostream& out, const Bone& bone);

/// The codes are separated by blanks, and those left out at the end are empty.
Bone bone(std::string context, const std::string& codes, int multiplier = 1);

/// The Anatomy numbers of the teeth.
constexpr int lm1 = 5;
constexpr int um1 = 6;
constexpr int inc = 7;

/// A few entries in three contexts: a deleted one, multipliers, and every kind of item.
Bones small_assemblage();

/// Entries with few enough values for many to be alike; some are deleted, some carry items, and
/// each context text comes in many runs.
Bones random_bones(std::mt19937& random, int count);

Bones live(Bones bones);
long specimens(const Bones& bones);

/// A number with its low byte first.
std::string number(long long value, int width);

/// Bytes written as pairs of hexadecimal digits between blanks.
std::string hex(const std::string& pairs);

/// The body of a file behind the header that covers it.
std::string with_header(const std::string& body);

std::string context_file(const std::vector<std::string>& texts);
std::string index_file(const std::array<int, 7>& keys, const std::vector<int>& slots);

/// The seven files of a set, with a context record for each run of one text.
Folder set_files(const std::string& name, const Bones& bones);

/// What a run that puts a new set in place records before its first rename: the length and the
/// checksum of each of the seven new files, as they will be when they take their names (the data
/// file still begins with "****"). The files are found by the set's name and their extensions.
std::string replacement_record(const std::string& name, const Folder& files);

/// The files of a set that a run was stopped in putting in the place of the old one, once the
/// new data file had taken its name: it still begins with "****", the first few new companions
/// have their names too, and the others lie beside the old ones (if any) with "$" added. The
/// record of the run lies beside them as NAME.RP~.
Folder set_mid_replacement(const std::string& name, const std::optional<Bones>& old,
                           const Bones& bones, int in_place);

/// Which files of a folder make up a set.
struct SetName {
    SetName(const char* its_name, char its_designator = '~', std::string its_contexts = "");

    std::string name;
    char designator;
    std::string contexts;
};

/// Every entry, deleted ones included; nothing when a header or a live entry is damaged.
std::optional<Bones> read_set(const Folder& folder, const SetName& set);

}  // namespace faunarc::test
