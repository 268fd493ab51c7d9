/*
 * Fills in the form for one entry as a list of steps: the context, a code for each field, the
 * multiplier and the closing key. Each step returns a Move that sends fill_in on, back or out of
 * the form. The steps share one FormResult, and a step that leaves puts its key there first, so
 * that the caller knows why the form ended.
 */
#include "entry/entry_form.h"

#include "console/keys.h"
#include "console/line_editor.h"
#include "console/video.h"
#include "fileset/context.h"
#include "forms/code_field.h"
#include "forms/form.h"

namespace faunarc::entry {
namespace {

void show_entry_keys() {
    // clang-format off
    put_labels({
        {2, 1, Style::key, "UP ARROW"}, {2, 9, Style::normal, ": redo last line "},
        {2, 26, Style::key, "Insert"},  {2, 32, Style::normal, ": new context "},
        {2, 46, Style::key, "ESC"},     {2, 49, Style::normal, ": End data entry."},
        {3, 1, Style::key, "Delete"},
        {3, 7, Style::normal, " Replace last entry.  Prefix entry with "},
        {3, 47, Style::key, "\\"},      {3, 48, Style::normal, " to search descriptions."},
    });
    // clang-format on
}

Move leave(FormResult& form, Key key) {
    form.ending = key;
    return Move::leave;
}

// Asks nothing and moves on at once, so going back to this step cannot change the context.
Move keep_context(FormResult& form, const std::string& context) {
    form.context = context;
    show_answer(context_field, Style::normal, context);
    return Move::on;
}

Move ask_context(FormResult& form) {
    const ScopedStyle style(Style::field);
    for (;;) {
        clear_line_from(context_field);
        put_bar(context_field, 29, Style::field);
        const TypedLine line = edit_line(longest_context);
        if (is_one_of(line.ending, {Key::escape, Key::del})) {
            return leave(form, line.ending);
        }
        // An empty line is asked for again, as an entry needs a context. The text is shown in its
        // normalized form, which is the one that is filed.
        if (!line.text.empty()) {
            form.context = normalize_context(line.text);
            show_answer(context_field, Style::red, form.context);
            return Move::on;
        }
    }
}

Move ask_code(const Workbench& bench, Field field, FormResult& form) {
    const Key key = enter_code({bench.codes[field], row_of(field)}, bench.options,
                               {Key::escape, Key::insert, Key::del}, form.entry.codes[field]);
    if (key == Key::up) {
        // Before the species stands the context, and a kept one would only pass straight on again.
        // Leaving with Insert makes the caller begin a new form that asks for it.
        return field == Field::species ? leave(form, Key::insert) : Move::back;
    }
    return key == Key::enter ? Move::on : leave(form, key);
}

Move ask_multiplier(FormResult& form) {
    const ScopedStyle style(Style::field);
    for (;;) {
        show_answer(multiplier_field, Style::field, "1     ");
        const TypedLine line = edit_digits(multiplier_digits);
        // A key other than RETURN drops what was typed and goes back to the last code.
        if (line.ending != Key::enter) {
            clear_line_from(multiplier_field);
            return Move::back;
        }
        // Text that is not accepted brings the question back with its preset 1. An empty line that
        // is accepted is shown as 1.
        if (const auto multiplier = accept_multiplier(line.text)) {
            form.entry.multiplier = *multiplier;
            show_answer(multiplier_field, Style::normal, line.text.empty() ? "1" : line.text);
            return Move::on;
        }
    }
}

Move ask_to_file(FormResult& form) {
    show_function_keys();
    form.ending = read_closing_key();
    if (form.ending == Key::up) {
        clear_row(25);
        return Move::back;
    }
    // Insert gives the entry up: the form stays incomplete and nothing is filed. Other keys
    // complete it, and the caller finds in form.ending whether to file at once or to take
    // auxiliary data first.
    return form.ending == Key::insert ? Move::leave : Move::on;
}

}  // namespace

FormResult fill_entry_form(const Workbench& bench, const std::optional<std::string>& kept_context) {
    clear_from_row(2);
    show_entry_keys();
    show_field_labels("Condition------:   ");
    put_labels({context_label, multiplier_label});

    FormResult form;
    std::vector<FormStep> steps;
    // The steps hold references to form and kept_context, so they have to run before this function
    // returns.
    steps.emplace_back(
        [&] { return kept_context ? keep_context(form, *kept_context) : ask_context(form); });
    for (const Field field : all_fields) {
        // The field is captured by value, because the loop variable is gone by the time the step
        // runs.
        steps.emplace_back([&, field] { return ask_code(bench, field, form); });
    }
    steps.emplace_back([&] { return ask_multiplier(form); });
    steps.emplace_back([&] { return ask_to_file(form); });
    form.complete = fill_in(steps);
    return form;
}

}  // namespace faunarc::entry
