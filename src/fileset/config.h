#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace faunarc {

/// The seven directories, in the order of the configuration file.
enum class Directory { code, data, subfile, alternative_context, index, work, output };

/// Where each kind of file is kept. The default stands for the current directory.
class PathTable {
public:
    PathTable();

    std::string& operator[](Directory directory) { return slots_[static_cast<int>(directory)]; }
    const std::string& operator[](Directory directory) const {
        return slots_[static_cast<int>(directory)];
    }

    /// The full name of a file in one of the directories.
    std::string file(Directory directory, std::string_view file_name) const;

private:
    std::array<std::string, 7> slots_;
};

/// The option words that have a meaning, in the order of the configuration file.
enum class Option {
    no_auxiliary_print,
    no_comments,
    no_measurements,
    case_sensitive_codes,
    total_levels,
    print_descriptions,
    running_record,
    print_record_number,
    no_butchery,
    no_dental_aging,
};

/// The option words, held as they were read whatever their values, so that they are saved so.
struct Options {
    std::array<std::int16_t, 15> words{0, 0, 0, 0, 2};

    std::int16_t& operator[](Option option) { return words[static_cast<int>(option)]; }
    std::int16_t operator[](Option option) const { return words[static_cast<int>(option)]; }

    /// Only 1 is on: the screen, the listings and the forms agree on what any other value means.
    bool is_on(Option option) const { return (*this)[option] == 1; }

    /// How many of the sorted categories are totalled, 1 to 7.
    int levels_to_total() const;
};

struct Configuration {
    PathTable paths;
    Options options;
};

constexpr std::string_view config_file_name = "CONFIG.CF~";

/// What CONFIG.CF~ in the current directory says, over the defaults. A file longer than the format
/// is no configuration file, and ends the program (FileTooLong).
Configuration read_config();
PathTable read_path_config();

/// Writes the option words into a file in the current directory, leaving its paths as they are.
/// Throws FatalError, also for a file longer than the format, which is then left as it is. With
/// OpenMode::replace_own the file is a copy of the program's own: a link at its name is neither
/// read nor written, and gives way to the new file.
void save_options(const Options& options, std::string_view file_name,
                  OpenMode mode = OpenMode::replace);

}  // namespace faunarc
