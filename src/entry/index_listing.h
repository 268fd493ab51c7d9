#pragma once

#include <optional>
#include <string_view>

#include "console/printout.h"
#include "fileset/file_set.h"
#include "fileset/index_file.h"
#include "forms/workbench.h"

namespace faunarc::entry {

/// The layout of a listing in index order.
class IndexListing {
public:
    IndexListing(const Workbench& bench, const Hierarchy& hierarchy, Printout& out)
        : bench_(bench), hierarchy_(hierarchy), out_(out) {}

    /// Headings from the first of three keys that has changed, then a line with the other four.
    void print_index_line(const DecodedEntry& decoded);

private:
    bool starts_group(const DecodedEntry& decoded, SortKey key) const;
    int print_key_field(const DecodedEntry& decoded, SortKey key, int column);
    int print_wrapped(std::string_view text, int column);

    const Workbench& bench_;
    Hierarchy hierarchy_;
    Printout& out_;
    std::optional<DecodedEntry> previous_;
};

}  // namespace faunarc::entry
