/*
 * Turns a script into strokes and plays them to a program, recording the screens it shows on the
 * way. One table serves both routes: bytes_for() takes the bytes of each stroke for a pipe, and
 * ScriptedTerminal queues the keys for read_key(). The Shot methods then turn a recorded screen
 * into text that tests can search.
 */
#include "support/scripted_terminal.h"

#include <algorithm>

#include "platform/code_page.h"

namespace faunarc::test {
namespace {

// The views point into the table or into the script, so strokes must not outlive the script they
// came from.
struct Stroke {
    std::string_view notation;
    std::optional<Key> key;
    std::string_view bytes;
};

// No notation is the beginning of another, so the order of the table does not matter; a new entry
// must keep it so.
constexpr Stroke named_strokes[] = {
    {",", Key::enter, "\r"},         {"{Esc}", Key::escape, "\x1b"},
    {"{F1}", Key::f1, "\x1bOP"},     {"{F2}", Key::f2, "\x1bOQ"},
    {"{F3}", Key::f3, "\x1bOR"},     {"{F4}", Key::f4, "\x1bOS"},
    {"{Up}", Key::up, "\x1b[A"},     {"{Down}", Key::down, "\x1b[B"},
    {"{Home}", Key::home, "\x1b[H"}, {"{Ins}", Key::insert, "\x1b[2~"},
    {"{Del}", Key::del, "\x1b[3~"},  {"{Back}", Key::backspace, "\x7f"},
    {"{Look}", std::nullopt, ""},
};

std::vector<Stroke> strokes_of(std::string_view script) {
    std::vector<Stroke> strokes;
    while (!script.empty()) {
        const Stroke* const named = std::ranges::find_if(
            named_strokes, [&](const Stroke& known) { return script.starts_with(known.notation); });
        const std::string_view first = script.substr(0, 1);
        // What matches no notation is typed byte by byte: "{Tab}" gives five strokes, the braces
        // included.
        strokes.push_back(
            named != std::end(named_strokes) ? *named : Stroke{first, key_for(first[0]), first});
        script.remove_prefix(strokes.back().notation.size());
    }
    return strokes;
}

}  // namespace

std::string bytes_for(const std::string& script) {
    std::string bytes;
    for (const Stroke& stroke : strokes_of(script)) {
        bytes += stroke.bytes;
    }
    return bytes;
}

std::string repeat(const std::string& text, int times) {
    std::string result;
    while (times-- > 0) {
        result += text;
    }
    return result;
}

std::string form(const std::string& codes, const std::string& multiplier) {
    // Pads to eight commas in all, counting the blanks that become commas below. A "-" holds the
    // place of an empty code: "1 - 3" with multiplier "2" gives "1,,3,,,,,,2,".
    std::string script = codes + repeat(",", 8 - static_cast<int>(std::ranges::count(codes, ' ')));
    std::ranges::replace(script, ' ', ',');
    std::erase(script, '-');
    return script + multiplier + ',';
}

std::string Shot::row(int number, int column) const {
    std::string text;
    for (; column <= screen_columns; ++column) {
        text += platform::glyph(cells.at(cell_number({number, column})).character);
    }
    // For a blank row nothing is found, npos + 1 wraps to 0, and the text becomes empty.
    return text.erase(text.find_last_not_of(' ') + 1);
}

std::string Shot::rows(int first, int last) const {
    std::string text;
    for (int number = first; number <= last; ++number) {
        text += row(number) + '\n';
    }
    return text;
}

// Rows are joined by line feeds after their trailing blanks are cut, so a text that spans rows
// must be written that way.
bool Shot::shows(const std::string& text) const {
    return rows(1, screen_rows).find(text) != std::string::npos;
}

int Shot::attribute(int row_number, int column) const {
    return cells.at(cell_number({row_number, column})).attribute;
}

std::ostream& operator<<(std::ostream& out, const Shot& shot) {
    return out << '\n' << shot.rows(1, screen_rows);
}

bool Observed::paused_at(const std::string& text) const {
    return std::ranges::any_of(pauses, [&](const Shot& shot) { return shot.shows(text); });
}

ScriptedTerminal::ScriptedTerminal(const std::string& script, bool colour,
                                   std::optional<int> interjection)
    : colour_(colour), interjection_(interjection) {
    for (const Stroke& stroke : strokes_of(script)) {
        script_.push_back(stroke.key);
    }
}

Key ScriptedTerminal::read_key() {
    // The hook runs once per call, before the script is looked at, and so also when no key is
    // left.
    if (at_each_key) {
        at_each_key();
    }
    while (!script_.empty()) {
        const std::optional<Key> key = script_.front();
        script_.pop_front();
        if (key) {
            return *key;
        }
        // A {Look} is taken up when the program asks for a key after it. One that is not reached
        // still counts in keys_left().
        observed.looks.push_back({screen()});
    }
    throw platform::Interrupted();
}

// No time passes, so tests do not wait; the screen is kept for paused_at().
void ScriptedTerminal::pause(std::chrono::milliseconds /*time*/) {
    observed.pauses.push_back({screen()});
}

}  // namespace faunarc::test
