/*
 * Runs a wildcard pattern over the descriptions of a code table and lets the user pick a match.
 * search_descriptions puts pattern and descriptions in upper case, tests them with matches_pattern
 * and hands the hits to offer, whose key decides whether the search ends or goes on. The matcher
 * eats the pattern from the front through a string_view taken by reference, so each helper leaves
 * it at the next unread character.
 */
#include "fileset/description_search.h"

#include <bitset>
#include <set>
#include <string>

#include "console/keys.h"
#include "console/labels.h"
#include "console/text.h"
#include "console/video.h"
#include "console/waiting.h"

namespace faunarc {
namespace {

using Characters = std::bitset<256>;

/// The places in the text up to which the pattern so far can have matched. Following them all at
/// once keeps a pattern of many stars from taking minutes.
using Places = std::set<std::size_t>;

// The pattern must not be empty. The result is unsigned so that characters above 127 can index a
// bitset.
unsigned char take(std::string_view& pattern) {
    const char character = pattern.front();
    pattern.remove_prefix(1);
    return static_cast<unsigned char>(character);
}

/// Takes what follows a "["; a set that is not closed holds nothing.
Characters take_set(std::string_view& pattern) {
    Characters set;
    while (!pattern.empty() && !pattern.starts_with(']')) {
        // Only "\-" is an escape inside a set; before anything else the backslash is a member
        // itself.
        if (pattern.starts_with("\\-")) {
            take(pattern);
        }
        const unsigned first = take(pattern);
        unsigned last = first;
        // A "-" just before the "]" is a member, not a range: "[A-]" holds "A" and "-", while
        // "[A-C]" holds three letters.
        if (pattern.size() >= 2 && pattern[0] == '-' && pattern[1] != ']') {
            take(pattern);
            last = take(pattern);
        }
        // The counter is wider than a character, since one of 8 bits could never pass a last of
        // 255. A backward range such as "F-A" adds nothing.
        for (unsigned character = first; character <= last; ++character) {
            set.set(character);
        }
    }
    if (pattern.empty()) {
        return {};
    }
    take(pattern);
    return set;
}

/// Takes the part of the pattern that stands for one character of the text.
Characters take_characters(std::string_view& pattern) {
    switch (const unsigned char first = take(pattern)) {
    case '?':
        return Characters().set();
    case '[':
        return take_set(pattern);
    case '\\':
        return pattern.empty() ? Characters() : Characters().set(take(pattern));
    default:
        return Characters().set(first);
    }
}

Places places_between(std::size_t first, std::size_t end) {
    Places places;
    for (std::size_t place = first; place < end; ++place) {
        places.insert(place);
    }
    return places;
}

Places step_over(const Characters& characters, std::string_view text, const Places& places) {
    Places next;
    for (const std::size_t place : places) {
        // A place at the end of the text has no character left to match, so it drops out here.
        if (place < text.size() && characters[static_cast<unsigned char>(text[place])]) {
            next.insert(place + 1);
        }
    }
    return next;
}

Key offer(const CodeTable& table, CodeNumber number, int row) {
    ring_bells(2);
    clear_line_from({row, 20});
    clear_row(row + 1);
    put_labels({
        {row, 20, Style::bright, table.code(number)},
        {row, 25, Style::bright, table.description(number)},
        {row + 1, 8, Style::bright, "IF THIS ENTRY IS CORRECT, PRESS "},
        {row + 1, 40, Style::key, "RETURN"},
        {row + 1, 46, Style::bright, "; TO TRY ANOTHER, PRESS "},
        {row + 1, 70, Style::key, "SPACE BAR"},
    });
    set_cursor(row + 1, 8);
    ring_bells(2);
    for (;;) {
        if (const Key key = get_key(); is_one_of(key, {Key::enter, Key::space, Key::up})) {
            return key;
        }
    }
}

}  // namespace

// With "B*N$" on "BEAN", "B" leaves place 1, "*" widens it to 1 to 4, "N" leaves 4, and "$" finds
// that to be the end. An empty text has no place to start from and matches nothing.
bool matches_pattern(std::string_view text, std::string_view pattern) {
    Places places = places_between(0, text.size());
    while (!pattern.empty() && !places.empty()) {
        if (pattern.starts_with('$')) {
            return places.contains(text.size());
        }
        if (pattern.starts_with('*')) {
            take(pattern);
            // The lowest place is enough, since a run from there reaches all that the later ones
            // could.
            places = places_between(*places.begin(), text.size() + 1);
        } else if (pattern.starts_with('^')) {
            take(pattern);
            places = places.contains(0) ? Places{0} : Places{};
        } else {
            places = step_over(take_characters(pattern), text, places);
        }
    }
    return !places.empty();
}

SearchResult search_descriptions(std::string_view pattern, const CodeTable& table, int row) {
    const std::string key = upper_case(pattern);
    // An empty pattern would match every description that has text, so it offers nothing.
    const std::size_t end = key.empty() ? 0 : table.searchable_size();
    for (std::size_t line = 0; line < end; ++line) {
        const auto number = static_cast<CodeNumber>(line);
        if (!matches_pattern(upper_case(table.description(number)), key)) {
            continue;
        }
        switch (offer(table, number, row)) {
        case Key::enter:
            return {SearchResult::accepted, number};
        case Key::up:
            return {SearchResult::cancelled};
        default:
            clear_row(row + 1);
        }
    }
    return {SearchResult::exhausted};
}

}  // namespace faunarc
