/*
 * Opens a set to copy from, compares its names with those of an output, and asks for the
 * designator and the alternative context file. The typed choice and the open files stay side by
 * side, so a change of context file has to reach both. The comparison takes the choice, not the
 * open files.
 */
#include "maintenance/input_set.h"

#include <algorithm>
#include <utility>

namespace faunarc {

// choice must stay declared before files: members are initialised in that order, and typed has
// been moved from by then.
InputSet::InputSet(SetChoice typed)
    : choice(std::move(typed)), files(set_names(choice.name, choice.designator), Access::read) {}

void InputSet::use_alternative_context(const std::string& typed_name) {
    choice.alternative_context = typed_name;
    if (choice.has_alternative_context()) {
        files.contexts = ContextFile(context_file_name(typed_name), Access::read);
    }
}

bool shares_a_file(const SetChoice& input, const SetNames& output) {
    const auto is_output = [&](const std::string& name) { return output.includes(name); };
    // The set's own names count even when an alternative context file is in use.
    return std::ranges::any_of(set_names(input.name, input.designator).all(), is_output) ||
           (input.has_alternative_context() &&
            is_output(context_file_name(input.alternative_context)));
}

std::string ask_input_designator(std::string_view first_line, int second_line_column,
                                 Style key_style) {
    draw_box(designator_box, Style::normal);
    put_labels({
        {17, 17, Style::normal, first_line},
        {18, second_line_column, Style::red, "single-character subfile designator."},
        {19, 18, Style::normal, "If primary file is desired, press "},
        {19, 53, key_style, "RETURN"},
        {19, 59, Style::normal, "."},
    });
    const std::string designator = read_designator(Style::field);
    return designator.empty() ? "~" : designator;
}

std::string ask_alternative_context(const Banner& banner, const Label& format_line,
                                    const Label& extension_line, int field_width) {
    // On rows 8 and 14 each label starts where the last one ends: 17 plus the 6 characters of
    // "Enter " is 23, and 24 more make 47. A changed text moves the columns after it.
    const Label labels[] = {
        {8, 17, Style::normal, "Enter "},
        {8, 23, Style::red, "alternative context file"},
        {8, 47, Style::normal, " below."},
        format_line,
        extension_line,
        {14, 17, Style::normal, "Press "},
        {14, 23, Style::field, "RETURN"},
        {14, 29, Style::normal, " to use standard context file."},
    };
    return ask_name(banner, {.labels = labels, .last_row = 15, .field_width = field_width});
}

}  // namespace faunarc
