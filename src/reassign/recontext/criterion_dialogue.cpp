/*
 * Lets the user type context criteria, one new context at a time with its ranges. Each finished
 * criterion goes straight to the caller's function and is not kept here, so what was handed on
 * stays done when the user stops. Return closes one criterion and leads to the next new context;
 * Esc while ranges are asked for ends the whole dialogue.
 */
#include "reassign/recontext/criterion_dialogue.h"

#include "console/keys.h"
#include "console/labels.h"
#include "console/line_editor.h"
#include "console/video.h"
#include "selection/range_prompt.h"

namespace faunarc::recontext {
namespace {

void show_criteria_instructions() {
    fresh_screen();
    draw_box({1, 1, 7, 80}, Style::normal);
    put_labels({
        {2, 3, Style::normal, "First enter the "},
        {2, 19, Style::bright, "new context."},
        {3, 3, Style::normal, "Then list the "},
        {3, 17, Style::bright, "contexts to be replaced."},
        {4, 3, Style::normal, "Individual contexts or context ranges may be listed."},
        {5, 3, Style::normal, range_hint},
        {6, 3, Style::normal, "To go on to the next new context press "},
        {6, 43, Style::key, "RETURN"},
        {6, 49, Style::normal, ".  When finished, press "},
        {6, 73, Style::key, "ESC"},
        {6, 76, Style::normal, "."},
    });
}

std::optional<std::string> enter_new_context() {
    for (;;) {
        clear_from_row(9);
        console_puts("Enter new context:  ");
        const TypedLine line = edit_line(longest_context);
        // Another key than Return or Esc clears the line and asks again. A text ended with Esc is
        // still taken as the new context; only an empty one ends the dialogue.
        if (is_one_of(line.ending, {Key::enter, Key::escape})) {
            return line.text.empty() ? std::nullopt : std::optional(normalize_context(line.text));
        }
    }
}

/// Nothing when the user presses Esc.
std::optional<Criterion> enter_context_criterion(const std::string& new_context) {
    clear_from_row(11);
    Criterion criterion{new_context};
    while (criterion.replaced.size() < most_criterion_ranges) {
        const auto answer = ask_context_range("To Replace:  ", StrayKey::asks_again);
        if (const Key* const ending = std::get_if<Key>(&answer)) {
            // Return gives the criterion even when it has no ranges yet.
            return *ending == Key::escape ? std::nullopt : std::optional(criterion);
        }
        criterion.replaced.push_back(std::get<ContextRange>(answer));
    }
    return criterion;
}

}  // namespace

void enter_context_criteria(const std::function<void(const Criterion&)>& take) {
    show_criteria_instructions();
    const ScopedScrollWindow window(11, 24);
    // The loop's head has no step: after 50 ranges the new context is kept, so 70 ranges for one
    // context are handed on as 50 and then 20.
    for (std::optional<std::string> new_context = enter_new_context(); new_context;) {
        const std::optional<Criterion> criterion = enter_context_criterion(*new_context);
        if (!criterion) {
            return;
        }
        take(*criterion);
        // A full criterion is continued by another with the same new context.
        if (criterion->replaced.size() < most_criterion_ranges) {
            new_context = enter_new_context();
        }
    }
}

}  // namespace faunarc::recontext
