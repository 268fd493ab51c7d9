#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/program.h"
#include "fileset/config.h"
#include "fileset/set_names.h"

namespace faunarc {

/// Each option is one word, its value following at once. The last word for an option wins, and a
/// word that the program does not ask about is ignored.
class CommandLine {
public:
    explicit CommandLine(Arguments words) : words_(words) {}

    /// The rest of the last word that begins with the option.
    std::optional<std::string> value(std::string_view option) const;

    bool has(std::string_view option) const { return value(option).has_value(); }

    /// The paths with the directory options applied whose letters, of "cdsaitx", are accepted.
    PathTable override_paths(PathTable paths, std::string_view accepted_letters) const;

    /// The set that -1, -2 and -3 name.
    SetChoice set_choice() const;

    /// The set that #n, #a and #c name in the tabulation chain. Without #n the program ends.
    SetChoice tabulation_choice() const;

    /// The character after "$", or NUL.
    char tabulation_mode() const;

private:
    Arguments words_;
};

/// What a program that works on one set is told at its start.
struct Settings {
    PathTable paths;
    Options options;
    SetChoice set;
};

/// CONFIG.CF~, overridden by the accepted directory options, and the set that -1, -2 and -3 name.
Settings read_settings(Arguments arguments, std::string_view accepted_letters);

}  // namespace faunarc
