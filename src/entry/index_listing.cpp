/*
 * Lays out a listing in index order, one call to print_index_line for each entry. The entry
 * printed before is kept, and comparing the new one with it decides which headings are due. The
 * remaining keys share one line that ends in dots and the multiplier.
 */
#include "entry/index_listing.h"

#include <span>

#include "console/format.h"
#include "forms/entry_printout.h"

namespace faunarc::entry {
namespace {

constexpr int heading_levels = 3;
constexpr int last_text_column = 74;

}  // namespace

void IndexListing::print_index_line(const DecodedEntry& decoded) {
    bool changed = false;
    for (int level = 0; level < heading_levels; ++level) {
        out_putc('\r', out_);
        print_repeated(' ', std::ptrdiff_t{3} * level, out_);
        // Once a level has changed, the levels below it are printed too: a change in level 1
        // prints levels 1 and 2, but not 0. The first entry prints all three.
        changed = changed || starts_group(decoded, hierarchy_[level]);
        if (changed) {
            out_puts(level == 0 ? "\n" : "", out_);
            print_key_field(decoded, hierarchy_[level], 0);
            out_putc('\n', out_);
        }
    }

    int column = print_at_column("\r         ", 0, out_);
    for (const SortKey key : std::span(hierarchy_).subspan(heading_levels)) {
        column = print_key_field(decoded, key, column);
    }
    // The dots fill the line up to column 74, so that the multipliers line up: from column 20
    // there are 55.
    print_repeated('.', last_text_column + 1 - column, out_);
    out_puts(": " + format_int(decoded.entry.multiplier) + '\n', out_);
    previous_ = decoded;
}

bool IndexListing::starts_group(const DecodedEntry& decoded, SortKey key) const {
    if (!previous_) {
        return true;
    }
    if (key == SortKey::context) {
        return decoded.context != previous_->context;
    }
    const auto differs = [&](std::optional<Field> field) {
        return field && decoded.entry.codes[*field] != previous_->entry.codes[*field];
    };
    // A key that is a pair of fields starts a group when either half changes.
    return differs(field_of(key)) || differs(second_field_of(key));
}

int IndexListing::print_key_field(const DecodedEntry& decoded, SortKey key, int column) {
    if (key == SortKey::context) {
        return print_wrapped(decoded.context, column);
    }
    for (const std::optional<Field> field : {field_of(key), second_field_of(key)}) {
        if (field) {
            column =
                print_wrapped(printed_text(bench_, *field, decoded.entry.codes[*field]), column);
        }
    }
    return column;
}

int IndexListing::print_wrapped(std::string_view text, int column) {
    // Text of 10 characters still fits at column 64, but at 65 it goes to a new line. Empty text
    // prints no comma.
    if (std::ssize(text) + column > last_text_column) {
        print_at_column("\n         ", 0, out_);
    }
    print_at_column(text, 0, out_);
    return print_at_column(text.empty() ? "" : ", ", 0, out_);
}

}  // namespace faunarc::entry
