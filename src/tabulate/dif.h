#pragma once

#include <cstddef>
#include <string_view>

#include "console/printout.h"
#include "fileset/records.h"

namespace faunarc::tabulate {

/// A table in the Data Interchange Format, whose vectors are its columns and tuples its rows.
class DifFile {
public:
    explicit DifFile(Printout file) : file_(std::move(file)) {}

    void begin(std::size_t vectors, std::size_t tuples);
    void begin_tuple();

    /// An empty text is an empty cell.
    void text(std::string_view text);
    void number(Count count);

    /// Ends the data and closes the file.
    void close();

private:
    Printout file_;
};

}  // namespace faunarc::tabulate
