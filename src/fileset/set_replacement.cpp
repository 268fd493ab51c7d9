#include "fileset/set_replacement.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "console/errors.h"
#include "console/files.h"
#include "fileset/data_file.h"

namespace faunarc {
namespace {

using Header = std::array<std::byte, SetFile::header_size>;

struct Head {
    Header header{};
    Offset length = 0;
};

std::optional<Head> head_of(Stream& stream) {
    Head head;
    if (stream.read(head.header) != head.header.size()) {
        return std::nullopt;
    }
    head.length = stream.size();
    return head;
}

/// The header and length of a file that is there and can be read.
std::optional<Head> head_of(const std::string& name) {
    try {
        std::optional<Stream> stream = try_open(name, OpenMode::read);
        return stream ? head_of(*stream) : std::nullopt;
    } catch (const FatalError&) {
        return std::nullopt;  // Opening the set says why it cannot be read.
    }
}

bool is_unfinished(const std::optional<Head>& head) {
    return head && std::ranges::equal(head->header, bytes_of(SetFile::unfinished));
}

// A new set's files hold nothing past their logical ends, so a header is right only when it is
// the length.
bool is_whole(const std::string& name) {
    const std::optional<Head> head = head_of(name);
    return head && load_number<SetFile::header_size>(head->header) == head->length;
}

/// Whether the data file, which begins "****", is the new one of a committed replacement: whole
/// entries, no other draft of a data file beside it, and each companion whole, under its name or
/// as a draft. Of a set that a run wrote in place and never finished, or one that is damaged,
/// something is missing or unfinished.
bool is_committed(std::span<const std::string> companions, const std::string& data,
                  Offset data_length) {
    return (data_length - SetFile::header_size) % entry_size == 0 && !left_draft(data) &&
           std::ranges::all_of(companions, [](const std::string& companion) {
               const std::optional<std::filesystem::path> draft = left_draft(companion);
               return is_whole(draft ? draft->string() : companion);
           });
}

void complete(std::span<const std::string> companions, Stream& data) {
    std::ranges::for_each(companions, put_draft_in_place);
    // Only once every companion has its name may the entries count.
    Header header{};
    store_number<SetFile::header_size>(header, 0, data.size());
    data.seek(0);
    data.write(header);
    data.sync();
    data.close();
}

}  // namespace

void finish_replacement(const SetNames& names) {
    const std::string data_name = names.primary_data();
    if (!is_unfinished(head_of(data_name))) {
        return;
    }
    Stream data = open_or_exit(data_name, OpenMode::update);
    const std::array<std::string, 7> files = names.all();
    const std::span companions = std::span(files).subspan(1);
    // Another program may have finished it before this one held it.
    if (const std::optional<Head> head = head_of(data);
        !is_unfinished(head) || !is_committed(companions, data_name, head->length)) {
        return;
    }
    try {
        complete(companions, data);
    } catch (const FileError& failure) {
        throw FileError(failure, replacement_left_to_finish);
    }
}

}  // namespace faunarc
