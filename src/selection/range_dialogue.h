#pragma once

#include <string_view>

#include "console/labels.h"
#include "fileset/code_table.h"
#include "selection/ranges.h"

namespace faunarc {

/// How a program words the headings of the nine lists.
struct RangeHeadings {
    Style subject_style;
    std::string_view after_contexts;
    std::string_view under_contexts;
    std::string_view under_field;
};

/// Asks, on rows 3 to 25, for the context ranges and then for those of each field.
RangeSelection select_ranges(const RangeHeadings& headings, const CodeTables& codes,
                             const Options& options);

}  // namespace faunarc
