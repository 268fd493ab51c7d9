#pragma once

#include <span>
#include <string>

#include "console/banner.h"
#include "console/labels.h"

namespace faunarc {

/// Whether the file that a name prompt asks for is one to read, or one that the program writes.
enum class FileRole { input, output };

/// A screen that asks for a file's name in a box under the banner.
struct NamePrompt {
    std::span<const Label> labels;
    int last_row = 14;  ///< Of the box.
    int field_row = 12;
    int field_width = 29;
    /// Whether Esc leaves the program, where RETURN alone gives no name.
    bool escape_leaves = false;
    /// An output's name must have a part that names a file; any other is refused and asked again.
    FileRole role = FileRole::input;
};

/// The lines under the question of most prompts.
constexpr Label include_the_path{9, 17, Style::normal,
                                 "  Include the path (if any), but no extension."};
constexpr Label extensions_appended{10, 17, Style::normal,
                                    "  The required extensions will be appended."};
constexpr Label extension_appended{10, 17, Style::normal,
                                   "  The required extension will be appended."};

/// The name typed, in upper case; empty when the user gave none.
std::string ask_name(const Banner& banner, const NamePrompt& prompt);

/// Asks again in the box of ask_name, whatever else stays on the screen around it. For an output,
/// a name without a file part is turned down with BAD FILESPEC over the field, until the user
/// gives one that has it, or none.
std::string ask_name_again(const NamePrompt& prompt);

/// The same, but no name ends the program.
std::string ask_name_or_quit(const Banner& banner, const NamePrompt& prompt);

/// The box of ask_name, which ends lower for a prompt of more lines.
constexpr Box name_box(int last_row) {
    return {6, 15, last_row, 65};
}

/// The box under a name prompt, in which a subfile designator is asked for.
constexpr Box designator_box{16, 15, 24, 65};

/// Turns down a name that would destroy an input: the message over the field, in place of all
/// that the row of the box held, and six bells.
void refuse_filespec(Position field, std::string_view message = "BAD FILESPEC",
                     Box box = name_box(14), Style inside = Style::normal);
constexpr Position designator_field{22, 40};

/// Reads the designator field until it holds a letter or digit, given in upper case, or nothing.
std::string read_designator(Style style);

enum class OutputDevice : char { screen = 'S', printer = 'P', file = 'F' };

/// Lists the three devices from row 15 on, their keys in the column, and waits for the choice.
OutputDevice ask_output_device(int column);

}  // namespace faunarc
