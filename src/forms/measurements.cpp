/*
 * Runs the dialogue in which measurements are typed or taken from a caliper, and keeps the
 * resulting list. enter_measurements shows the list anew before each question; ask_measurement
 * reads a code on row 25 and gets the value from the same line, a second field or the caliper.
 * Each way of giving a value ends in accept_value, and each refusal in an Answer that makes the
 * loop ask again. The list changes only in the loop and in record_measurement, so a refused input
 * leaves it as it was.
 */
#include "forms/measurements.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "console/keys.h"
#include "console/line_editor.h"
#include "console/text.h"
#include "console/video.h"
#include "console/waiting.h"
#include "forms/form.h"

namespace faunarc {
namespace {

constexpr int longest_line = 21;
constexpr int longest_value = 15;
constexpr Position code_field{25, 30};
constexpr Position value_field{25, 39};
// Ten columns after the code field, so the beginning of the code that was refused stays readable
// beside the message.
constexpr Position code_message{25, 40};

// clang-format off
constexpr Label key_help[] = {
    {7, 1, Style::bright, "Enter measurement code +"},
    {7, 26, Style::key, "Enter"}, {7, 32, Style::bright, "Enter from keyboard;"},
    {7, 53, Style::key, "Home"},  {7, 58, Style::bright, "Enter from caliper"},
    {8, 10, Style::key, "Del"},   {8, 14, Style::bright, "redo last entry"},
    {8, 30, Style::key, "Esc"},   {8, 34, Style::bright, "End entries   Maximum = 50 entries"},
};
// clang-format on

constexpr Label equals_sign{25, 37, Style::normal, "="};

constexpr Label awaiting_caliper[] = {
    equals_sign,
    {25, 50, Style::yellow, "Awaiting caliper;"},
    {25, 68, Style::field, "Esc"},
    {25, 72, Style::yellow, "to break"},
};

/// How the asking for one measurement ended. Without a measurement, Esc and Delete mean what they
/// always do, and any other key that the slot is asked again.
struct Answer {
    // The default, Enter without a measurement, is the answer that changes nothing and has the
    // slot asked again.
    Key ending = Key::enter;
    std::optional<Measurement> measurement;
};

/// The message takes the place of what it refuses, from where that begins to the end of the row.
Answer refuse(Position place, std::string_view message) {
    show_answer(place, Style::bright, message);
    sound_alarm(5);
    return {};
}

/// The value's text, shown on the screen from its place on.
Answer accept_value(CodeNumber code, std::string_view text, Position place) {
    // The length is tested here because a value typed after the code is limited only by the line:
    // "A=" and 16 digits are 18 characters, which the line takes and this refuses. The form is
    // tested before strtof, which would stop silently at the first character it cannot use.
    if (text.size() > longest_value || !is_decimal(text)) {
        return refuse(place, "IMPROPERLY FORMED NUMBER");
    }
    // The nearest float, and 0 for a text without digits. The programs never leave the C locale,
    // so the point is a point.
    const float value = std::strtof(std::string(text).c_str(), nullptr);
    return {.measurement = Measurement::of(code, value)};
}

Answer read_caliper(CodeNumber code, Caliper& caliper) {
    put_labels(awaiting_caliper);
    set_cursor(value_field);
    const std::optional<std::string> reading = caliper.take_reading(longest_value);
    if (!reading) {
        // Breaking off the caliper gives the default answer, not Esc, so only this reading is
        // given up and the dialogue goes on.
        return {};
    }
    return reading->empty() ? refuse(value_field, "IMPROPERLY FORMED NUMBER")
                            : accept_value(code, *reading, value_field);
}

Answer type_value(CodeNumber code) {
    put_label(equals_sign);
    set_cursor(value_field);
    const TypedLine value = edit_decimal(longest_value);
    // Unlike at the caliper, another ending is passed on: Esc here ends the whole dialogue, and
    // Delete takes away the last measurement in the list.
    return value.ending == Key::enter ? accept_value(code, value.text, value_field)
                                      : Answer{value.ending};
}

Answer ask_measurement(const MeasurementDialogue& dialogue) {
    const ScopedStyle style(Style::bright);
    put_text_at(25, 10, "Measurement Code: ");
    set_cursor(code_field);
    const TypedLine line = edit_line(longest_line, Unfinished::kept);
    // Tested before the text is looked at, so a code half typed cannot turn either key into a
    // refusal.
    if (is_one_of(line.ending, {Key::escape, Key::del})) {
        return {line.ending};
    }

    const std::string_view text = line.text;
    const std::size_t equals = text.find('=');
    const bool has_value = equals != std::string_view::npos;
    // "AB =12.5" gives the code "AB" and leaves "12.5" as the value. Blanks before the equals sign
    // are dropped, since the table would be asked for them too.
    const std::optional<CodeNumber> code =
        dialogue.codes.find_code(has_value ? trim_right(text.substr(0, equals)) : text);
    if (!code) {
        return refuse(code_message, "UNKNOWN CODE");
    }
    // Home decides before the typed value is considered, so a value after the equals sign gives
    // way to the caliper's reading.
    if (line.ending == Key::home) {
        return read_caliper(*code, dialogue.caliper);
    }
    if (!has_value) {
        return type_value(*code);
    }
    // A refusal stands where the value's first sign is, leaving any blanks before it.
    const std::size_t value_start = std::min(text.find_first_not_of(' ', equals + 1), text.size());
    // For "AB=  1.2.3" the value starts at index 5, so the message stands at column 35. With
    // nothing after the sign the start is the length of the text: "AB=" gives column 33.
    const Position value_place{code_field.row, code_field.column + static_cast<int>(value_start)};
    return accept_value(*code, text.substr(equals + 1), value_place);
}

void show_list(const MeasurementDialogue& dialogue, const std::vector<Measurement>& measurements) {
    clear_from_row(10);
    int place = 0;
    for (const Measurement& measurement : measurements) {
        // Place 7 comes to row 11, column 31. Fifty measurements fill rows 10 to 19, just above
        // the notice on row 20; a higher maximum would run into it.
        const int row = 10 + place / 5;
        const int column = 1 + 15 * (place % 5);
        put_labels({
            {row, column, Style::red, dialogue.codes.code(measurement.code)},
            {row, column + 5, Style::bright, '=' + dialogue.listed_value(measurement.value())},
        });
        ++place;
    }
    put_label({20, 1, Style::bright, dialogue.notice});
}

}  // namespace

// A replaced measurement keeps its old place in the list. Delete pressed after a correction
// therefore removes the last one listed, which need not be the one just corrected.
void record_measurement(std::vector<Measurement>& measurements, Measurement measurement) {
    const auto earlier = std::ranges::find(measurements, measurement.code, &Measurement::code);
    if (earlier == measurements.end()) {
        measurements.push_back(measurement);
    } else {
        *earlier = measurement;
    }
}

std::vector<Measurement> enter_measurements(const MeasurementDialogue& dialogue,
                                            std::vector<Measurement> measurements) {
    clear_row(2);
    clear_from_row(7);
    put_labels(key_help);
    for (Answer answer; answer.ending != Key::escape;) {
        show_list(dialogue, measurements);
        // Tested before each question, so a list that is already full when given ends the dialogue
        // at once. The list grows by at most one in a pass, so equality is enough as long as it
        // does not start above the maximum.
        if (measurements.size() == most_measurements) {
            show_maximum_reached("Maximum of 50 Measurements Reached");
            break;
        }
        answer = ask_measurement(dialogue);
        if (answer.measurement) {
            record_measurement(measurements, *answer.measurement);
        } else if (answer.ending == Key::del && !measurements.empty()) {
            measurements.pop_back();
        }
    }
    // Only the dialogue's own row is cleared; the list stays on the screen.
    clear_from_row(25);
    return measurements;
}

}  // namespace faunarc
