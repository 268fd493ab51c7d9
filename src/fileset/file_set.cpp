#include "fileset/file_set.h"

#include <algorithm>
#include <span>
#include <utility>

#include "console/files.h"
#include "fileset/replacement_record.h"
#include "fileset/salvage.h"
#include "fileset/set_replacement.h"

namespace faunarc {
namespace {

constexpr std::string_view may_hold_this_run =
    "The set may hold this run: look at it before running again.";
constexpr std::string_view may_hold_this_edit =
    "The set may hold this edit: look at it before editing again.";
constexpr std::string_view holds_this_run = "The set holds this run all the same.";

bool holds_an_element(const AuxiliaryData& items) {
    return (items.comment && !items.comment->empty()) || !items.measurements.empty() ||
           !items.butchery.empty() || !items.dental_aging.empty();
}

// Checked before the data file is opened, since opening it to update would make it.
const std::string& whole_set_data(const SetNames& names, NewSet new_set = NewSet::refused) {
    require_whole_set(names, new_set);
    return names.data;
}

}  // namespace

/// Takes back whatever is appended during its life, unless it is told to keep it.
class FileSet::Attempt {
public:
    explicit Attempt(FileSet& set)
        : set_(set), context_end_(set.contexts.file().end()), ends_(set.ends(&SetFile::end)) {}
    Attempt(const Attempt&) = delete;
    Attempt& operator=(const Attempt&) = delete;

    ~Attempt() {
        if (!kept_) {
            const Offset* end = ends_.data();
            for (SetFile* file : set_.in_commit_order()) {
                file->cut_back(*end++);
            }
            set_.contexts.cut_back(context_end_);
        }
    }

    /// A full disk must show now, while only this attempt is at stake.
    void keep() {
        set_.flush();
        kept_ = true;
    }

private:
    FileSet& set_;
    Offset context_end_;
    std::array<Offset, 7> ends_;
    bool kept_ = false;
};

FileSet::FileSet(const SetNames& names, Access access)
    : FileSet{DataFile(whole_set_data(names), access), ContextFile(names.contexts, access), names,
              access} {}

FileSet::FileSet(DataFile open_data, ContextFile open_contexts, const SetNames& names,
                 Access access)
    : data(std::move(open_data)),
      contexts(std::move(open_contexts)),
      auxiliary(names.auxiliary, access),
      comments(names.comments, access),
      measurements(names.measurements, access),
      butchery(names.butchery, access),
      dental_aging(names.dental_aging, access) {}

FileSet::FileSet(const SetNames& names, Replacing /*tag*/)
    : data(SetFile::replacing(whole_set_data(names, NewSet::allowed))),
      contexts(SetFile::replacing(names.contexts)),
      auxiliary(SetFile::replacing(names.auxiliary)),
      comments(SetFile::replacing(names.comments)),
      measurements(SetFile::replacing(names.measurements)),
      butchery(SetFile::replacing(names.butchery)),
      dental_aging(SetFile::replacing(names.dental_aging)),
      replacing_(names) {}

// The check of the set, first, finishes a replacement that another run committed: the drafts of
// this run would take the place of those that it needs.
FileSet FileSet::create(const SetNames& names) {
    return {names, Replacing{}};
}

std::optional<DecodedEntry> FileSet::read_entry(EntryNumber number) {
    return decode(number, data.entry(number));
}

std::optional<DecodedEntry> FileSet::decode(EntryNumber number, const FaunalEntry& entry) const {
    if (entry.deleted()) {
        return std::nullopt;
    }
    return DecodedEntry{number, entry, contexts.text(entry.context_number)};
}

AuxiliaryData FileSet::read_auxiliary_data(const FaunalEntry& entry) {
    const AuxiliaryRecord record = auxiliary.record_of(entry);
    AuxiliaryData items;
    items.comment = read_comment(comments, record.comment);
    items.measurements = read_measurements(measurements, record.measurements);
    items.butchery = read_butchery(butchery, record.butchery);
    items.dental_aging = read_dental_aging(dental_aging, record.dental_aging);
    return items;
}

void FileSet::watch_other_data_files(const std::vector<std::string>& names) {
    other_data_.clear();
    for (const std::string& name : names) {
        // Only their entries matter here: one left unfinished by another run still has them.
        other_data_.emplace_back(name.back(), DataFile(name, Access::salvage));
    }
}

std::vector<DataFile*> FileSet::data_files() {
    std::vector<DataFile*> files{&data};
    for (auto& [designator, other] : other_data_) {
        files.push_back(&other);
    }
    return files;
}

void FileSet::check_references() {
    for (DataFile* file : data_files()) {
        for (EntryReader reader(*file); !reader.at_end();) {
            if (const FaunalEntry entry = reader.read(); !entry.deleted()) {
                contexts.check(entry.context_number);
                read_auxiliary_data(entry);
            }
        }
    }
}

int FileSet::dangling_references(const FaunalEntry& entry) {
    int count = contexts.has(entry.context_number) ? 0 : 1;
    const auto follow = [&count](auto read) {
        try {
            read();
        } catch (const Damage&) {
            ++count;
        }
    };
    AuxiliaryRecord record;
    follow([&] { record = auxiliary.record_of(entry); });
    follow([&] { read_comment(comments, record.comment); });
    follow([&] { read_measurements(measurements, record.measurements); });
    follow([&] { read_butchery(butchery, record.butchery); });
    follow([&] { read_dental_aging(dental_aging, record.dental_aging); });
    return count;
}

std::map<std::pair<std::size_t, EntryNumber>, int> FileSet::damaged_entries() {
    std::map<std::pair<std::size_t, EntryNumber>, int> damaged;
    const std::vector<DataFile*> files = data_files();
    for (std::size_t place = 0; place < files.size(); ++place) {
        for (EntryReader reader(*files[place]); !reader.at_end();) {
            const EntryNumber number = reader.next_number();
            const FaunalEntry entry = reader.read();
            if (const int count = entry.deleted() ? 0 : dangling_references(entry); count != 0) {
                damaged[{place, number}] = count;
            }
        }
    }
    return damaged;
}

AuxiliaryRecord FileSet::append_items(const AuxiliaryData& items) {
    return {.dental_aging = append_dental_aging(dental_aging, items.dental_aging),
            .butchery = append_butchery(butchery, items.butchery),
            .measurements = append_measurements(measurements, items.measurements),
            .comment = append_comment(comments, items.comment)};
}

RecordNumber FileSet::append_auxiliary_data(const AuxiliaryData& items) {
    return auxiliary.append(append_items(items));
}

// An empty comment is stored, but does not by itself use up an auxiliary record.
RecordNumber FileSet::append_if_any(const AuxiliaryData& items) {
    const AuxiliaryRecord record = append_items(items);
    return holds_an_element(items) ? auxiliary.append(record) : RecordNumber{0};
}

FaunalEntry FileSet::file_entry(FaunalEntry entry, std::string_view context,
                                const AuxiliaryData& items) {
    const bool same_context =
        context_filed_last_ != 0 && contexts.text(context_filed_last_) == context;
    Attempt attempt(*this);
    entry.auxiliary_number = append_if_any(items);
    entry.context_number = same_context ? context_filed_last_ : contexts.append(context);
    data.append(entry);
    attempt.keep();
    context_filed_last_ = entry.context_number;
    return entry;
}

void FileSet::replace_entry(EntryNumber number, FaunalEntry entry, std::string_view context,
                            const AuxiliaryData& items) {
    const auto damaged = damaged_entries();
    Attempt attempt(*this);
    entry.auxiliary_number = append_if_any(items);
    entry.context_number = contexts.append(context);
    const std::vector<DataFile*> files = data_files();
    for (const auto& [place, dangling] : damaged) {
        const auto [file, other] = place;
        const bool replaced = file == 0 && other == number;
        if (!replaced && dangling_references(files[file]->entry(other)) != dangling) {
            throw DamagedEntryInTheWay(other, file == 0 ? '\0' : other_data_[file - 1].first);
        }
    }
    attempt.keep();
    const FaunalEntry old = data.entry(number);
    const std::array<Offset, 7> committed = ends(&SetFile::committed_end);
    update_headers();
    put_in_place(number, entry, old, committed);
}

void FileSet::delete_entry(EntryNumber number) {
    const FaunalEntry old = data.entry(number);
    FaunalEntry entry = old;
    entry.multiplier = 0;
    // No header moves, not even that of a file which has never had one.
    put_in_place(number, entry, old, ends(&SetFile::end));
}

// Nobody can tell whether a failed write or sync left the old entry on the disk or the new one,
// so the old one is written again. Only once it stands may the headers go back: the new entry
// may refer to what they commit.
void FileSet::put_in_place(EntryNumber number, const FaunalEntry& entry, const FaunalEntry& old,
                           std::span<const Offset> committed) {
    try {
        data.replace(number, entry);
        data.file().sync();
    } catch (const FileError& failure) {
        try {
            data.replace(number, old);
            data.file().sync();
        } catch (const FileError&) {
            throw FileError(failure, may_hold_this_edit);
        }
        take_back_headers(in_commit_order(), committed, failure);
        throw;
    }
}

std::array<SetFile*, 7> FileSet::in_commit_order() {
    return {&comments,         &measurements,    &butchery,   &dental_aging,
            &auxiliary.file(), &contexts.file(), &data.file()};
}

std::array<SetFile*, 7> FileSet::in_order_of_names() {
    return {&data.file(),  &contexts.file(), &auxiliary.file(), &comments,
            &measurements, &butchery,        &dental_aging};
}

void FileSet::flush() {
    std::ranges::for_each(in_commit_order(), &SetFile::flush);
}

void FileSet::report_if_cut_short() {
    std::ranges::for_each(in_commit_order(), &SetFile::report_if_cut_short);
}

void FileSet::claim_salvage_output(const std::string& output_name) {
    for (const SetFile* file : in_commit_order()) {
        faunarc::claim_salvage_output({file}, output_name);
    }
}

std::array<Offset, 7> FileSet::ends(Offset (SetFile::*end)() const) {
    std::array<Offset, 7> found{};
    std::ranges::transform(in_commit_order(), found.begin(), end);
    return found;
}

void FileSet::update_headers() {
    const std::array<SetFile*, 7> files = in_commit_order();
    const std::array<Offset, 7> committed = ends(&SetFile::committed_end);
    std::ranges::for_each(files, &SetFile::sync);
    std::size_t moving = 0;
    try {
        for (; moving < files.size(); ++moving) {
            files[moving]->update_header();
        }
    } catch (const FileError& failure) {
        take_back_headers(std::span(files).first(moving + 1), committed, failure);
        throw;
    }
}

// Last moved, first back: the data file's header above all, since the entries count by it. When
// even that fails, nobody can tell whether the disk holds the old header or the new one, and the
// others must stay where they are, lest the new one refer past them.
void FileSet::take_back_headers(std::span<SetFile* const> files, std::span<const Offset> committed,
                                const FileError& failure) {
    for (std::size_t place = files.size(); place-- > 0;) {
        if (files[place]->end() == committed[place]) {
            continue;  // Nothing was appended, so the header did not move.
        }
        try {
            files[place]->take_back(committed[place]);
        } catch (const FileError&) {
            if (files[place] == &data.file()) {
                throw FileError(failure, may_hold_this_run);
            }
        }
    }
}

void FileSet::close_with_headers() {
    if (const std::optional<SetNames> names = std::exchange(replacing_, std::nullopt)) {
        take_names(*names);
    } else {
        update_headers();
    }
    try {
        close();
    } catch (const FileError& failure) {
        throw FileError(failure, holds_this_run);
    }
}

// Every file is whole on the disk first, and then the record of what each is. The data file,
// still "****", takes its name first, and that commits the new set: from then on it can always be
// finished from the drafts that are left, and whoever comes next does so, until the data file's
// header comes after the other six have their names. So a power cut leaves the old set, the new
// one, or one that the next program finishes; and the record lets it take only this run's files.
void FileSet::take_names(const SetNames& names) {
    const std::array<SetFile*, 7> files = in_commit_order();
    const std::span companions = std::span(files).first(6);
    std::ranges::for_each(companions, &SetFile::update_header);
    data.file().sync();
    ReplacementRecord record;
    std::ranges::transform(in_order_of_names(), record.begin(), &SetFile::mark);
    // The data file is committed once it has its name, though the sync after the rename fails;
    // once the companions have theirs, it may be a draft again, a copy of its own where it has
    // other names.
    bool companions_named = false;
    try {
        write_record(names.data, record);
        data.file().take_name();
        std::ranges::for_each(companions, &SetFile::take_name);
        companions_named = true;
        data.file().unshare();
        data.file().update_header();
        data.file().take_name();
    } catch (const FileError& failure) {
        if (companions_named || !data.file().is_draft()) {
            finish_after(names, failure);
        }
        // Not committed: the drafts go as the files close, and the old set stands.
        discard_file(record_name(names.data));
        throw;
    }
    try {
        remove_record(names.data);
    } catch (const FileError& failure) {
        throw FileError(failure, new_set_in_place);
    }
}

void FileSet::finish_after(const SetNames& names, const FileError& failure) {
    for (SetFile* file : in_commit_order()) {
        file->leave_draft();
        try {
            file->close();
        } catch (const FileError&) {
            // Given up all the same; what matters is what the drafts hold, and they are synced.
        }
    }
    try {
        finish_replacement(names);
    } catch (const FatalError&) {
        throw FileError(failure, replacement_left_to_finish);
    }
    throw FileError(failure, new_set_in_place);
}

void FileSet::close() {
    std::ranges::for_each(in_commit_order(), &SetFile::close);
}

FileSet open_file_set(const PathTable& paths, const SetChoice& set, Access access, NewSet new_set) {
    put_label({5, 16, Style::key, loading_data_file});
    const SetNames names = set_names(paths, set, new_set);
    DataFile data(names.data, access);  // First, as in every opening of a set.
    ContextFile contexts(names.contexts, access);
    return FileSet(std::move(data), std::move(contexts), names, access);
}

void open_alternative_context(ContextFile& contexts, const PathTable& paths, const SetChoice& set,
                              Access access) {
    if (set.has_alternative_context()) {
        contexts = ContextFile(contexts_in_use(paths, set), access);
    }
}

}  // namespace faunarc
