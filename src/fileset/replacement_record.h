#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "console/stream.h"

namespace faunarc {

/// What a file holds, as far as finishing a new set needs to tell it from any other: its length
/// and a checksum of all its bytes.
struct FileMark {
    Offset length = 0;
    std::uint64_t checksum = 0;

    bool operator==(const FileMark&) const = default;
};

/// The mark of all that the stream holds, read from its start.
FileMark mark_of(Stream& stream);

/// Whether the stream holds what the mark says. A file of another length is not read.
bool holds(Stream& stream, const FileMark& mark);

/// What a run that puts a new set in place writes before the set's first rename: the marks of the
/// seven new files as they are to take their names, in the order of SetNames::all(), the data file
/// still with "****". Whoever finishes the set takes only the files that it describes.
using ReplacementRecord = std::array<FileMark, 7>;

/// Where the record of a replacement of the set with this data file lies: beside what the name
/// leads to, under that file's name with the extension RP~.
std::string record_name(const std::string& data_name);

/// Puts the record in the place of whatever stands at its name, which is never followed, whole and
/// on the disk when this returns.
void write_record(const std::string& data_name, const ReplacementRecord& record);

/// The record, if one is there and whole. Ends the program if it is there but cannot be read.
std::optional<ReplacementRecord> read_record(const std::string& data_name);

/// Removes the record once the set is complete, and returns when that is on the disk. Should this
/// fail, a record beside a data file that does not begin with "****" does no harm.
void remove_record(const std::string& data_name);

}  // namespace faunarc
