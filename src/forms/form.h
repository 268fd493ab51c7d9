#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "console/labels.h"
#include "fileset/records.h"
#include "platform/key.h"

namespace faunarc {

/// Where a form goes after one of its fields.
enum class Move { on, back, start_over, leave };

/// Asks for one field of a form.
using FormStep = std::function<Move()>;

/// Goes through the steps as they direct. True when the last was passed, false when one left.
bool fill_in(const std::vector<FormStep>& steps);

/// The layout of the entry form, which edit's forms share.
constexpr int answer_column = 20;
constexpr int description_column = 25;
constexpr Position context_field{5, answer_column};
constexpr Position multiplier_field{23, 35};
constexpr int multiplier_digits = 6;
constexpr Label context_label{5, 1, Style::normal, "Context________:   "};
constexpr Label multiplier_label{23, 1, Style::normal, "Enter Multiplier:"};

constexpr int row_of(Field field) {
    return 7 + 2 * number_of(field);
}

/// The labels of the eight code fields. The programs spell the last one differently.
void show_field_labels(std::string_view condition_label);

/// Shows an answer in place of its field.
void show_answer(Position field, Style style, std::string_view text);

/// "REC. #" and the number by which the user knows the entry, at the end of row 1.
void show_record_number(EntryNumber number);

void show_function_keys();

/// Waits at the foot of a form for RETURN, Esc, Up Arrow, Insert or one of F1 to F4.
Key read_closing_key();

/// The multiplier that the digits stand for, 1 for none. One too large gets a bell instead.
std::optional<std::int16_t> accept_multiplier(std::string_view digits);

/// Says why a dialogue has ended by itself, just long enough to be read.
void show_maximum_reached(std::string_view message);

/// Rings, and holds a message on the last row for so many units of delay.
void show_warning(std::string_view message, int delay_units = 5);

constexpr std::string_view disk_full_message = "Insufficient Disk Space -- Begin New Disk";

}  // namespace faunarc
