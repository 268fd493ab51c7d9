#pragma once

#include <vector>

#include "fileset/records.h"
#include "selection/ranges.h"

namespace faunarc::recode {

/// In one field, every code in one of the ranges becomes the new code.
struct Criterion {
    Field field;
    CodeNumber new_code;
    std::vector<CodeRange> replaced;
};

using Criteria = std::vector<Criterion>;

/// New codes and ranges together may number 1499, as may the lines of a criterion file.
constexpr std::size_t most_criteria_lines = 1499;
bool is_full(const Criteria& criteria);

/// Applies the criteria in order, each to the codes that those before it have left.
void apply_criteria(const Criteria& criteria, Codes& codes);

}  // namespace faunarc::recode
