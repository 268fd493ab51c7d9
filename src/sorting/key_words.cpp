/*
 * Matches keystrokes against a table of key words, by digit or by opening letters.
 */
#include "sorting/key_words.h"

#include <algorithm>
#include <string>

#include "console/keys.h"

namespace faunarc {

bool is_step_back(Key key) {
    return is_one_of(key, {Key::backspace, Key::rubout, Key::up});
}

const KeyWord* read_key_word(Key first, std::span<const KeyWord> words,
                             const std::function<void(std::string_view)>& echo) {
    for (std::string typed(1, letter_of(first));; typed += letter_of(get_key())) {
        const auto word = std::ranges::find_if(words, [&](const KeyWord& candidate) {
            return candidate.digit == typed || candidate.letters.starts_with(typed);
        });
        // CO still fits both COND and CONT, so reading goes on to the fourth letter; CX fits
        // neither and ends it at once.
        if (word == words.end()) {
            return nullptr;
        }
        // Only a full match counts, as find_if may have stopped at the first of several words that
        // begin this way.
        if (word->digit == typed || word->letters == typed) {
            return &*word;
        }
        echo(typed);
    }
}

}  // namespace faunarc
