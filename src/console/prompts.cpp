/*
 * Asks the user for file names, subfile designators and an output device. Names and designators
 * are typed through read_field, which gives them in upper case, and are asked for again until the
 * answer is acceptable. A wish to leave is signalled by throwing UserQuit, which run_to_end treats
 * as a normal end.
 */
#include "console/prompts.h"

#include <cctype>

#include "console/errors.h"
#include "console/files.h"
#include "console/keys.h"
#include "console/line_editor.h"
#include "console/text.h"
#include "console/video.h"
#include "console/waiting.h"

namespace faunarc {
namespace {

// The bar wipes what the field held before; the style is then put in force again for the echo of
// the typed keys.
TypedLine read_field(Position field, int width, int max_length, Style style) {
    put_bar(field, width, style);
    set_cursor(field);
    const ScopedStyle scoped(style);
    TypedLine line = edit_line(max_length);
    line.text = upper_case(line.text);
    return line;
}

}  // namespace

std::string ask_name(const Banner& banner, const NamePrompt& prompt) {
    show_banner(banner);
    draw_box(name_box(prompt.last_row), Style::normal);
    return ask_name_again(prompt);
}

std::string ask_name_again(const NamePrompt& prompt) {
    constexpr int longest_name = 30;
    const Position field{prompt.field_row, 25};
    for (;;) {
        // A refusal blanks the whole field row inside the box, so the labels are drawn again on
        // each pass.
        put_labels(prompt.labels);
        TypedLine name = read_field(field, prompt.field_width, longest_name, Style::field);
        // Without escape_leaves, Esc counts as no name, since edit_line drops the unfinished text.
        if (prompt.escape_leaves && name.ending == Key::escape) {
            throw UserQuit();
        }
        if (prompt.role == FileRole::input || name.text.empty() || has_name_part(name.text)) {
            // A member of a local object is not moved implicitly, hence the explicit move.
            return std::move(name.text);
        }
        refuse_filespec(field, "BAD FILESPEC", name_box(prompt.last_row));
    }
}

std::string ask_name_or_quit(const Banner& banner, const NamePrompt& prompt) {
    std::string name = ask_name(banner, prompt);
    if (name.empty()) {
        throw UserQuit();
    }
    return name;
}

void refuse_filespec(Position field, std::string_view message, Box box, Style inside) {
    show_message({field.row, field.column, Style::bright, message}, box, inside);
    sound_alarm(6);
}

std::string read_designator(Style style) {
    for (;;) {
        std::string designator = read_field(designator_field, 1, 1, style).text;
        if (designator.empty() || std::isalnum(designator.front()) != 0) {
            return designator;
        }
    }
}

OutputDevice ask_output_device(int column) {
    put_labels({
        {15, column, Style::key, "S"},
        {15, column + 1, Style::bright, "  Output to Screen"},
        {17, column, Style::key, "P"},
        {17, column + 1, Style::bright, "  Output to Printer"},
        {19, column, Style::key, "F"},
        {19, column + 1, Style::bright, "  Output to File"},
    });
    // Each enumerator has its letter as its value, so the letters offered here must match
    // OutputDevice.
    return static_cast<OutputDevice>(choose_letter("SPF"));
}

}  // namespace faunarc
