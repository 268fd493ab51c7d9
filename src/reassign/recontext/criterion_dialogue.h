#pragma once

#include <functional>

#include "reassign/recontext/criterion.h"

namespace faunarc::recontext {

/// Asks for criteria and hands each on as soon as it is complete, until Esc or an empty new
/// context. Esc drops the criterion that was being typed.
void enter_context_criteria(const std::function<void(const Criterion&)>& take);

}  // namespace faunarc::recontext
