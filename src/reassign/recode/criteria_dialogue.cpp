/*
 * Asks at the console for the criteria of a recoding. For each field in turn it takes new codes
 * until an empty line moves on to the next field, and after each new code it collects the ranges
 * to be replaced. The criteria grow in one list that the steps share, and its limit is tested
 * before anything is added.
 */
#include "reassign/recode/criteria_dialogue.h"

#include "console/labels.h"
#include "console/line_editor.h"
#include "console/video.h"
#include "selection/range_prompt.h"

namespace faunarc::recode {
namespace {

constexpr Label instructions[] = {
    {6, 1, Style::normal, "Individual "},
    {6, 12, Style::bright, "codes or code ranges"},
    {6, 32, Style::normal, " to be replaced may be listed."},
    {7, 1, Style::normal, range_hint},
    {8, 1, Style::normal, "When finished press"},
    {8, 21, Style::key, "ESC"},
    {8, 24, Style::normal, " or "},
    {8, 28, Style::key, "RETURN"},
    {8, 34, Style::normal, "."},
};

/// Nothing when the user has no more for this field.
std::optional<CodeNumber> enter_new_code(Field field, const CodeTable& table,
                                         const Options& options) {
    constexpr int longest_new_code = 11;
    clear_from_row(3);
    console_puts("Data Field: ");
    console_puts(Style::red, field_titles[field]);
    set_cursor(4, 1);
    for (;;) {
        save_cursor();
        console_puts("New Code:  ");
        const std::string typed = edit_line(longest_new_code).text;
        if (typed.empty()) {
            return std::nullopt;
        }
        // An unknown code gives nothing here, so the loop asks again; only an empty line or a
        // found code ends it.
        if (const std::optional<CodeNumber> code = lookup_code_or_warn(typed, table, options)) {
            echo_codes(table, *code, *code);
            return code;
        }
    }
}

void enter_replaced_codes(Criteria& criteria, const CodeTable& table, const Options& options) {
    put_labels(instructions);
    set_cursor(9, 1);
    while (!is_full(criteria)) {
        const std::optional<CodeRange> range = ask_code_range("Replace:  ", table, options);
        if (!range) {
            return;
        }
        // The range belongs to the criterion that enter_criteria has just added, so the list must
        // not be empty here.
        criteria.back().replaced.push_back(*range);
    }
    warn_list_full();
}

}  // namespace

Criteria enter_criteria(const CodeTables& codes, const Options& options) {
    // The ranges are listed from row 9, below the instructions in rows 6 to 8, which therefore do
    // not scroll away.
    const ScopedScrollWindow window(9, 23);
    Criteria criteria;
    for (const Field field : all_fields) {
        while (const auto new_code = enter_new_code(field, codes[field], options)) {
            if (!is_full(criteria)) {
                criteria.push_back({field, *new_code});
            }
            if (is_full(criteria)) {
                warn_list_full();
                break;
            }
            enter_replaced_codes(criteria, codes[field], options);
        }
    }
    return criteria;
}

}  // namespace faunarc::recode
