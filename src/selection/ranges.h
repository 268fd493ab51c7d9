#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "fileset/context.h"
#include "fileset/records.h"

namespace faunarc {

/// The values from one limit to the other, both included; none if they are the wrong way round.
template <typename Value>
struct Range {
    Value lower;
    Value upper;

    bool contains(const Value& value) const { return lower <= value && value <= upper; }
};

/// Of code numbers. A limit of -1 lies below every code.
using CodeRange = Range<int>;

/// Of contexts in comparable form.
using ContextRange = Range<std::string>;

template <typename Value>
bool any_contains(const std::vector<Range<Value>>& ranges, const Value& value) {
    return std::ranges::any_of(ranges, [&](const auto& range) { return range.contains(value); });
}

/// A context as ranges see it: in normal form and upper case.
std::string comparable_context(std::string_view text);

constexpr int longest_code_limit = 10;

/// The limits of a range as they were written.
struct RangeText {
    std::string_view lower;
    std::string_view upper;
    std::string_view fault;  ///< Which limit is too long, if one is.

    ContextRange as_contexts() const {
        return {comparable_context(lower), comparable_context(upper)};
    }
};

/// Cuts a line at its first backslash. Without one it is both limits, cut to the longest allowed.
RangeText split_range(std::string_view line, std::size_t longest);

constexpr PerField<std::string_view> field_titles{{"SPECIES", "ANATOMY", "SIDE", "PART", "FRAGMENT",
                                                   "PROXIMAL AGING", "DISTAL AGING", "CONDITION"}};

constexpr std::size_t most_ranges = 150;

/// Which entries are wanted: those in some range of every list. An empty list lets all through.
struct RangeSelection {
    std::vector<ContextRange> contexts;
    PerField<std::vector<CodeRange>> codes;
};

/// A selection made ready for the entries of one context file.
class EntrySelector {
public:
    EntrySelector(RangeSelection selection, const ContextFile& contexts);

    /// Whether the entry falls in some range of every list that has ranges.
    bool entry_selected(const FaunalEntry& entry) const;

private:
    RangeSelection selection_;
    std::vector<bool> context_passes_;  // By context number, so that each text is tested once.
};

}  // namespace faunarc
