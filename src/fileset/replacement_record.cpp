#include "fileset/replacement_record.h"

#include <algorithm>
#include <vector>

#include "console/files.h"

namespace faunarc {
namespace {

constexpr std::string_view record_mark = "NEWSET01";
constexpr std::size_t mark_size = 16;
constexpr std::size_t record_size = record_mark.size() + 7 * mark_size + 8;

constexpr std::uint64_t checksum_start = 0xCBF29CE484222325;

std::uint64_t load_word(Bytes bytes, std::size_t offset) {
    std::uint64_t word = 0;
    for (std::size_t place = 0; place < 8 && offset + place < bytes.size(); ++place) {
        word |= std::to_integer<std::uint64_t>(bytes[offset + place]) << (8 * place);
    }
    return word;
}

// Eight bytes a step, so that reading a large set back costs little beside writing it. Only the
// last piece of a file may end inside a word, which is then filled up with zero bytes.
std::uint64_t add_to_checksum(std::uint64_t sum, Bytes bytes) {
    for (std::size_t offset = 0; offset < bytes.size(); offset += 8) {
        sum = (sum ^ load_word(bytes, offset)) * 0x9E3779B97F4A7C15;
        sum ^= sum >> 32;
    }
    return sum;
}

// Lengths and checksums at eight bytes, and the checksum of all that comes before it last.
std::vector<std::byte> record_bytes(const ReplacementRecord& record) {
    std::vector<std::byte> bytes;
    append_bytes(bytes, bytes_of(record_mark));
    for (const FileMark& mark : record) {
        append_number<8>(bytes, static_cast<std::uint64_t>(mark.length));
        append_number<8>(bytes, mark.checksum);
    }
    append_number<8>(bytes, add_to_checksum(checksum_start, bytes));
    return bytes;
}

}  // namespace

FileMark mark_of(Stream& stream) {
    std::vector<std::byte> block(std::size_t{1} << 20);
    FileMark mark{0, checksum_start};
    stream.seek(0);
    while (const std::size_t count = stream.read(block)) {
        mark.checksum = add_to_checksum(mark.checksum, Bytes(block).first(count));
        mark.length += static_cast<Offset>(count);
    }
    return mark;
}

bool holds(Stream& stream, const FileMark& mark) {
    return stream.size() == mark.length && mark_of(stream) == mark;
}

std::string record_name(const std::string& data_name) {
    return replacement_target(data_name).replace_extension(".RP~").lexically_normal().string();
}

void write_record(const std::string& data_name, const ReplacementRecord& record) {
    Stream stream = open_or_exit(record_name(data_name), OpenMode::replace_own);
    stream.write(record_bytes(record));
    stream.close();
}

std::optional<ReplacementRecord> read_record(const std::string& data_name) {
    std::optional<Stream> stream = try_open(record_name(data_name), OpenMode::read);
    std::vector<std::byte> bytes(record_size + 1);
    if (!stream || stream->read(bytes) != record_size) {
        return std::nullopt;
    }
    bytes.pop_back();
    ReplacementRecord record;
    for (std::size_t file = 0; file < record.size(); ++file) {
        const std::size_t offset = record_mark.size() + file * mark_size;
        record[file] = {static_cast<Offset>(load_word(bytes, offset)),
                        load_word(bytes, offset + 8)};
    }
    if (record_bytes(record) != bytes) {
        return std::nullopt;  // Not whole, or not a record at all.
    }
    return record;
}

void remove_record(const std::string& data_name) {
    remove_file_for_good(record_name(data_name));
}

}  // namespace faunarc
