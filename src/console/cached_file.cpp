/*
 * Serves reads either from a whole copy in memory or from the open stream, behind one variant
 * type. Opening picks the kind, by the mode and by a budget of 16-byte paragraphs kept in the
 * console's state, and the later calls just ask which kind they hold. The budget starts at 0,
 * where even an empty file stays a stream, so cached_init has to run before the first open that is
 * to be cached.
 */
#include "console/cached_file.h"

#include <algorithm>

#include "console/console.h"
#include "platform/machine.h"

namespace faunarc {
namespace {

// Counts the full blocks and one more, so a size on a block boundary gets a spare block: 1000
// bytes take (1 + 1) * 32 = 64 paragraphs, 1024 take 96.
Offset paragraphs_to_hold(Offset size) {
    constexpr Offset block_size = 512;
    constexpr Offset paragraph_size = 16;
    return (size / block_size + 1) * (block_size / paragraph_size);
}

}  // namespace

int memory_kb() {
    return platform::machine().memory_kb;
}

int memory_top() {
    return memory_kb() * 64 - 1;
}

void cached_init(int paragraphs) {
    console().cache_paragraphs = memory_top() - (platform::data_segment + paragraphs);
}

CachedFile cached_open(const std::string& name, OpenMode mode) {
    Stream stream = open_or_exit(name, mode);
    const Offset size = stream.size();
    if (mode != OpenMode::read || paragraphs_to_hold(size) > console().cache_paragraphs) {
        return stream;
    }
    console().cache_paragraphs -= static_cast<int>(paragraphs_to_hold(size));
    MemoryFile copy{std::vector<std::byte>(size)};
    stream.read_exactly(copy.bytes);
    // The stream is handed over after the read because it is const from here on. Copies of the
    // MemoryFile share it, and the last one to go releases it.
    copy.source = std::make_shared<const Stream>(std::move(stream));
    return copy;
}

std::size_t cached_read(WritableBytes buffer, CachedFile& file) {
    auto* const copy = std::get_if<MemoryFile>(&file);
    return copy != nullptr ? memory_read(buffer, *copy) : std::get<Stream>(file).read(buffer);
}

void cached_seek(CachedFile& file, Offset offset, From from) {
    if (auto* const stream = std::get_if<Stream>(&file)) {
        stream->seek(from == From::here ? stream->tell() + offset : offset);
    } else {
        memory_seek(std::get<MemoryFile>(file), offset, from);
    }
}

Offset cached_tell(const CachedFile& file) {
    const auto* const copy = std::get_if<MemoryFile>(&file);
    return copy != nullptr ? memory_tell(*copy) : std::get<Stream>(file).tell();
}

void cached_rewind(CachedFile& file) {
    cached_seek(file, 0);
}

Offset cached_size(CachedFile& file) {
    const auto* const copy = std::get_if<MemoryFile>(&file);
    return copy != nullptr ? std::ssize(copy->bytes) : std::get<Stream>(file).size();
}

void cached_close(CachedFile& file) {
    if (auto* const stream = std::get_if<Stream>(&file)) {
        stream->close();
    }
    file = MemoryFile{};
}

std::size_t memory_read(WritableBytes buffer, MemoryFile& file) {
    // A seek may leave the position past the end; the min then makes the rest empty and the count
    // 0, where subspan alone would be out of range.
    const Bytes rest = Bytes(file.bytes).subspan(std::min(file.position, std::ssize(file.bytes)));
    const std::size_t count = std::min(rest.size(), buffer.size());
    copy_bytes(buffer, rest.first(count));
    file.position += static_cast<Offset>(count);
    return count;
}

void memory_seek(MemoryFile& file, Offset offset, From from) {
    file.position = from == From::here ? file.position + offset : offset;
}

Offset memory_tell(const MemoryFile& file) {
    return file.position;
}

void memory_rewind(MemoryFile& file) {
    memory_seek(file, 0, From::start);
}

}  // namespace faunarc
