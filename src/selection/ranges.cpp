/*
 * Cuts written ranges into limits and decides which entries a selection lets through. Contexts are
 * tested once, when an EntrySelector is built, and codes entry by entry.
 */
#include "selection/ranges.h"

#include <limits>
#include <utility>

#include "console/text.h"

namespace faunarc {

std::string comparable_context(std::string_view text) {
    return upper_case(normalize_context(text));
}

// The limits are views into the line, so its text must outlive them. With a longest of 10,
// ABCDEFGHIJKL without a backslash becomes ABCDEFGHIJ twice, with no fault.
RangeText split_range(std::string_view line, std::size_t longest) {
    const std::size_t backslash = line.find('\\');
    if (backslash == std::string_view::npos) {
        return {line.substr(0, longest), line.substr(0, longest)};
    }
    RangeText text{line.substr(0, backslash), line.substr(backslash + 1)};
    if (text.lower.size() > longest) {
        text.fault = "Lower Limit Too Long";
    } else if (text.upper.size() > longest) {
        text.fault = "Upper Limit Too Long";
    }
    return text;
}

// The table has a place for each number from 0 to the largest RecordNumber. It is initialised from
// selection_, which must therefore be declared before it.
EntrySelector::EntrySelector(RangeSelection selection, const ContextFile& contexts)
    : selection_(std::move(selection)),
      context_passes_(std::numeric_limits<RecordNumber>::max() + 1, selection_.contexts.empty()) {
    for (std::size_t number = 1; number < context_passes_.size() && contexts.has(number);
         ++number) {
        if (any_contains(selection_.contexts, comparable_context(contexts.text(number)))) {
            context_passes_[number] = true;
        }
    }
}

bool EntrySelector::entry_selected(const FaunalEntry& entry) const {
    const auto passes = [&](Field field) {
        const std::vector<CodeRange>& ranges = selection_.codes[field];
        // The conversion to int lets any_contains deduce one type from both arguments.
        return ranges.empty() || any_contains(ranges, int{entry.codes[field]});
    };
    return context_passes_[entry.context_number] && std::ranges::all_of(all_fields, passes);
}

}  // namespace faunarc
