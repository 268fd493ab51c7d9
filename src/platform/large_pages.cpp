#include "platform/large_pages.h"

#include <sys/mman.h>

#include <memory>

namespace faunarc::platform {

void prefer_large_pages([[maybe_unused]] std::span<std::byte> memory) {
#ifdef MADV_HUGEPAGE
    // Only whole large pages can be asked for; the ends stay in small ones.
    constexpr std::size_t large_page = 2 << 20;
    void* first = memory.data();
    std::size_t room = memory.size();
    if (std::align(large_page, large_page, first, room) != nullptr) {
        ::madvise(first, room - room % large_page, MADV_HUGEPAGE);
    }
#endif
}

}  // namespace faunarc::platform
