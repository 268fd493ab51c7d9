/*
 * Buffers reads and writes over one platform file and turns its errors into ones that name the
 * file. Small reads are served from a cache of blocks, and writes that follow on from one another
 * gather in a buffer. Reading flushes that buffer first, and each write to the file empties the
 * cache, so reads see what was written. The opening functions at the end turn failures into
 * CannotOpen.
 */
#include "console/stream.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "console/errors.h"
#include "console/waiting.h"
#include "platform/paths.h"

namespace faunarc {
namespace {

constexpr std::size_t write_buffer_size = 65536;

// Small reads keep the blocks that they touch, up to 64 MB of them: a walk in index order visits
// a data file at random, and must not cost a system call per entry.
constexpr Offset block_size = 4096;
constexpr Offset most_blocks = 16384;

constexpr unsigned small_reads_between_attending = 256;

}  // namespace

Stream::Stream(platform::File file, std::string name)
    : file_(std::move(file)), name_(std::move(name)) {}

template <typename Operation>
auto Stream::checked(Operation operation) {
    try {
        return operation();
    } catch (const std::system_error& error) {
        throw FileError(name_, error.code().message());
    }
}

Offset Stream::size() {
    flush();
    return checked([&] { return file_.size(); });
}

// Reading is where long work passes regularly, so this is also where the terminal is attended to.
std::size_t Stream::read(WritableBytes buffer) {
    flush();
    if (std::ssize(buffer) >= block_size || file_.is_sequential()) {
        attend();
        const std::size_t count = checked([&] { return file_.read(position_, buffer); });
        position_ += static_cast<Offset>(count);
        return count;
    }
    if (++small_reads_ % small_reads_between_attending == 0) {
        attend();
    }
    std::size_t filled = 0;
    // A read may cross blocks: 20 bytes from position 4090 take 6 from block 0 and 14 from block
    // 1. An empty piece means the end of the file.
    while (filled < buffer.size()) {
        const Bytes cached = cached_bytes_at(position_);
        if (cached.empty()) {
            break;
        }
        const std::size_t count = std::min(cached.size(), buffer.size() - filled);
        copy_bytes(buffer.subspan(filled), cached.first(count));
        filled += count;
        position_ += static_cast<Offset>(count);
    }
    return filled;
}

void Stream::read_exactly(WritableBytes buffer) {
    if (read(buffer) != buffer.size()) {
        throw FileError(name_, "the file ends too early");
    }
}

// Each block has one possible slot: block 16385 goes to slot 1 and displaces block 1. The result
// is a view into the cache, to be used before the next call or write.
Bytes Stream::cached_bytes_at(Offset position) {
    const Offset number = position / block_size;
    const std::size_t slot = number % most_blocks;
    if (slot >= blocks_.size()) {
        blocks_.resize(slot + 1);
    }
    Block& block = blocks_[slot];
    if (block.number != number) {
        // The slot counts as empty while it is refilled, so a read that throws cannot leave wrong
        // bytes under a valid number.
        block.number = -1;
        block.bytes.resize(block_size);
        // The vector has its full size to read into, then shrinks to the bytes read, so the file's
        // last block may be short. A position past its end then gives an empty view.
        block.bytes.resize(checked([&] { return file_.read(number * block_size, block.bytes); }));
        block.number = number;
    }
    return Bytes(block.bytes).subspan(std::min(position % block_size, std::ssize(block.bytes)));
}

// Takes the writes that the inline path in write cannot: the first one, one at a new position, and
// one that does not fit in the buffer.
void Stream::write_slowly(Bytes bytes) {
    const bool follows_on = position_ == unwritten_position_ + static_cast<Offset>(unwritten_size_);
    if (!follows_on || unwritten_size_ + bytes.size() > unwritten_.size()) {
        flush();
        unwritten_.resize(write_buffer_size);
        unwritten_position_ = position_;
    }
    // The flush above has run in this case, so the earlier bytes reach the file before these.
    if (bytes.size() > unwritten_.size()) {
        write_through(position_, bytes);
    } else {
        copy_bytes(WritableBytes(unwritten_).subspan(unwritten_size_), bytes);
        unwritten_size_ += bytes.size();
    }
    position_ += std::ssize(bytes);
}

void Stream::write_through(Offset position, Bytes bytes) {
    // The cached blocks may overlap the bytes written, so all of them are dropped.
    blocks_.clear();
    checked([&] { file_.write(position, bytes); });
}

void Stream::flush() {
    if (unwritten_size_ != 0) {
        // The size is set to zero before the write is tried, so bytes that fail to be written are
        // not tried again by a later flush.
        write_through(unwritten_position_,
                      Bytes(unwritten_).first(std::exchange(unwritten_size_, 0)));
    }
}

void Stream::sync() {
    flush();
    checked([&] { file_.sync(); });
}

void Stream::unshare() {
    flush();
    checked([&] { file_.unshare(); });
}

void Stream::take_name() {
    flush();
    checked([&] { file_.take_name(); });
}

void Stream::close() {
    flush();
    checked([&] { file_.close(); });
}

Stream open_or_exit(const std::string& name, OpenMode mode) {
    // Such a name is taken, so it is no missing file; and any open but one that makes its file
    // new, whatever stands at the name, would make a file where the link points.
    const bool made_new =
        mode == OpenMode::replace || mode == OpenMode::replace_own || mode == OpenMode::create;
    if (!made_new && platform::is_broken_link(name)) {
        throw CannotOpen(name, "it is a link that leads to no file");
    }
    try {
        return Stream(platform::File(name, mode), name);
    } catch (const platform::DraftInTheWay& error) {
        // The error names the file in the way: the name itself when creating, otherwise the name
        // with $ added.
        throw CannotOpen(mode == OpenMode::create ? name : name + "$", error.code().message());
    } catch (const platform::FolderInUse&) {
        throw CannotOpen(name, "another program is writing in this folder");
    } catch (const platform::FileInUse& error) {
        throw CannotOpen(name, error.by_writer() ? "another program is writing it"
                                                 : "another program is reading it");
    } catch (const std::system_error& error) {
        throw CannotOpen(name, error.code().message());
    }
}

std::optional<Stream> try_open(const std::string& name, OpenMode mode) {
    if (!platform::file_exists(name)) {
        return std::nullopt;
    }
    return open_or_exit(name, mode);
}

void check_file_error(Stream& stream) {
    stream.flush();
}

}  // namespace faunarc
