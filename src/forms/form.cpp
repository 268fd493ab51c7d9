/*
 * Holds what the entry forms share: the walk from field to field, the fixed places of labels and
 * answers on the screen, and the notices that interrupt a form. A form hands fill_in its steps,
 * and each step asks for one field and answers with the Move that picks the next. The functions
 * that show things keep no state of their own, so what stands on the screen depends on the order
 * in which they are called.
 */
#include "forms/form.h"

#include <algorithm>
#include <limits>
#include <string>

#include "console/format.h"
#include "console/keys.h"
#include "console/text.h"
#include "console/video.h"
#include "console/waiting.h"

namespace faunarc {
namespace {

// clang-format off
constexpr Label function_keys[] = {
    {25, 1, Style::key, "F1"},     {25, 4, Style::bright, "Dental Aging"},
    {25, 19, Style::key, "F2"},    {25, 22, Style::bright, "Butchery"},
    {25, 33, Style::key, "F3"},    {25, 36, Style::bright, "Measurements"},
    {25, 52, Style::key, "F4"},    {25, 55, Style::bright, "Comment"},
    {25, 65, Style::key, "Enter"}, {25, 71, Style::bright, "to File"},
};
// clang-format on

}  // namespace

// With three steps, the answers on, back, on, on, on run steps 0, 1, 0, 1, 2 and give true. A step
// is run anew each time it is reached, and an empty list gives true at once.
bool fill_in(const std::vector<FormStep>& steps) {
    for (std::ptrdiff_t step = 0; step < std::ssize(steps);) {
        switch (steps[step]()) {
        case Move::on:
            ++step;
            break;
        case Move::back:
            // Going back from the first field asks it again. The index is signed so that step - 1
            // can be -1 here and be raised to 0.
            step = std::max<std::ptrdiff_t>(step - 1, 0);
            break;
        case Move::start_over:
            step = 0;
            break;
        case Move::leave:
            return false;
        }
    }
    return true;
}

void show_field_labels(std::string_view condition_label) {
    // The order must be that of the fields' numbers, which also set the rows: the first label
    // stands on row 7, the eighth on row 21.
    const PerField<std::string_view> labels{{
        "Species________:   ",
        "Anatomy________:   ",
        "Side___________:   ",
        "Part___________:   ",
        "Fragment_______:   ",
        "Proximal Aging_:   ",
        "Distal Aging___:   ",
        condition_label,
    }};
    for (const Field field : all_fields) {
        put_label({row_of(field), 1, Style::normal, labels[field]});
    }
}

void show_answer(Position field, Style style, std::string_view text) {
    // Everything to the right of the field on its row goes too, so a long old answer or a notice
    // leaves no remains.
    clear_line_from(field);
    put_label({field.row, field.column, style, text});
}

void show_record_number(EntryNumber number) {
    const std::string digits = format_unsigned(number + 1);
    // From a million on, the number moves left rather than lose its last digits.
    const int column = std::min(75, screen_columns + 1 - static_cast<int>(digits.size()));
    // The label goes first: its trailing blanks, columns 74 to 80, wipe out the number shown
    // before, and the digits are then written over them.
    put_labels({{1, 68, Style::bright, "REC. #       "}, {1, column, Style::bright, digits}});
}

void show_function_keys() {
    clear_row(25);
    put_labels(function_keys);
}

Key read_closing_key() {
    return choose_key(
        {Key::enter, Key::escape, Key::up, Key::insert, Key::f1, Key::f2, Key::f3, Key::f4});
}

// An empty text gives 1 and "32767" is still taken, but "40000" shows the notice, waits and gives
// nothing, so the caller has to ask again. The notice starts eight columns after the field, which
// leaves the six digits in view.
std::optional<std::int16_t> accept_multiplier(std::string_view digits) {
    const int value = digits.empty() ? 1 : leading_integer(digits);
    if (value > std::numeric_limits<std::int16_t>::max()) {
        // Beside the field: row 25 holds the form's keys, which must not be lost.
        constexpr Position notice{multiplier_field.row, multiplier_field.column + 8};
        show_answer(notice, Style::bright, "Maximum Multiplier is 32767");
        ring_bells();
        delay(3);
        clear_line_from(notice);
        return std::nullopt;
    }
    return static_cast<std::int16_t>(value);
}

void show_maximum_reached(std::string_view message) {
    show_answer({25, 40}, Style::bright, message);
    delay(2);
}

void show_warning(std::string_view message, int delay_units) {
    show_message({25, 1, Style::bright, message});
    ring_bells();
    delay(delay_units);
}

}  // namespace faunarc
