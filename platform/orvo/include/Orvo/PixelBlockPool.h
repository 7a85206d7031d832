#pragma once

#include "Orvo/Export.h"
#include "Orvo/PixelData.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace Orvo {

// Blocks for renders that come again and again (the previews of a picture being corrected),
// made in the memory of earlier blocks: writing pages that were written before costs a
// fraction of the first touch of new ones on some machines.
//
// A block handed out is its holders' until the last of them lets it go; until then its memory
// is never handed out again. Thread-safe; blocks may outlive the pool.
class ORVO_FRAMEWORK_API PixelBlockPool {
public:
    using BlockPtr = std::shared_ptr<PixelData>;

    // Keeps the memory of at most `keptBuffers` blocks for reuse.
    explicit PixelBlockPool(std::size_t keptBuffers = 2);
    ~PixelBlockPool();
    PixelBlockPool(const PixelBlockPool&) = delete;
    PixelBlockPool& operator=(const PixelBlockPool&) = delete;

    // A block of that format and size with rows without padding and pixels left as they were,
    // in kept memory that no block holds now when there is such memory large enough. Null, or
    // an invalid block, where PixelData::Create gives them.
    BlockPtr Acquire(int sampleType, int sampleLayout, int width, int height);

    // Buffers kept for reuse, whether a block holds them now or not.
    std::size_t KeptBuffers() const;

private:
    struct Buffer;
    // A kept buffer of at least `bytes` that no block holds (the smallest such), or null;
    // under m_mutex.
    std::shared_ptr<Buffer> freeBufferOf(std::size_t bytes);

    const std::size_t m_keptBuffers;
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<Buffer>> m_buffers;
};

} // namespace Orvo
