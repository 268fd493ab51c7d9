#include "selection/tabselect/selection_file.h"

#include "console/console.h"
#include "console/text_file.h"
#include "console/video.h"

namespace faunarc::tabselect {
namespace {

// Nine full sections with their end lines, every line of the longest that is read as one with
// its CR LF: contexts first, then the eight code fields.
constexpr std::size_t most_selection_file_bytes =
    (most_ranges + 1) * ((2 * longest_context + 3) + 8 * (2 * longest_code_limit + 3));

std::vector<RangeText> read_section(TextFile& file, std::size_t longest_limit) {
    std::vector<RangeText> ranges;
    for (auto line = file.read_line(); line && !line->starts_with('|'); line = file.read_line()) {
        if (ranges.size() == most_ranges) {
            file.refuse("a section holds at most 150 ranges");
        }
        if (const RangeText& range = ranges.emplace_back(split_range(*line, longest_limit));
            !range.fault.empty()) {
            file.refuse(range.fault);
        }
    }
    return ranges;
}

std::vector<ContextRange> read_context_criteria(TextFile& file) {
    std::vector<ContextRange> ranges;
    for (const RangeText& text : read_section(file, longest_context)) {
        ranges.push_back(text.as_contexts());
    }
    return ranges;
}

std::vector<CodeRange> read_code_criteria(TextFile& file, const CodeTable& table) {
    // An unknown code is no error: files use one to leave a range open at the bottom.
    const auto limit = [&](std::string_view code) {
        const std::optional<CodeNumber> number = table.find_code(code);
        return number ? int{*number} : -1;
    };
    std::vector<CodeRange> ranges;
    for (const RangeText& text : read_section(file, longest_code_limit)) {
        ranges.push_back({limit(text.lower), limit(text.upper)});
    }
    return ranges;
}

}  // namespace

RangeSelection read_selection_file(const std::string& name, const CodeTables& codes) {
    TextFile file(name, most_selection_file_bytes);
    put_text_at(7, 1, "Selection File " + name);
    put_text_at(8, 1, "Criteria:");
    set_cursor(9, 1);

    RangeSelection selection{read_context_criteria(file)};
    for (const Field field : all_fields) {
        selection.codes[field] = read_code_criteria(file, codes[field]);
    }
    return selection;
}

}  // namespace faunarc::tabselect
