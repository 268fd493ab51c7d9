/*
 * Runs a single code field on a form: the user types a code, it is looked up, and the answer or a
 * refusal is shown. enter_code repeats type_code and look_up_code until a code is found or a way
 * out is pressed. A text that begins with a backslash goes to the description search instead of
 * the code table.
 */
#include "forms/code_field.h"

#include <string>

#include "console/keys.h"
#include "console/line_editor.h"
#include "console/video.h"
#include "console/waiting.h"
#include "fileset/description_search.h"
#include "forms/form.h"

namespace faunarc {
namespace {

// Leaves the answer place empty for the next try and the message standing on the row below, until
// a shown code or another search clears it.
void refuse(const CodeField& field, const std::string& message) {
    show_message({field.row + 1, answer_column, Style::bright, message});
    clear_line_from({field.row, answer_column});
    ring_bells();
}

std::optional<CodeNumber> search(const CodeField& field, const std::string& pattern) {
    const SearchResult result = search_descriptions(pattern, field.table, field.row);
    clear_row(field.row + 1);
    // Only a search that ran out of descriptions is reported. One that ended without a choice in
    // some other way gives no code and no message.
    if (result.outcome == SearchResult::exhausted) {
        refuse(field, '"' + pattern + "\" NOT FOUND IN DESCRIPTION FILE");
    }
    return result.outcome == SearchResult::accepted ? std::optional(result.code) : std::nullopt;
}

TypedLine type_code(int row) {
    clear_line_from({row, answer_column});
    put_bar({row, answer_column}, 29, Style::field);
    // Must live until edit_line returns, so that the typed characters have the style of the bar.
    const ScopedStyle style(Style::field);
    return edit_line(longest_typed_code);
}

}  // namespace

void show_code(const CodeField& field, CodeNumber code) {
    clear_row(field.row + 1);
    show_answer({field.row, answer_column}, Style::normal, field.table.code(code));
    put_label({field.row, description_column, Style::normal, field.table.description(code)});
}

std::optional<CodeNumber> look_up_code(const CodeField& field, std::string_view typed,
                                       const Options& options) {
    const std::string text = lookup_form(typed, options);
    if (text.starts_with('\\')) {
        return search(field, text.substr(1));
    }
    const std::optional<CodeNumber> code = field.table.find_code(text);
    // An empty admits lets every code of the table through. A known code that it turns down gets
    // the same message as an unknown one.
    if (!code || (field.admits && !field.admits(*code))) {
        refuse(field, "UNRECOGNIZED CODE: " + text);
        return std::nullopt;
    }
    show_code(field, *code);
    return code;
}

Key enter_code(const CodeField& field, const Options& options, std::initializer_list<Key> ways_out,
               CodeNumber& code) {
    for (;;) {
        const TypedLine line = type_code(field.row);
        // Up Arrow is a way out even if the caller does not list it. The caller's code is left as
        // it was.
        if (line.ending == Key::up || is_one_of(line.ending, ways_out)) {
            clear_line_from({field.row, answer_column});
            return line.ending;
        }
        // Any other ending key drops what was typed, since the next round starts with a cleared
        // field.
        if (line.ending != Key::enter) {
            continue;
        }
        if (const std::optional<CodeNumber> found = look_up_code(field, line.text, options)) {
            code = *found;
            return Key::enter;
        }
    }
}

}  // namespace faunarc
