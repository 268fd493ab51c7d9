#pragma once

#include <optional>
#include <string_view>

#include "fileset/file_set.h"

namespace faunarc {

/// Appends entries of one set to another, with their contexts and auxiliary data under new
/// numbers. Nothing counts until the output gets its headers; at a cap it throws LimitReached.
class Copier {
public:
    Copier(FileSet& input, FileSet& output) : input_(input), output_(output) {}

    /// Copies a live entry. Its context gets a record unless it is that of the entry before.
    void copy(const DecodedEntry& decoded);

private:
    void copy_auxiliary_record(FaunalEntry& entry);

    FileSet& input_;
    FileSet& output_;
    std::optional<std::string_view> context_;
    RecordNumber context_number_ = 0;
};

}  // namespace faunarc
