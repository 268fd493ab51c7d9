#include "console/bytes.h"

#include <algorithm>
#include <cstring>

namespace faunarc {

void zero_fill(WritableBytes bytes) {
    std::ranges::fill(bytes, std::byte{0});
}

// Every entry that is written or read through a buffer passes here, a few bytes at a time.
void copy_bytes(WritableBytes destination, Bytes source) {
    if (!source.empty()) {
        std::memmove(destination.first(source.size()).data(), source.data(), source.size());
    }
}

int compare_bytes(Bytes one, Bytes other) {
    const auto [in_one, in_other] = std::ranges::mismatch(one, other);
    if (in_one == one.end() || in_other == other.end()) {
        return 0;
    }
    return std::to_integer<int>(*in_one) - std::to_integer<int>(*in_other);
}

void append_bytes(std::vector<std::byte>& bytes, Bytes more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
}

}  // namespace faunarc
