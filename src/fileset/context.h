#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "fileset/records.h"
#include "fileset/set_file.h"

namespace faunarc {

constexpr int longest_context = 30;
constexpr std::size_t most_contexts = 2184;

/// The form in which contexts are stored and compared: without trailing blanks, and a plain number
/// (or nothing at all) with at least nine digits, so that numbers sort as numbers.
std::string normalize_context(std::string_view text);

/// The context records of a set, or of an alternative context file, all held in memory.
class ContextFile {
public:
    ContextFile(std::string name, Access access);
    explicit ContextFile(SetFile file);

    SetFile& file() { return file_; }

    std::size_t count() const { return texts_.size(); }

    /// Whether there is a record of this number, counting from 1.
    bool has(std::size_t number) const { return number >= 1 && number <= count(); }

    /// Reports damage unless there is.
    void check(std::size_t number) const;

    /// The text of a record, checked like that. It stays valid while the record does.
    const std::string& text(std::size_t number) const;

    /// Appends a record and gives its number, or throws LimitReached.
    RecordNumber append(std::string_view text);

    /// Appends every record of another file, byte for byte.
    void append_copy_of(ContextFile& other);

    void replace(std::size_t number, std::string_view text);

    /// Takes back the records behind a former logical end.
    void cut_back(Offset end);

private:
    SetFile file_;
    std::deque<std::string> texts_;
};

}  // namespace faunarc
