#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "console/labels.h"
#include "fileset/command_line.h"
#include "fileset/context.h"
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

/// What a subfile is copied from: a data file, and the contexts with which its entries are read.
struct SubfileSource {
    DataFile data;
    ContextFile contexts;
};

/// Opens the chosen data file and the contexts in use for salvage, so that what is whole of a cut
/// one can be saved as the new subfile; or ends the program, before anything is written, if the
/// subfile would then replace a file, or if the set's own contexts are cut where an alternative
/// file is in use.
SubfileSource open_subfile_source(const PathTable& paths, const SetChoice& set,
                                  const std::string& subfile_name);

/// Tells whether an entry is to be copied, and may change it.
using EntryFilter = std::function<bool(FaunalEntry&)>;

/// Writes a new data file of the entries that pass. Until it is complete it reads as damaged, and a
/// live entry without its context ends the program with the old file as it was. An input that was
/// cut off ends the program once what is whole of it has been saved.
void copy_entries(SubfileSource& source, const std::string& output_name, const CopyScreen& screen,
                  const EntryFilter& filter);

void announce_completion();

/// The input's name, and its designator if it is a subfile, on row 1 of a fresh screen.
void show_original_file(const SetChoice& set);

}  // namespace faunarc
