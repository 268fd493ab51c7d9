#pragma once

#include <string>

#include "fileset/code_table.h"
#include "reassign/recode/criteria.h"

namespace faunarc::recode {

/// The file holds the codes' texts, so it stays right when codes are added to the code file.
void write_criteria_file(const std::string& name, const Criteria& criteria,
                         const CodeTables& codes);

/// A line that cannot be taken as it is written ends the program.
Criteria read_criteria_file(const std::string& name, const CodeTables& codes);

}  // namespace faunarc::recode
