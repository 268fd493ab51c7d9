#pragma once

#include <string_view>

namespace faunarc::platform {

/// Runs the user's text editor on the named file, and tells whether it ended with success.
/// The editor is the command in KVRSED; without that, TED if it is on the PATH, else $VISUAL,
/// $EDITOR or vi. Throws Interrupted.
bool run_editor(std::string_view file_name);

}  // namespace faunarc::platform
