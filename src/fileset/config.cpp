#include "fileset/config.h"

#include <algorithm>
#include <vector>

#include "console/files.h"

namespace faunarc {
namespace {

constexpr std::string_view default_path = "                  A:";
constexpr std::size_t path_size = default_path.size();
constexpr int path_count = 7;
constexpr std::size_t options_offset = path_count * path_size + 1;

/// All that comes before the option words: the file's own bytes as far as it reaches, and the
/// defaults from there on.
std::string default_paths() {
    std::string bytes;
    for (int slot = 0; slot < path_count; ++slot) {
        bytes += default_path;
    }
    bytes.resize(options_offset, '\0');
    return bytes;
}

std::string read_paths(Stream& stream) {
    std::string bytes = default_paths();
    stream.read(std::as_writable_bytes(std::span(bytes)));
    return bytes;
}

}  // namespace

PathTable::PathTable() {
    slots_.fill(std::string(default_path));
}

std::string PathTable::file(Directory directory, std::string_view file_name) const {
    return in_directory((*this)[directory], file_name);
}

int Options::levels_to_total() const {
    const int word = (*this)[Option::total_levels];
    return (word >= 0 && word <= 6 ? word : Options()[Option::total_levels]) + 1;
}

Configuration read_config() {
    Configuration configuration;
    std::optional<Stream> stream = try_open(std::string(config_file_name), OpenMode::read);
    if (!stream) {
        return configuration;
    }
    const std::string paths = read_paths(*stream);
    for (int slot = 0; slot < path_count; ++slot) {
        const std::string path = paths.substr(slot * path_size, path_size);
        configuration.paths[static_cast<Directory>(slot)] = path.substr(0, path.find('\0'));
    }
    for (std::int16_t& word : configuration.options.words) {
        std::array<std::byte, 2> bytes{};
        const bool whole = stream->read(bytes) == bytes.size();
        word = whole ? static_cast<std::int16_t>(load_number<2>(bytes)) : std::int16_t{-1};
    }
    return configuration;
}

PathTable read_path_config() {
    return read_config().paths;
}

// A new or short file gets the paths that it already reads as, and no hole in their place; what
// follows the option words is kept.
void save_options(const Options& options, std::string_view file_name) {
    std::vector<std::byte> old_bytes;
    if (std::optional<Stream> old = try_open(std::string(file_name), OpenMode::read)) {
        old_bytes.resize(static_cast<std::size_t>(old->size()));
        old->read(old_bytes);
    }
    std::string paths = default_paths();
    copy_bytes(std::as_writable_bytes(std::span(paths)),
               Bytes(old_bytes).first(std::min(old_bytes.size(), paths.size())));
    std::vector<std::byte> bytes;
    append_bytes(bytes, bytes_of(paths));
    for (const std::int16_t word : options.words) {
        append_number<2>(bytes, word);
    }
    if (old_bytes.size() > bytes.size()) {
        append_bytes(bytes, Bytes(old_bytes).subspan(bytes.size()));
    }
    Stream stream = open_or_exit(std::string(file_name), OpenMode::replace);
    stream.write(bytes);
    stream.close();
}

}  // namespace faunarc
