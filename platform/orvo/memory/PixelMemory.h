#pragma once

// Memory for large pixel buffers (decoded pictures, reduced levels, rendered outputs).
//
// A new buffer's pages are faulted in one by one as it is first written; with 4 KiB pages
// a 24-megapixel picture takes some 18 000 faults, which on virtual machines that give freed
// memory back to their host costs more than decoding or rendering the pixels (a second and
// more per 72 MiB measured). Large buffers are therefore aligned to and advised for 2 MiB
// pages, where the system offers them, which takes that to a few dozen faults.

#include <cstddef>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace Orvo::PixelMemory {

constexpr std::size_t kSmallAlignment = 64;
constexpr std::size_t kLargePage = std::size_t(2) << 20;

// A buffer of at least `bytes` bytes aligned to 64 bytes or, from 2 MiB on, to 2 MiB pages;
// null when the memory cannot be had. Released with release().
inline void* allocate(std::size_t bytes)
{
    const std::size_t alignment = bytes >= kLargePage ? kLargePage : kSmallAlignment;
    if (bytes > ~std::size_t(0) - alignment)
        return nullptr;
    const std::size_t rounded = (bytes + alignment - 1) / alignment * alignment;
    void* buffer = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Advice only: without large pages the buffer works just the same.
    if (buffer && alignment == kLargePage)
        ::madvise(buffer, rounded, MADV_HUGEPAGE);
#endif
    return buffer;
}

inline void release(void* buffer)
{
    std::free(buffer);
}

} // namespace Orvo::PixelMemory
