#pragma once

#include "Orvo/Export.h"

#include <cstddef>

namespace Orvo {

// Sample types of a pixel block.
enum SampleType {
    kSampleTypeInvalid = 0,
    kSampleTypeUInt8 = 1,
    kSampleTypeUInt16 = 2,
    // 16-bit samples exchanged with a host application; stored, rendered and
    // saved exactly like kSampleTypeUInt16.
    kSampleTypeUInt16Host = 3,
};

// Sample layouts of a pixel block.
enum SampleLayout {
    kSampleLayoutInvalid = 0,
    kSampleLayoutGray = 1,           // one channel
    kSampleLayoutRGBInterleaved = 6, // R, G, B of a pixel side by side
    // One native 32-bit word per pixel, 0xffRRGGBB: the format screens show
    // (Qt's RGB32). 8-bit samples only; rendered into, never stored in an
    // image nor saved.
    kSampleLayoutRGB32 = 7,
};

// A block of pixels: width, height, row bytes, sample type and layout, in
// one plane. Blocks made by Create own their memory and have rows without
// padding (row bytes = width x channels x sample bytes); blocks made by
// CreateNoOwnership wrap memory they never free. Destroy with Destroy.
class ORVO_FRAMEWORK_API PixelData {
public:
    // Allocates a block. The block reports IsInvalid when the arguments are
    // not a known type and layout with a positive size, or when the memory
    // cannot be had (blocks are capped well below the address space).
    // Null only when not even the record could be allocated.
    static PixelData* Create(int sampleType, int sampleLayout, int width, int height);
    // Wraps `planeCount` planes (this layout has one) of memory that the
    // caller keeps alive and frees; `rowBytes` is the distance between rows.
    static PixelData* CreateNoOwnership(void* const* planes, int planeCount, int sampleType, int sampleLayout,
                                        int width, int height, std::size_t rowBytes);
    // The framework's deallocation of a block made by Create or CreateNoOwnership.
    static void Destroy(PixelData* block);
    // Row bytes of the block Create makes for these arguments; 0 where it makes an invalid one.
    static std::size_t PackedRowBytes(int sampleType, int sampleLayout, int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    std::size_t Stride() const { return m_stride; }
    int SampleType() const { return m_sampleType; }
    int SampleLayout() const { return m_sampleLayout; }
    // Start of plane `plane` (only 0 exists), or null.
    void* Buffer(int plane = 0) const { return plane == 0 ? m_buffer : nullptr; }
    bool IsInvalid() const { return m_buffer == nullptr; }
    bool OwnsBuffer() const { return m_ownsBuffer; }

    int ChannelCount() const;
    int BytesPerSample() const;
    std::size_t BytesPerPixel() const;
    // Start of row `y`; no bounds check.
    unsigned char* Row(int y) const { return static_cast<unsigned char*>(m_buffer) + static_cast<std::size_t>(y) * m_stride; }

    // Largest block Create makes, in bytes.
    static std::size_t MaximumBlockBytes();

    PixelData(const PixelData&) = delete;
    PixelData& operator=(const PixelData&) = delete;

private:
    // A record without memory; negative sizes count as 0.
    PixelData(int sampleType, int sampleLayout, int width, int height);
    ~PixelData();

    void* m_buffer = nullptr;
    bool m_ownsBuffer = false;
    int m_width = 0;
    int m_height = 0;
    std::size_t m_stride = 0;
    int m_sampleType = kSampleTypeInvalid;
    int m_sampleLayout = kSampleLayoutInvalid;
};

} // namespace Orvo
