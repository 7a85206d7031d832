/*
 * Describes and allocates blocks of 8- or 16-bit samples in gray, interleaved RGB or 32-bit RGB
 * layouts. PackedRowBytes is the single size check. It gives the tightly packed row length, or 0
 * for an unknown layout or sample type, a non-positive size, a 16-bit RGB32 block or a block over
 * kMaximumBlockBytes. Create allocates a buffer and owns it, while CreateNoOwnership wraps memory
 * the caller keeps. A block that fails the check or the allocation still comes back, only without
 * a buffer.
 */
#include "Orvo/PixelData.h"

#include "PixelMemory.h"

#include <new>

namespace Orvo {

namespace {

// This is 2^31 bytes, the largest block for which either constructor sets a buffer.
constexpr std::size_t kMaximumBlockBytes = std::size_t(1) << 31;

int channelsOf(int layout)
{
    switch (layout) {
    case kSampleLayoutGray:
        return 1;
    case kSampleLayoutRGBInterleaved:
        return 3;
    case kSampleLayoutRGB32:
        return 4;
    default:
        return 0;
    }
}

int bytesOf(int sampleType)
{
    switch (sampleType) {
    case kSampleTypeUInt8:
        return 1;
    case kSampleTypeUInt16:
    case kSampleTypeUInt16Host:
        return 2;
    default:
        return 0;
    }
}

} // namespace

std::size_t PixelData::PackedRowBytes(int sampleType, int layout, int width, int height)
{
    const int channels = channelsOf(layout);
    const int bytes = bytesOf(sampleType);
    if (channels == 0 || bytes == 0 || width <= 0 || height <= 0)
        return 0;
    if (layout == kSampleLayoutRGB32 && sampleType != kSampleTypeUInt8)
        return 0;
    const std::size_t rowBytes = std::size_t(width) * std::size_t(channels) * std::size_t(bytes);
    // Dividing instead of multiplying keeps the check from overflowing. 40000 RGB32 pixels make
    // 160000 bytes a row; with 20000 rows the per-row limit is 2^31 / 20000 = 107374, so 0 is
    // returned.
    if (rowBytes > kMaximumBlockBytes / std::size_t(height))
        return 0;
    return rowBytes;
}

// Negative sizes are stored as 0.
PixelData::PixelData(int sampleType, int sampleLayout, int width, int height)
    : m_width(width > 0 ? width : 0), m_height(height > 0 ? height : 0), m_sampleType(sampleType),
      m_sampleLayout(sampleLayout)
{
}

PixelData* PixelData::Create(int sampleType, int sampleLayout, int width, int height)
{
    PixelData* block = new (std::nothrow) PixelData(sampleType, sampleLayout, width, height);
    if (!block)
        return nullptr;
    const std::size_t rowBytes = PackedRowBytes(sampleType, sampleLayout, width, height);
    // No buffer, stride or ownership is set, so the block carries only its sizes and types.
    if (rowBytes == 0)
        return block;
    block->m_buffer = PixelMemory::allocate(rowBytes * std::size_t(height));
    // A failed allocation likewise leaves the block without a buffer and owning nothing.
    if (block->m_buffer) {
        block->m_stride = rowBytes;
        block->m_ownsBuffer = true;
    }
    return block;
}

PixelData* PixelData::CreateNoOwnership(void* const* planes, int planeCount, int sampleType, int sampleLayout,
                                        int width, int height, std::size_t rowBytes)
{
    PixelData* block = new (std::nothrow) PixelData(sampleType, sampleLayout, width, height);
    if (!block)
        return nullptr;
    const std::size_t minimumRowBytes = PackedRowBytes(sampleType, sampleLayout, width, height);
    // The memory is used only when exactly one non-null plane is given and rowBytes is at least
    // the packed length. m_ownsBuffer stays false, so the destructor never frees this memory.
    if (planes && planeCount == 1 && planes[0] && minimumRowBytes != 0 && rowBytes >= minimumRowBytes) {
        block->m_buffer = planes[0];
        block->m_stride = rowBytes;
    }
    return block;
}

void PixelData::Destroy(PixelData* block)
{
    delete block;
}

PixelData::~PixelData()
{
    if (m_ownsBuffer)
        PixelMemory::release(m_buffer);
}

int PixelData::ChannelCount() const
{
    return channelsOf(m_sampleLayout);
}

int PixelData::BytesPerSample() const
{
    return bytesOf(m_sampleType);
}

std::size_t PixelData::BytesPerPixel() const
{
    return std::size_t(ChannelCount()) * std::size_t(BytesPerSample());
}

std::size_t PixelData::MaximumBlockBytes()
{
    return kMaximumBlockBytes;
}

} // namespace Orvo
