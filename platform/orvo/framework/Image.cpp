/*
 * Holds decoded pixels with their format, size, Exif and optional colour space, and builds images
 * from PixelData either by copying rows or by wrapping the source buffer. The image owns its
 * PixelData and destroys it on destruction. It keeps one retained reference to its Exif, which is
 * never null, and one to its colour space when one is set.
 */
#include "Orvo/Image.h"

#include "Orvo/ColorSpace.h"
#include "Orvo/Exif.h"
#include "Orvo/PixelData.h"

#include <cstring>

namespace Orvo {

Image::Image(PixelData* pixels, const PixelFormat& format, unsigned int width, unsigned int height,
             unsigned int actualWidth, unsigned int actualHeight)
    : m_pixels(pixels),
      m_format(format),
      m_width(width),
      m_height(height),
      m_actualWidth(actualWidth),
      m_actualHeight(actualHeight),
      m_exif(new Exif)
{
}

Image::~Image()
{
    PixelData::Destroy(m_pixels);
    m_exif->Release();
    if (m_colorSpace)
        m_colorSpace->Release();
}

bool Image::GetActualImageSize(unsigned int* width, unsigned int* height) const
{
    // A zero actual width or height means no actual size, and the outputs are then left untouched;
    // either output pointer may be null.
    if (m_actualWidth == 0 || m_actualHeight == 0)
        return false;
    if (width)
        *width = m_actualWidth;
    if (height)
        *height = m_actualHeight;
    return true;
}

void Image::SetExif(Exif* exif)
{
    // Null installs a fresh empty Exif, keeping m_exif non-null, and that new object is adopted
    // without Retain. A passed object is retained before the old one is released, so setting the
    // current object again does not free it.
    Exif* replacement = exif ? exif : new Exif;
    if (exif)
        exif->Retain();
    m_exif->Release();
    m_exif = replacement;
}

void Image::SetColorSpace(ColorSpace* colorSpace)
{
    // Retaining first keeps the object alive when the same colour space is set again.
    if (colorSpace)
        colorSpace->Retain();
    if (m_colorSpace)
        m_colorSpace->Release();
    m_colorSpace = colorSpace;
}

namespace {

// The stored sample type of a block's kind: host samples are plain 16-bit ones.
int storedSampleType(const PixelData& pixels)
{
    return pixels.BytesPerSample() == 1 ? kSampleTypeUInt8 : kSampleTypeUInt16;
}

bool isStorable(const PixelData* pixels)
{
    // Only gray and interleaved RGB blocks with a known sample size can be stored.
    return pixels && !pixels->IsInvalid() && pixels->BytesPerSample() != 0 &&
           (pixels->SampleLayout() == kSampleLayoutGray || pixels->SampleLayout() == kSampleLayoutRGBInterleaved);
}

Image* imageOf(PixelData* stored, const PixelData& pixels)
{
    // Takes over stored: a missing or invalid block is destroyed here and yields null.
    if (!stored || stored->IsInvalid()) {
        PixelData::Destroy(stored);
        return nullptr;
    }
    const int channels = pixels.ChannelCount();
    // One channel maps to gray and any other count to RGB; bits per sample are bytes times 8, and
    // the actual size equals the size.
    const PixelFormat format(channels == 1 ? kPixelTypeGray : kPixelTypeRGB, channels, pixels.BytesPerSample() * 8);
    const auto width = static_cast<unsigned int>(pixels.Width());
    const auto height = static_cast<unsigned int>(pixels.Height());
    return new Image(stored, format, width, height, width, height);
}

} // namespace

Image* CreateImageFromPixelData(const PixelData* pixels)
{
    if (!isStorable(pixels))
        return nullptr;
    PixelData* copy = PixelData::Create(storedSampleType(*pixels), pixels->SampleLayout(), pixels->Width(),
                                        pixels->Height());
    if (copy && !copy->IsInvalid()) {
        // Rows are copied one by one, each copy->Stride() bytes long; if the copy failed, nothing
        // is copied and imageOf returns null.
        const std::size_t rowBytes = copy->Stride();
        for (int y = 0; y < pixels->Height(); ++y)
            std::memcpy(copy->Row(y), pixels->Row(y), rowBytes);
    }
    return imageOf(copy, *pixels);
}

Image* CreateImageViewingPixelData(const PixelData* pixels)
{
    if (!isStorable(pixels))
        return nullptr;
    // No rows are copied: the block made by CreateNoOwnership wraps the source's own buffer and
    // stride as a single plane.
    void* const planes[] = {pixels->Buffer()};
    return imageOf(PixelData::CreateNoOwnership(planes, 1, storedSampleType(*pixels), pixels->SampleLayout(),
                                                pixels->Width(), pixels->Height(), pixels->Stride()),
                   *pixels);
}

} // namespace Orvo
