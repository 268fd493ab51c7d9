/*
 * Counts what a criteria list holds against its limit, and rewrites one entry's codes by it.
 */
#include "reassign/recode/criteria.h"

namespace faunarc::recode {

bool is_full(const Criteria& criteria) {
    std::size_t entries = 0;
    for (const Criterion& criterion : criteria) {
        // One for the new code and one for each range: three ranges count as four.
        entries += 1 + criterion.replaced.size();
    }
    return entries >= most_criteria_lines;
}

void apply_criteria(const Criteria& criteria, Codes& codes) {
    for (const Criterion& criterion : criteria) {
        CodeNumber& code = codes[criterion.field];
        if (any_contains(criterion.replaced, int{code})) {
            code = criterion.new_code;
        }
    }
}

}  // namespace faunarc::recode
