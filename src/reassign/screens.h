#pragma once

#include <string>

#include "console/banner.h"
#include "console/prompts.h"
#include "fileset/config.h"

namespace faunarc {

enum class Reassignment : char { save_criteria = '1', from_file = '2', from_keyboard = '3' };

/// The menu of recode and recontext, whose subject is "code" or "context". Esc ends the program.
Reassignment reassign_menu(const Banner& banner, Style box_style, const std::string& subject);

struct CriteriaFile {
    std::string typed_name;
    std::string file_name;
};

/// Asks for the name of a criterion file in the output directory, to read or to write. No name
/// ends the program.
CriteriaFile ask_criteria_file(const Banner& banner, const PathTable& paths, FileRole role);

}  // namespace faunarc
