#pragma once

#include <cstddef>
#include <span>

namespace faunarc::platform {

/// Asks the host to hold the memory in large pages, so that reads at random over many megabytes
/// seldom miss the processor's table of addresses. Only a hint: it is asked before the memory is
/// first touched, and a host without such pages ignores it.
void prefer_large_pages(std::span<std::byte> memory);

}  // namespace faunarc::platform
