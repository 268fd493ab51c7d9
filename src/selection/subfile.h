#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "console/labels.h"
#include "fileset/command_line.h"
#include "fileset/data_file.h"

namespace faunarc {

/// The settings of subselect and recode, to which no designator means the primary file.
Settings read_subfile_settings(Arguments arguments);

struct NewSubfile {
    std::string designator;
    std::string file_name;
};

/// Asks for the designator of a new subfile of the set until it names none of the set's files.
NewSubfile ask_new_subfile(const PathTable& paths, const SetChoice& set);

/// What is on the screen during a copy.
struct CopyScreen {
    Box box;
    std::string_view title;
    Style progress_style;
};

constexpr CopyScreen creating_subfile{{6, 27, 12, 46}, "CREATING SUBFILE", Style::normal};

/// Tells whether an entry is to be copied, and may change it.
using EntryFilter = std::function<bool(FaunalEntry&)>;

/// Writes a new data file of the entries that pass. Until it is complete it reads as damaged. An
/// input that was cut off ends the program once what is left of it has been saved.
void copy_entries(DataFile& input, const std::string& output_name, const CopyScreen& screen,
                  const EntryFilter& filter);

void announce_completion();

/// The input's name, and its designator if it is a subfile, on row 1 of a fresh screen.
void show_original_file(const SetChoice& set);

}  // namespace faunarc
