/*
 * Finds options by their prefix among the program's words and turns them into directory paths, the
 * choice of a set and the tabulation mode. Everything goes through value, which keeps an option
 * that is absent apart from one given without a value. read_settings reads the configuration first
 * and then lays the accepted directory options over its paths.
 */
#include "fileset/command_line.h"

#include "console/errors.h"
#include "console/text.h"

namespace faunarc {

std::optional<std::string> CommandLine::value(std::string_view option) const {
    std::optional<std::string> last;
    // Runs through all words so that a later match replaces an earlier one. For "-1", the word
    // "-1ABC" gives "ABC", and a bare "-1" gives an empty string.
    for (const std::string& word : words_) {
        if (word.starts_with(option)) {
            last = word.substr(option.size());
        }
    }
    return last;
}

PathTable CommandLine::override_paths(PathTable paths, std::string_view accepted_letters) const {
    // A letter's place here is the value of its Directory: "s" is at 2, which is
    // Directory::subfile. The place is used as a slot unchecked, so accepted_letters may hold only
    // these seven.
    constexpr std::string_view letters_in_slot_order = "cdsaitx";
    for (const char letter : accepted_letters) {
        if (const std::optional<std::string> path = value(std::string{'-', letter})) {
            paths[static_cast<Directory>(letters_in_slot_order.find(letter))] = *path;
        }
    }
    return paths;
}

SetChoice CommandLine::set_choice() const {
    return {.name = value("-1").value_or(""),
            .designator = value("-2").value_or(""),
            .alternative_context = upper_case(value("-3").value_or(""))};
}

SetChoice CommandLine::tabulation_choice() const {
    const std::optional<std::string> name = value("#n");
    if (!name) {
        throw CannotOpen("the data file", "no #n word names it; a shell needs '#nNAME' quoted");
    }
    // A missing #c and one that begins with "~" both come out empty, whereas the designator keeps
    // its "~".
    const std::string context = value("#c").value_or("~");
    return {.name = *name,
            .designator = value("#a").value_or("~"),
            .alternative_context = context.starts_with('~') ? "" : context};
}

char CommandLine::tabulation_mode() const {
    const std::string mode = value("$").value_or("");
    return mode.empty() ? '\0' : mode.front();
}

Settings read_settings(Arguments arguments, std::string_view accepted_letters) {
    const CommandLine command_line(arguments);
    const Configuration configuration = read_config();
    return {.paths = command_line.override_paths(configuration.paths, accepted_letters),
            .options = configuration.options,
            .set = command_line.set_choice()};
}

}  // namespace faunarc
