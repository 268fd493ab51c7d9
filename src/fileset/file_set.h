#pragma once

#include <array>
#include <exception>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/errors.h"
#include "console/labels.h"
#include "fileset/context.h"
#include "fileset/data_file.h"
#include "fileset/items.h"
#include "fileset/set_names.h"

namespace faunarc {

/// An entry together with what the user knows it by.
struct DecodedEntry {
    EntryNumber number = 0;
    FaunalEntry entry;
    std::string_view context;
};

/// A change was not made, because what it appends would become the data of a damaged entry.
struct DamagedEntryInTheWay : std::exception {
    explicit DamagedEntryInTheWay(EntryNumber its_number, char its_designator = '\0')
        : number(its_number), designator(its_designator) {}

    EntryNumber number;
    char designator;  ///< Of the other data file that holds the entry; NUL for the open one.
};

/// The seven open files of a faunal file set. It alone knows the order in which changes must
/// reach the disk, so that wherever a run stops, no entry refers to something that is not there.
class FileSet {
public:
    /// Opens the files, or ends the program, before anything is written, if a header is damaged.
    /// The data file comes first, and so it must wherever a set's files are opened: while it is
    /// held, nobody can finish a replacement of the set, so the companions opened after it are
    /// the ones that belong to it.
    FileSet(const SetNames& names, Access access);
    FileSet(DataFile open_data, ContextFile open_contexts, const SetNames& names, Access access);

    /// A new, empty set that replaces any of these names when it is closed with its headers.
    /// Until then the old files stay as they were, locked against others. A replacement of them
    /// that another run committed is finished first; of a set that is not whole, or that such a
    /// run left with files that are not its own, it replaces nothing: the program ends first.
    static FileSet create(const SetNames& names);

    /// The entry with its context, or nothing when it is deleted.
    std::optional<DecodedEntry> read_entry(EntryNumber number);
    std::optional<DecodedEntry> decode(EntryNumber number, const FaunalEntry& entry) const;

    AuxiliaryData read_auxiliary_data(const FaunalEntry& entry);

    /// Has the guards against damaged entries cover the set's other data files too, which refer
    /// to the same companions. A writer asks this first.
    void watch_other_data_files(const std::vector<std::string>& names);

    /// Ends the program if a live entry of a watched data file refers to a record that is not
    /// there. A writer asks this first, since whatever it appended would become that record.
    void check_references();

    /// Appends the items and an auxiliary record, and gives the record's number.
    RecordNumber append_auxiliary_data(const AuxiliaryData& items);

    /// Appends an entry with its data, and its context unless that is the one filed last. It is
    /// filed whole or, when this throws, not at all; it counts once the headers are updated.
    FaunalEntry file_entry(FaunalEntry entry, std::string_view context, const AuxiliaryData& items);

    /// Puts an entry in the place of another, with a context record and items of its own. The
    /// change is on the disk when this returns. If it throws, as it may with LimitReached or
    /// DamagedEntryInTheWay, the old entry stands and no record is used up; or, when the disk
    /// failed again while the change was being taken back, the failure says that the set may
    /// hold the change.
    void replace_entry(EntryNumber number, FaunalEntry entry, std::string_view context,
                       const AuxiliaryData& items);

    /// Marks an entry as deleted, on the disk; a failure is taken back as for a replacement.
    void delete_entry(EntryNumber number);

    /// Hands what was appended to the host, where a full disk shows.
    void flush();

    /// Ends the program if a file of the set could only be salvaged: for a run that has saved
    /// what it could.
    void report_if_cut_short();

    /// Ends the program, before anything is written, if a file of the set is cut short and a file
    /// already has the output's name: for a run that saves what it can.
    void claim_salvage_output(const std::string& output_name);

    /// Commits all that was appended. When that fails, the headers go back to what they were, so
    /// that the set holds what it held before, or the failure says that it may hold the run.
    void update_headers();

    /// Commits, or puts a new set in the place of the old one, and closes. A failure after the
    /// commit says that the set holds the run.
    void close_with_headers();

    /// Closes without committing.
    void close();

    DataFile data;
    ContextFile contexts;
    AuxiliaryFile auxiliary;
    SetFile comments;
    SetFile measurements;
    SetFile butchery;
    SetFile dental_aging;

private:
    class Attempt;

    struct Replacing {};
    FileSet(const SetNames& names, Replacing tag);

    /// Gives a new set its names, in the order that never leaves a mix that reads as a set.
    void take_names(const SetNames& names);

    /// Lets go of the files of a set whose replacement has been committed, and leaves it to be
    /// finished from what is on the disk, by this run if it can.
    [[noreturn]] void finish_after(const SetNames& names, const FileError& failure);

    /// Takes back the headers of the files that a failed commit may have moved.
    void take_back_headers(std::span<SetFile* const> files, std::span<const Offset> committed,
                           const FileError& failure);

    /// The data file comes last: once its header moves, its entries may refer to the others.
    std::array<SetFile*, 7> in_commit_order();
    /// As SetNames::all() lists them.
    std::array<SetFile*, 7> in_order_of_names();
    /// How many of a live entry's references lead to nothing that can be read.
    int dangling_references(const FaunalEntry& entry);
    /// By the place of their file in data_files(), and their number.
    std::map<std::pair<std::size_t, EntryNumber>, int> damaged_entries();
    std::vector<DataFile*> data_files();

    /// Writes an entry over the old one, which goes back, and then the headers that had moved
    /// from where they were committed, when that fails.
    void put_in_place(EntryNumber number, const FaunalEntry& entry, const FaunalEntry& old,
                      std::span<const Offset> committed);

    /// Each file's logical end, or the one that its header holds, in commit order.
    std::array<Offset, 7> ends(Offset (SetFile::*end)() const);

    AuxiliaryRecord append_items(const AuxiliaryData& items);
    RecordNumber append_if_any(const AuxiliaryData& items);

    RecordNumber context_filed_last_ = 0;
    std::vector<std::pair<char, DataFile>> other_data_;  // By their designators.
    std::optional<SetNames> replacing_;                  // The names that a new set is to take.
};

/// Opens the chosen set with its own contexts, saying so under the banner.
FileSet open_file_set(const PathTable& paths, const SetChoice& set, Access access,
                      NewSet new_set = NewSet::refused);

/// Reads the contexts from the alternative file from now on, if one was chosen.
void open_alternative_context(ContextFile& contexts, const PathTable& paths, const SetChoice& set,
                              Access access = Access::read);

/// The lines that are shown while a set is opened.
constexpr Label loading_the_data_file{6, 15, Style::key,
                                      "              Loading the Data File                "};
constexpr std::string_view loading_data_file = "              LOADING DATA FILE                  ";

}  // namespace faunarc
