/*
 * Leads the user through the context list and then one list for each field, and gathers them in a
 * RangeSelection. Each list replaces the last from row 3 down and prompts until the user ends it
 * or it holds most_ranges ranges. A list left empty sets no limit.
 */
#include "selection/range_dialogue.h"

#include "console/video.h"
#include "selection/range_prompt.h"

namespace faunarc {
namespace {

constexpr std::string_view prompt = "Select:  ";

void show_subject(std::string_view subject, Style style) {
    clear_from_row(3);
    console_puts("Specify the ");
    console_puts(style, subject);
}

/// The values are "contexts" or "codes", and the ranges are named after one of them.
void show_instructions(const std::string& value) {
    // The three lines take rows 5 to 7 and leave the cursor on row 8, the top of the scroll
    // window, where the first prompt appears.
    set_cursor(5, 1);
    console_puts("Individual ");
    console_puts(Style::bright, value + "s or " + value + " ranges");
    console_puts(" may be listed.\n");
    console_puts(range_hint);
    console_puts("\nWhen finished, or if all " + value + "s are desired, press ");
    console_puts(Style::key, "ESC");
    console_puts(" or ");
    console_puts(Style::key, "RETURN");
    console_puts(".\n");
}

std::vector<ContextRange> enter_context_ranges() {
    show_instructions("context");
    std::vector<ContextRange> ranges;
    while (ranges.size() < most_ranges) {
        // With ends_list, whichever key closes a line without text ends the list, while a line
        // with text is taken as a range.
        const auto answer = ask_context_range(prompt, StrayKey::ends_list);
        if (std::holds_alternative<Key>(answer)) {
            return ranges;
        }
        ranges.push_back(std::get<ContextRange>(answer));
    }
    warn_list_full();
    return ranges;
}

std::vector<CodeRange> enter_code_ranges(const CodeTable& table, const Options& options) {
    show_instructions("code");
    std::vector<CodeRange> ranges;
    while (ranges.size() < most_ranges) {
        // Unknown codes are asked again inside the call, so no value means a line without text.
        const std::optional<CodeRange> range = ask_code_range(prompt, table, options);
        if (!range) {
            return ranges;
        }
        ranges.push_back(*range);
    }
    warn_list_full();
    return ranges;
}

}  // namespace

RangeSelection select_ranges(const RangeHeadings& headings, const CodeTables& codes,
                             const Options& options) {
    // Long lists scroll in rows 8 to 23, which keeps the headings above in place and row 24 free
    // for the descriptions from echo_codes.
    const ScopedScrollWindow window(8, 23);
    RangeSelection selection;

    show_subject("Contexts", headings.subject_style);
    console_puts(headings.after_contexts);
    put_text_at(4, 5, headings.under_contexts);
    selection.contexts = enter_context_ranges();

    for (const Field field : all_fields) {
        show_subject(field_titles[field], headings.subject_style);
        put_text_at(4, 10, headings.under_field);
        selection.codes[field] = enter_code_ranges(codes[field], options);
    }
    return selection;
}

}  // namespace faunarc
