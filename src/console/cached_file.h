#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "console/stream.h"

namespace faunarc {

/// A copy of a whole file as it was when it was opened.
struct MemoryFile {
    std::vector<std::byte> bytes;
    Offset position = 0;
    std::shared_ptr<const Stream> source;  ///< Kept open, so that no writer changes it meanwhile.
};

/// A file that reads alike whether it could be held in memory or had to stay a stream.
using CachedFile = std::variant<MemoryFile, Stream>;

/// The paragraphs that a program keeps for itself, below the cached files and the sort buffer.
constexpr int program_paragraphs = 0x1000;

int memory_kb();

/// The last paragraph of memory.
int memory_top();

/// Makes all the memory above the program free for cached files again. Closing one does not.
void cached_init(int paragraphs = program_paragraphs);

/// Opens a file or ends the program. It is copied if it is only to be read and there is room.
CachedFile cached_open(const std::string& name, OpenMode mode);

enum class From { start, here };

/// Fills the buffer as far as the file reaches, and tells how far that was.
std::size_t cached_read(WritableBytes buffer, CachedFile& file);
void cached_seek(CachedFile& file, Offset offset, From from = From::start);
Offset cached_tell(const CachedFile& file);
void cached_rewind(CachedFile& file);
Offset cached_size(CachedFile& file);
void cached_close(CachedFile& file);

std::size_t memory_read(WritableBytes buffer, MemoryFile& file);
void memory_seek(MemoryFile& file, Offset offset, From from);
Offset memory_tell(const MemoryFile& file);
void memory_rewind(MemoryFile& file);

}  // namespace faunarc
