#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace faunarc {

using Bytes = std::span<const std::byte>;
using WritableBytes = std::span<std::byte>;

inline Bytes bytes_of(std::string_view text) {
    return std::as_bytes(std::span(text));
}

void zero_fill(WritableBytes bytes);

/// Copies all of the source to the start of the destination.
void copy_bytes(WritableBytes destination, Bytes source);

/// The difference of the first two bytes that differ, as unsigned values; 0 when none do.
int compare_bytes(Bytes one, Bytes other);

/// The number in so many bytes from the offset on. Every file of the suite has the low byte first.
template <std::size_t Width>
std::uint32_t load_number(Bytes bytes, std::size_t offset = 0) {
    static_assert(Width <= sizeof(std::uint32_t));
    std::uint32_t value = 0;
    for (std::size_t place = 0; place < Width; ++place) {
        value |= std::to_integer<std::uint32_t>(bytes[offset + place]) << (8 * place);
    }
    return value;
}

template <std::size_t Width>
void store_number(WritableBytes bytes, std::size_t offset, std::uint64_t value) {
    for (std::size_t place = 0; place < Width; ++place) {
        bytes[offset + place] = static_cast<std::byte>(value >> (8 * place));
    }
}

template <std::size_t Width>
void append_number(std::vector<std::byte>& bytes, std::uint64_t value) {
    bytes.resize(bytes.size() + Width);
    store_number<Width>(bytes, bytes.size() - Width, value);
}

void append_bytes(std::vector<std::byte>& bytes, Bytes more);

}  // namespace faunarc
