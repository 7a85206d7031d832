#include "Orvo/PixelBlockPool.h"

#include "PixelMemory.h"

#include <algorithm>
#include <atomic>

namespace Orvo {

namespace {

// Parameter changes move the output's edges by a few pixels: a buffer a little larger than
// the block it was made for serves the next one too.
constexpr std::size_t kHeadroomDivisor = 8;

} // namespace

struct PixelBlockPool::Buffer {
    explicit Buffer(std::size_t bytes) : memory(PixelMemory::allocate(bytes)), capacity(memory ? bytes : 0) {}
    ~Buffer() { PixelMemory::release(memory); }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    void* const memory;
    const std::size_t capacity;
};

PixelBlockPool::PixelBlockPool(std::size_t keptBuffers) : m_keptBuffers(keptBuffers) {}

PixelBlockPool::~PixelBlockPool() = default;

std::shared_ptr<PixelBlockPool::Buffer> PixelBlockPool::freeBufferOf(std::size_t bytes)
{
    std::shared_ptr<Buffer> best;
    for (const std::shared_ptr<Buffer>& buffer : m_buffers) {
        // Blocks hold their buffer: only the pool's own reference means that none does.
        if (buffer.use_count() == 1 && buffer->capacity >= bytes && (!best || buffer->capacity < best->capacity))
            best = buffer;
    }
    if (best) {
        // The last holder let the block go on another thread: what it did with the pixels
        // happened before they are written again.
        std::atomic_thread_fence(std::memory_order_acquire);
    }
    return best;
}

PixelBlockPool::BlockPtr PixelBlockPool::Acquire(int sampleType, int sampleLayout, int width, int height)
{
    const std::size_t rowBytes = PixelData::PackedRowBytes(sampleType, sampleLayout, width, height);
    if (rowBytes == 0)
        return BlockPtr(PixelData::Create(sampleType, sampleLayout, width, height), &PixelData::Destroy);
    const std::size_t bytes = rowBytes * std::size_t(height);

    std::shared_ptr<Buffer> buffer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        buffer = freeBufferOf(bytes);
        if (!buffer) {
            // The free buffers are all too small for what is asked now: new memory replaces them.
            m_buffers.erase(std::remove_if(m_buffers.begin(), m_buffers.end(),
                                           [](const std::shared_ptr<Buffer>& kept) { return kept.use_count() == 1; }),
                            m_buffers.end());
            buffer = std::make_shared<Buffer>(bytes + bytes / kHeadroomDivisor);
            if (!buffer->memory)
                return BlockPtr(PixelData::Create(sampleType, sampleLayout, width, height), &PixelData::Destroy);
            if (m_buffers.size() < m_keptBuffers)
                m_buffers.push_back(buffer);
        }
    }
    void* planes[] = {buffer->memory};
    PixelData* block = PixelData::CreateNoOwnership(planes, 1, sampleType, sampleLayout, width, height, rowBytes);
    if (!block)
        return nullptr;
    // The block holds its buffer until its last holder lets it go.
    struct Release {
        mutable std::shared_ptr<Buffer> buffer;
        void operator()(PixelData* released) const
        {
            PixelData::Destroy(released);
            buffer.reset();
        }
    };
    return BlockPtr(block, Release{std::move(buffer)});
}

std::size_t PixelBlockPool::KeptBuffers() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_buffers.size();
}

} // namespace Orvo
