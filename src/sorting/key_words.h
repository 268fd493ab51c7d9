#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "fileset/index_file.h"
#include "platform/key.h"

namespace faunarc {

/// A sort key as a key screen offers it.
struct KeyWord {
    std::string_view digit;
    std::string_view letters;  ///< The fewest, in upper case, that tell it from the others.
    std::string_view name;
    SortKey key;
};

/// Backspace, DEL and Up Arrow go back to the question before.
bool is_step_back(Key key);

/// The word that the first key and those typed after it pick, or nothing as soon as they can pick
/// none. The letters so far are given to echo while more are needed.
const KeyWord* read_key_word(Key first, std::span<const KeyWord> words,
                             const std::function<void(std::string_view)>& echo);

}  // namespace faunarc
