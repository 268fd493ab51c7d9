#include "fileset/set_replacement.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "console/errors.h"
#include "console/files.h"
#include "fileset/replacement_record.h"
#include "fileset/set_file.h"

namespace faunarc {
namespace {

bool begins_unfinished(Stream& stream) {
    std::array<std::byte, SetFile::header_size> header{};
    stream.seek(0);
    return stream.read(header) == header.size() &&
           std::ranges::equal(header, bytes_of(SetFile::unfinished));
}

bool begins_unfinished(const std::string& name) {
    try {
        std::optional<Stream> stream = try_open(name, OpenMode::read);
        return stream && begins_unfinished(*stream);
    } catch (const FatalError&) {
        return false;  // Opening the set says why it cannot be read.
    }
}

/// Where the file that a run recorded for a companion is.
enum class Found { as_draft, in_place, nowhere };

// The draft first: a companion that already has its name may have a stale draft beside it, but
// one that is still to take its name is the old file.
Found find_recorded(const std::string& companion, const FileMark& mark) {
    if (const std::optional<std::filesystem::path> draft = left_draft(companion)) {
        Stream stream = open_or_exit(draft->lexically_normal().string(), OpenMode::read);
        if (holds(stream, mark)) {
            return Found::as_draft;
        }
    }
    std::optional<Stream> in_place = try_open(companion, OpenMode::read);
    return in_place && holds(*in_place, mark) ? Found::in_place : Found::nowhere;
}

// A backup, a tidy-up or a hand can have taken or changed what the run left; what it leaves is
// for the user to put right, since taking in another file would mix two sets for good.
[[noreturn]] void refuse(const std::vector<std::string>& strangers) {
    const bool one = strangers.size() == 1;
    throw CannotOpen(
        joined(strangers) + "\nThe set was left half replaced, and " +
            (one ? "this is not the file" : "these are not the files") +
            " that its run made.\nPut back its drafts, or delete the set and run "
            "it again, or use a backup.",
        one ? "not as the replacement recorded it" : "not as the replacement recorded them");
}

// Only once every companion has its name may the entries count. A data file that has other
// names, in a copy of the folder made of hard links, keeps its "****" under them: that copy has
// the run's drafts too, and is finished from them when it is opened.
void complete(std::span<const std::string> drafted, Stream& data) {
    std::ranges::for_each(drafted, put_draft_in_place);
    data.unshare();
    std::array<std::byte, SetFile::header_size> header{};
    store_number<SetFile::header_size>(header, 0, data.size());
    data.seek(0);
    data.write(header);
    data.sync();
    data.close();
}

}  // namespace

void finish_replacement(const SetNames& names) {
    const std::string data_name = names.primary_data();
    if (!begins_unfinished(data_name)) {
        return;
    }
    Stream data = open_or_exit(data_name, OpenMode::update);
    // Another program may have finished it before this one held it.
    if (!begins_unfinished(data)) {
        return;
    }
    const std::optional<ReplacementRecord> record = read_record(data_name);
    if (!record || !holds(data, record->front())) {
        return;
    }
    const std::array<std::string, 7> files = names.all();
    std::vector<std::string> drafted;
    std::vector<std::string> strangers;
    for (std::size_t place = 1; place < files.size(); ++place) {
        switch (find_recorded(files[place], (*record)[place])) {
        case Found::as_draft:
            drafted.push_back(files[place]);
            break;
        case Found::in_place:
            break;
        case Found::nowhere:
            strangers.push_back(files[place]);
            break;
        }
    }
    if (!strangers.empty()) {
        refuse(strangers);
    }
    try {
        complete(drafted, data);
    } catch (const FileError& failure) {
        throw FileError(failure, replacement_left_to_finish);
    }
    try {
        remove_record(data_name);
    } catch (const FileError& failure) {
        throw FileError(failure, new_set_in_place);
    }
}

}  // namespace faunarc
