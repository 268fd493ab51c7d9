#pragma once

#include <optional>
#include <string>

#include "fileset/config.h"

namespace faunarc {

/// The file in which a comment passes to and from the editor.
std::string comment_scratch_name(const PathTable& paths);

/// Runs the editor on the scratch file as it stands, takes the text from it and deletes it.
/// Gives nothing when the editor fails or leaves nothing to read. A text too long for a comment
/// throws LimitReached and stays in the file.
std::optional<std::string> enter_comment(const PathTable& paths);

}  // namespace faunarc
