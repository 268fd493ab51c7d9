#include "sorting/index/hierarchy_screen.h"

#include <utility>

#include "console/format.h"
#include "console/keys.h"
#include "console/video.h"
#include "sorting/key_words.h"

namespace faunarc::index {
namespace {

constexpr Label instructions[] = {
    {3, 1, Style::bright, "Indicate the sorting order by specifying the hierarchy of sort keys."},
    {5, 1, Style::bright, "  You may choose from:"},
    {7, 1, Style::green,
     "  1:SPECIES   2:ANATOMY  3:SIDE  4:PART   5:AGE   6:CONTEXT  7:CONDITION"},
    {9, 1, Style::normal,
     "(Part/Fragment and Proximal/Distal Age are always sorted sequentially.)"},
};

constexpr KeyWord key_words[] = {
    {"1", "SP", "SPECIES", SortKey::species},
    {"2", "AN", "ANATOMY", SortKey::anatomy},
    {"3", "SI", "SIDE", SortKey::side},
    {"4", "P", "PART", SortKey::part},
    {"5", "AG", "AGE", SortKey::age},
    {"6", "CONT", "CONTEXT", SortKey::context},
    {"7", "COND", "CONDITION", SortKey::condition},
};

/// Asks for the key at one place of the hierarchy, and gives the place to ask for next.
int ask_key(Hierarchy& hierarchy, int place, Style label) {
    const int row = 11 + 2 * place;
    const auto echo = [row](std::string_view text) { put_text_at(row, 20, text); };
    set_cursor(row, 16);
    clear_row(row);
    put_labels({{row, 10, label, "Key #"}, {row, 16, Style::normal, format_int(place + 1)}});

    const Key key = get_key();
    if (is_step_back(key) && place > 0) {
        clear_row(row);
        return place - 1;
    }
    const KeyWord* const word = read_key_word(key, key_words, echo);
    if (word == nullptr) {
        return place;
    }
    echo(word->name);
    hierarchy[place] = word->key;
    return place + 1;
}

}  // namespace

Hierarchy choose_sort_keys() {
    put_labels(instructions);
    Hierarchy hierarchy{};
    // On monochrome the first label is bright, as the instructions above it; each later one is
    // plain, as the digit of the key before it.
    Style label = Style::bright_red;
    for (int place = 0;; --place) {
        while (place < std::ssize(hierarchy)) {
            place = ask_key(hierarchy, place, std::exchange(label, Style::red));
        }
        put_text_at(25, 20, "Press any key to continue.");
        if (!is_step_back(get_key())) {
            return hierarchy;
        }
    }
}

}  // namespace faunarc::index
