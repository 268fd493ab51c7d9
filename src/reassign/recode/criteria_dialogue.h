#pragma once

#include "fileset/code_table.h"
#include "reassign/recode/criteria.h"

namespace faunarc::recode {

/// Asks, field by field, for new codes and the codes that each is to replace.
Criteria enter_criteria(const CodeTables& codes, const Options& options);

}  // namespace faunarc::recode
