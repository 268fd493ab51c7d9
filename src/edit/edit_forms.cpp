/*
 * Asks for the fields of an entry, either as a pattern to search for or as a replacement. Each
 * form is a list of steps run by fill_in, and each step reads one field and answers with a move
 * that says where to go next. The two forms share the reading of contexts and codes but differ in
 * what an empty answer means: a wildcard in a pattern, the old value in a replacement. Steps write
 * straight into the pattern or the view, even when the form is later left with Esc.
 */
#include "edit/edit_forms.h"

#include <algorithm>

#include "console/format.h"
#include "console/keys.h"
#include "console/line_editor.h"
#include "console/text.h"
#include "console/video.h"
#include "forms/code_field.h"
#include "forms/form.h"

namespace faunarc::edit {
namespace {

constexpr int bar_width = 28;

void show_form_help() {
    clear_from_row(3);
    // clang-format off
    put_labels({
        {3, 1, Style::key, "UP ARROW"}, {3, 9, Style::normal, ": redo last line "},
        {3, 26, Style::key, "Delete"},  {3, 32, Style::normal, ": empty field"},
        {3, 47, Style::key, "Insert"},  {3, 53, Style::normal, ": new context "},
        {3, 68, Style::key, "ESC"},     {3, 71, Style::normal, ": Quit"},
        {4, 1, Style::normal, "Prefix entry with "},
        {4, 19, Style::key, "\\"},      {4, 20, Style::normal, " to search descriptions."},
    });
    // clang-format on
    put_label(context_label);
    show_field_labels("Condition______:   ");
}

// Keys without a meaning of their own move on, so Return, Down, Delete and the function keys all
// count as finishing the field.
Move move_for(Key key) {
    switch (key) {
    case Key::escape:
        return Move::leave;
    case Key::insert:
        return Move::start_over;
    case Key::up:
        return Move::back;
    default:
        return Move::on;
    }
}

/// Reads a field, over a reminder of its old value, until one of the keys ends it.
TypedLine type_over(const Label& old_value, int max_length, std::initializer_list<Key> endings) {
    const ScopedStyle style(Style::key);
    const Position field{old_value.row, answer_column};
    // A key that is not among the endings starts the field again, and what was typed is lost.
    // Insert in the context field does this, for example.
    for (;;) {
        clear_line_from(field);
        put_bar(field, bar_width, Style::key);
        put_label(old_value);
        if (TypedLine line = edit_line(max_length, Unfinished::kept);
            is_one_of(line.ending, endings)) {
            return line;
        }
    }
}

/// A context in normal form, or no text when none was typed.
TypedLine type_context(std::string_view old_context) {
    TypedLine line = type_over({context_field.row, answer_column, Style::key, old_context},
                               longest_context, {Key::enter, Key::escape, Key::down});
    // Blanks alone count as nothing typed, so the callers need to test only for an empty text.
    line.text = trim_right(line.text).empty() ? "" : normalize_context(line.text);
    return line;
}

struct CodeAnswer {
    Key ending;
    std::optional<CodeNumber> code;  ///< None when the key only moves on or away.
};

// Ends with a code or with a key that leaves the field without one. Down on an empty field is such
// a key, while Return on an empty field still looks up the empty text.
CodeAnswer type_code(const CodeField& field, std::string_view old_description,
                     const Options& options) {
    for (;;) {
        const TypedLine line = type_over(
            {field.row, description_column, Style::key, old_description}, longest_typed_code,
            {Key::enter, Key::up, Key::escape, Key::insert, Key::down, Key::del});
        // Up, Esc and Insert leave at once, and whatever was typed before them is ignored.
        if (move_for(line.ending) != Move::on || (line.ending == Key::down && line.text.empty())) {
            return {line.ending, std::nullopt};
        }
        // Delete looks up the empty text, whatever was typed before it. An entry that gives no
        // code is asked for again.
        if (const auto code =
                look_up_code(field, line.ending == Key::del ? "" : line.text, options)) {
            return {line.ending, code};
        }
    }
}

// The key is handed out besides the move, because the move cannot tell Return from a function key.
Move ask_to_accept(Key& key) {
    key = read_closing_key();
    clear_row(25);
    return move_for(key);
}

Move ask_pattern_context(SearchPattern& pattern) {
    const TypedLine line = type_context("");
    // No text has to become no value here: an empty string would match only entries whose context
    // is empty.
    pattern.context = line.text.empty() ? std::nullopt : std::optional(line.text);
    show_answer(context_field, pattern.context ? Style::red : Style::yellow,
                pattern.context.value_or("wildcard"));
    return move_for(line.ending);
}

Move ask_pattern_code(const Workbench& bench, Field field, SearchPattern& pattern) {
    const int row = row_of(field);
    const CodeAnswer answer = type_code({bench.codes[field], row}, "", bench.options);
    // Assigned even without a code, so going back with Up from a field drops the code given there
    // earlier.
    pattern.codes[field] = answer.code;
    if (!answer.code) {
        show_answer({row, answer_column}, Style::yellow,
                    answer.ending == Key::down ? "Wildcard" : "");
        clear_row(row + 1);
    }
    return move_for(answer.ending);
}

Move ask_to_search() {
    put_labels({
        {25, 2, Style::bright, "Press "},
        {25, 8, Style::key, "Return"},
        {25, 14, Style::bright, " to file entry."},
    });
    // Only the move matters to a search, so the key itself goes no further.
    Key key = Key::enter;
    return ask_to_accept(key);
}

void show_replacement(const Workbench& bench, const FaunalEntry& entry) {
    show_form_help();
    for (const Field field : all_fields) {
        show_code({bench.codes[field], row_of(field)}, entry.codes[field]);
    }
    put_label(multiplier_label);
    show_answer(multiplier_field, Style::normal, format_int(entry.multiplier));
}

// An empty answer keeps the old context, which is then shown again in place of the typing bar.
// There is thus no way to blank a context here.
Move ask_replacement_context(std::string& context) {
    const TypedLine line = type_context(context);
    if (!line.text.empty()) {
        context = line.text;
    }
    show_answer(context_field, Style::normal, context);
    return move_for(line.ending);
}

// The description of the old code stands beside the field as a reminder. When the user only moves
// on or away, the code stays and is drawn again over the empty field.
Move ask_replacement_code(const Workbench& bench, Field field, CodeNumber& code) {
    const CodeField code_field{bench.codes[field], row_of(field)};
    const CodeAnswer answer =
        type_code(code_field, code_field.table.description(code), bench.options);
    if (answer.code) {
        code = *answer.code;
    } else {
        show_code(code_field, code);
    }
    return move_for(answer.ending);
}

// Stays in the field until Return, Down or Up ends it with a number that can be used; any other
// key shows the old value again.
Move ask_replacement_multiplier(std::int16_t& multiplier) {
    const ScopedStyle style(Style::key);
    for (;;) {
        show_answer(multiplier_field, Style::key,
                    fit_left(format_int(multiplier), multiplier_digits));
        const TypedLine line = edit_digits(multiplier_digits, Unfinished::kept);
        if (!is_one_of(line.ending, {Key::enter, Key::down, Key::up})) {
            continue;
        }
        // Up keeps the old number even if something was typed, Down only if nothing was. Return
        // always has the text checked, even an empty one.
        const bool keeps_old =
            line.ending == Key::up || (line.ending == Key::down && line.text.empty());
        if (const auto accepted = keeps_old ? multiplier : accept_multiplier(line.text)) {
            multiplier = *accepted;
            show_answer(multiplier_field, Style::normal, format_int(multiplier));
            return move_for(line.ending);
        }
    }
}

}  // namespace

// A pattern that gives just one code and no context matches each entry with that code. A given
// context must be equal in full, not merely contained.
bool SearchPattern::matches(const FaunalEntry& entry, std::string_view its_context) const {
    const auto agrees = [&](Field field) {
        return !codes[field] || *codes[field] == entry.codes[field];
    };
    return std::ranges::all_of(all_fields, agrees) && (!context || *context == its_context);
}

std::optional<SearchPattern> enter_search_pattern(const Workbench& bench) {
    show_form_help();
    // The steps hold references to the pattern, so it has to outlive them.
    SearchPattern pattern;
    std::vector<FormStep> steps;
    steps.emplace_back([&] { return ask_pattern_context(pattern); });
    for (const Field field : all_fields) {
        // The field is captured by value because the loop variable is gone by the time the step
        // runs.
        steps.emplace_back([&, field] { return ask_pattern_code(bench, field, pattern); });
    }
    steps.emplace_back(ask_to_search);
    return fill_in(steps) ? std::optional(pattern) : std::nullopt;
}

std::optional<Key> enter_replacement(const Workbench& bench, View& view) {
    Key key = Key::enter;
    std::vector<FormStep> steps;
    steps.emplace_back([&] {
        // Drawing the form belongs to the first step, so whenever that step runs again, it shows
        // the values as changed so far.
        show_replacement(bench, view.entry);
        return ask_replacement_context(view.context);
    });
    for (const Field field : all_fields) {
        steps.emplace_back(
            [&, field] { return ask_replacement_code(bench, field, view.entry.codes[field]); });
    }
    steps.emplace_back([&] { return ask_replacement_multiplier(view.entry.multiplier); });
    // The last step sets the key that is returned, which tells the caller which auxiliary data the
    // user wants first.
    steps.emplace_back([&] {
        show_function_keys();
        return ask_to_accept(key);
    });
    return fill_in(steps) ? std::optional(key) : std::nullopt;
}

}  // namespace faunarc::edit
