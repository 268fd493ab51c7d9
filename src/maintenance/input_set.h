#pragma once

#include <string>
#include <string_view>

#include "console/prompts.h"
#include "fileset/file_set.h"

namespace faunarc {

/// A set that is copied from, whose names were typed with their drives and paths.
struct InputSet {
    /// Opens the set with its own contexts.
    explicit InputSet(SetChoice typed);

    /// Reads the contexts from this file instead, unless the name is empty.
    void use_alternative_context(const std::string& typed_name);

    SetChoice choice;
    FileSet files;
};

/// Whether writing the output would change a file of the input, by whatever path.
bool shares_a_file(const SetChoice& input, const SetNames& output);

/// Asks under a name prompt which of the set's data files is meant: "~" for the primary file.
/// The programs differ in the first line, and in the column of the second.
std::string ask_input_designator(std::string_view first_line, int second_line_column,
                                 Style key_style);

/// Asks for an alternative context file, with two lines on how to name it. Empty for none.
std::string ask_alternative_context(const Banner& banner, const Label& format_line,
                                    const Label& extension_line, int field_width);

}  // namespace faunarc
