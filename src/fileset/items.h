#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fileset/records.h"
#include "fileset/set_file.h"
#include "fileset/set_names.h"

namespace faunarc {

/// One more than the offset at which an item begins in its file; 0 when there is no item.
using ItemReference = std::uint32_t;

/// Where an entry's items are.
struct AuxiliaryRecord {
    ItemReference dental_aging = 0;
    ItemReference butchery = 0;
    ItemReference measurements = 0;
    ItemReference comment = 0;
};

/// The auxiliary records of a set.
class AuxiliaryFile {
public:
    AuxiliaryFile(std::string name, Access access);
    explicit AuxiliaryFile(SetFile file) : file_(std::move(file)) {}

    SetFile& file() { return file_; }

    /// The entry's record, which refers to nothing when the entry has none.
    AuxiliaryRecord record_of(const FaunalEntry& entry);

    /// Appends a record and gives its number, or throws LimitReached.
    RecordNumber append(const AuxiliaryRecord& record);

private:
    SetFile file_;
};

/// Whether a live entry carries the item.
bool has_measurements(const FaunalEntry& entry, AuxiliaryFile& auxiliary);
bool has_butchery(const FaunalEntry& entry, AuxiliaryFile& auxiliary);
bool has_dental_aging(const FaunalEntry& entry, AuxiliaryFile& auxiliary);

/// Each reads an item from the file of its kind; no reference gives nothing. An item that is not
/// wholly inside the file, or has more elements than its kind may, is damage.
std::optional<std::string> read_comment(SetFile& file, ItemReference reference);
std::vector<Measurement> read_measurements(SetFile& file, ItemReference reference);
std::vector<ButcherySet> read_butchery(SetFile& file, ItemReference reference);
std::vector<DentalAging> read_dental_aging(SetFile& file, ItemReference reference);

/// A kind of item by which entries are picked out, and the file that holds it.
struct ItemKind {
    bool (*is_carried)(const FaunalEntry&, AuxiliaryFile&);
    std::string SetNames::*file_name;
    /// Reads a record's item of this kind as a table of the kind does, so that damage shows.
    void (*read)(SetFile& file, const AuxiliaryRecord& record);
};

constexpr ItemKind measurement_items{has_measurements, &SetNames::measurements,
                                     [](SetFile& file, const AuxiliaryRecord& record) {
                                         read_measurements(file, record.measurements);
                                     }};
constexpr ItemKind butchery_items{
    has_butchery, &SetNames::butchery,
    [](SetFile& file, const AuxiliaryRecord& record) { read_butchery(file, record.butchery); }};
constexpr ItemKind dental_aging_items{has_dental_aging, &SetNames::dental_aging,
                                      [](SetFile& file, const AuxiliaryRecord& record) {
                                          read_dental_aging(file, record.dental_aging);
                                      }};

/// Each appends an item, if there is one, and gives its reference, or throws LimitReached.
ItemReference append_comment(SetFile& file, const std::optional<std::string>& comment);
ItemReference append_measurements(SetFile& file, const std::vector<Measurement>& measurements);
ItemReference append_butchery(SetFile& file, const std::vector<ButcherySet>& sets);
ItemReference append_dental_aging(SetFile& file, const std::vector<DentalAging>& agings);

/// Throws LimitReached for a text that no comment item can hold.
void check_comment_length(std::string_view comment);

}  // namespace faunarc
