/*
 * Asks for a row key and a column key, and returns them as the first two places of a hierarchy.
 * Each question repeats until a key word is accepted or the user steps back, and the pair counts
 * only once it is confirmed with RETURN. Anything else starts over at the row question.
 */
#include "sorting/tabsort/row_column_screen.h"

#include "console/keys.h"
#include "console/video.h"
#include "sorting/key_words.h"

namespace faunarc::tabsort {
namespace {

// The letters are the shortest that are unique in this table, so a new word may force longer ones:
// PART needs PA here because PROXIMAL EPIPHYSEAL FUSION also begins with P.
constexpr KeyWord key_words[] = {
    {"1", "SP", "SPECIES", SortKey::species},
    {"2", "A", "ANATOMY", SortKey::anatomy},
    {"3", "SI", "SIDE", SortKey::side},
    {"4", "PA", "PART", SortKey::part},
    {"5", "F", "FRAGMENT", SortKey::fragment},
    {"6", "PR", "PROXIMAL EPIPHYSEAL FUSION", SortKey::age},
    {"7", "D", "DISTAL EPIPHYSEAL FUSION", SortKey::distal_aging},
    {"8", "COND", "CONDITION", SortKey::condition},
    {"9", "CONT", "CONTEXT", SortKey::context},
};

struct Question {
    int top_row;
    std::string_view direction;
    Label about_contexts;
    bool takes_contexts;
};

// The context label sits on the row of the choices, 3 + 4 = 7, just past their last column, and so
// reads as the ninth choice.
constexpr Question row_question{
    3, "  ROW    (Down the Page)", {7, 71, Style::bright, "9:CONTEXT"}, true};
// Here the label falls on row 18, the free one between the choices on row 17 and the prompt on row
// 19.
constexpr Question column_question{13,
                                   "COLUMN (Across the Page)",
                                   {18, 1, Style::bright, "  (Contexts may appear in rows only)"},
                                   false};

void show_question(const Question& question) {
    const int row = question.top_row;
    // Asking for the row again also wipes the column question below it, while the column question
    // leaves the row answer in view.
    clear_from_row(row);
    put_labels({
        {row, 1, Style::bright, "Indicate the sort key for the "},
        {row, 31, Style::bright_red, question.direction},
        {row, 55, Style::bright, " variable."},
        {row + 2, 1, Style::bright, "  You may choose from:"},
        {row + 4, 1, Style::bright,
         "1:SPECIES 2:ANATOMY 3:SIDE 4:PART 5:FRAG. 6:P.AGE 7:D.AGE 8:CONDITION"},
        question.about_contexts,
    });
    set_cursor(row + 6, 1);
    console_puts(Style::bright, "Key  = ");
}

void echo_first_letter(std::string_view typed) {
    // The backspace lets the next text overwrite the letter, as SIDE does the S. It takes back one
    // letter only, which is enough for all words but COND and CONT; those run through C, CO and
    // CON, so nothing is shown until they are complete.
    if (!typed.starts_with('C')) {
        console_puts(Style::bright, std::string(typed) + '\b');
    }
}

/// Nothing when the user steps back.
std::optional<SortKey> ask_key(const Question& question) {
    for (;;) {
        show_question(question);
        const Key key = get_key();
        if (is_step_back(key)) {
            return std::nullopt;
        }
        const KeyWord* const word = read_key_word(key, key_words, echo_first_letter);
        // A context key refused for the columns is treated like an unknown word: the question is
        // drawn afresh and asked again.
        if (word != nullptr && (word->key != SortKey::context || question.takes_contexts)) {
            console_puts(Style::bright, word->name);
            return word->key;
        }
    }
}

bool confirm() {
    put_labels({
        {24, 1, Style::bright, "Press "},
        {24, 7, Style::key, "RETURN"},
        {24, 13, Style::bright, " to continue; any other key to re-do selection."},
    });
    return get_key() == Key::enter;
}

}  // namespace

Hierarchy choose_row_column_keys() {
    Hierarchy hierarchy{};
    // Only the first two places are asked for; the others stay at species.
    hierarchy.fill(SortKey::species);
    for (;;) {
        const std::optional<SortKey> row = ask_key(row_question);
        // Stepping back from the column leaves it empty, which skips the confirmation and returns
        // to the row question. Stepping back from the row merely asks for the row again.
        const std::optional<SortKey> column = row ? ask_key(column_question) : std::nullopt;
        if (row && column && confirm()) {
            hierarchy[0] = *row;
            hierarchy[1] = *column;
            return hierarchy;
        }
    }
}

}  // namespace faunarc::tabsort
