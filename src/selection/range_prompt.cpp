/*
 * Turns typed lines into ranges of contexts or of code numbers. Both askers use read_range_line,
 * which prompts until the limits fit or the line is empty; codes are then looked up limit by
 * limit. The cursor saved before each prompt is shared state: lookup_code_or_warn returns to it,
 * so a caller must save the cursor before a lookup.
 */
#include "selection/range_prompt.h"

#include "console/keys.h"
#include "console/labels.h"
#include "console/line_editor.h"
#include "console/video.h"
#include "console/waiting.h"

namespace faunarc {
namespace {

/// Prompts until a line has two limits that fit, or has no text because it ends the list.
TypedLine read_range_line(std::string_view prompt, int longest_limit, StrayKey stray_key) {
    for (;;) {
        save_cursor();
        console_puts(prompt);
        // Room for two limits and the backslash, which for codes is 2 * 10 + 1 = 21 characters.
        TypedLine line = edit_line(2 * longest_limit + 1);
        if (stray_key == StrayKey::asks_again &&
            !is_one_of(line.ending, {Key::enter, Key::escape})) {
            // The dropped text must not stay in front of the prompt asked again.
            restore_cursor();
            clear_line_from(get_cursor());
            continue;
        }
        // An empty line has two empty limits and no fault, so it is returned with its ending key.
        const std::string_view fault = split_range(line.text, longest_limit).fault;
        if (fault.empty()) {
            return line;
        }
        console_puts(std::string(fault) + ": Re-enter\n");
    }
}

}  // namespace

std::variant<ContextRange, Key> ask_context_range(std::string_view prompt, StrayKey stray_key) {
    const TypedLine line = read_range_line(prompt, longest_context, stray_key);
    if (line.text.empty()) {
        return line.ending;
    }
    console_putc('\n');
    // Context limits stay in the order typed; only code limits are sorted.
    return split_range(line.text, longest_context).as_contexts();
}

std::optional<CodeRange> ask_code_range(std::string_view prompt, const CodeTable& table,
                                        const Options& options) {
    for (;;) {
        const TypedLine line = read_range_line(prompt, longest_code_limit, StrayKey::asks_again);
        if (line.text.empty()) {
            return std::nullopt;
        }
        const RangeText text = split_range(line.text, longest_code_limit);
        const auto first = lookup_code_or_warn(text.lower, table, options);
        // The second limit is looked up only if the first is known, so a line gets one warning at
        // most. A single code is both limits and gives the same number twice.
        const auto second = first ? lookup_code_or_warn(text.upper, table, options) : std::nullopt;
        if (first && second) {
            // std::minmax returns references to the two numbers, which outlive their use here.
            // Codes numbered 9 and 4 become the range 4 to 9.
            const auto [lower, upper] = std::minmax(*first, *second);
            echo_codes(table, lower, upper);
            console_putc('\n');
            return CodeRange{lower, upper};
        }
    }
}

std::optional<CodeNumber> lookup_code_or_warn(std::string_view typed, const CodeTable& table,
                                              const Options& options) {
    const std::string text = lookup_form(typed, options);
    const std::optional<CodeNumber> code = table.find_code(text);
    if (!code) {
        // The warning overwrites the typed line and is then wiped, so the next prompt appears in
        // the same place.
        restore_cursor();
        console_puts(Style::bright, "CODE ");
        console_puts(Style::red, text);
        console_puts(Style::bright, " DOES NOT EXIST");
        ring_bells(6);
        delay(3);
        restore_cursor();
        clear_line_from(get_cursor());
    }
    return code;
}

void echo_codes(const CodeTable& table, CodeNumber lower, CodeNumber upper) {
    const ScopedStyle style(Style::key);
    // Cleared first, or the end of a longer description would remain.
    clear_row(24);
    put_text_at(24, 1, table.description(lower));
    if (upper != lower) {
        put_text_at(24, 40, "TO");
        put_text_at(24, 43, table.description(upper));
    }
}

void warn_list_full() {
    console_puts(Style::bright, "Selection buffer full!");
    ring_bells(3);
    delay(5);
}

}  // namespace faunarc
