#include "fileset/config.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

#include "console/errors.h"
#include "console/files.h"

namespace faunarc {
namespace {

constexpr std::string_view default_path = "                  A:";
constexpr std::size_t path_size = default_path.size();
constexpr int path_count = 7;
constexpr std::size_t options_offset = path_count * path_size + 1;
constexpr std::size_t word_size = 2;
constexpr std::size_t config_size =
    options_offset + word_size * std::tuple_size_v<decltype(Options::words)>;

/// The file's bytes, nothing when there is no such file. A file longer than the format is no
/// configuration file, and is refused before anything of it is read or written back.
std::optional<std::vector<std::byte>> read_config_file(std::string_view file_name) {
    std::optional<Stream> stream = try_open(std::string(file_name), OpenMode::read);
    if (!stream) {
        return std::nullopt;
    }
    if (stream->size() > static_cast<Offset>(config_size)) {
        throw FileTooLong(file_name, config_size);
    }
    std::vector<std::byte> bytes(config_size);
    bytes.resize(stream->read(bytes));
    return bytes;
}

/// All that comes before the option words: the file's own bytes as far as it reaches, and the
/// defaults from there on.
std::string paths_in(Bytes file) {
    std::string bytes;
    for (int slot = 0; slot < path_count; ++slot) {
        bytes += default_path;
    }
    bytes.resize(options_offset, '\0');
    copy_bytes(std::as_writable_bytes(std::span(bytes)),
               file.first(std::min(file.size(), bytes.size())));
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
    const std::optional<std::vector<std::byte>> file = read_config_file(config_file_name);
    if (!file) {
        return configuration;
    }
    const std::string paths = paths_in(*file);
    for (int slot = 0; slot < path_count; ++slot) {
        const std::string path = paths.substr(slot * path_size, path_size);
        configuration.paths[static_cast<Directory>(slot)] = path.substr(0, path.find('\0'));
    }
    std::size_t offset = options_offset;
    for (std::int16_t& word : configuration.options.words) {
        const bool whole = offset + word_size <= file->size();
        word = whole ? static_cast<std::int16_t>(load_number<word_size>(*file, offset))
                     : std::int16_t{-1};
        offset += word_size;
    }
    return configuration;
}

PathTable read_path_config() {
    return read_config().paths;
}

// A new or short file gets the paths that it already reads as, and no hole in their place.
void save_options(const Options& options, std::string_view file_name, OpenMode mode) {
    const bool followed = mode != OpenMode::replace_own || !is_link(file_name);
    std::vector<std::byte> bytes;
    append_bytes(
        bytes,
        bytes_of(paths_in(followed ? read_config_file(file_name).value_or(std::vector<std::byte>())
                                   : std::vector<std::byte>())));
    for (const std::int16_t word : options.words) {
        append_number<word_size>(bytes, word);
    }
    Stream stream = open_or_exit(std::string(file_name), mode);
    stream.write(bytes);
    stream.close();
}

}  // namespace faunarc
