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
    Exif* replacement = exif ? exif : new Exif;
    if (exif)
        exif->Retain();
    m_exif->Release();
    m_exif = replacement;
}

void Image::SetColorSpace(ColorSpace* colorSpace)
{
    if (colorSpace)
        colorSpace->Retain();
    if (m_colorSpace)
        m_colorSpace->Release();
    m_colorSpace = colorSpace;
}

Image* CreateImageFromPixelData(const PixelData* pixels)
{
    if (!pixels || pixels->IsInvalid())
        return nullptr;
    const int channels = pixels->ChannelCount();
    const int sampleBytes = pixels->BytesPerSample();
    if (channels == 0 || sampleBytes == 0)
        return nullptr;
    const int storedType = sampleBytes == 1 ? kSampleTypeUInt8 : kSampleTypeUInt16;
    PixelData* copy = PixelData::Create(storedType, pixels->SampleLayout(), pixels->Width(), pixels->Height());
    if (!copy || copy->IsInvalid()) {
        PixelData::Destroy(copy);
        return nullptr;
    }
    const std::size_t rowBytes = copy->Stride();
    for (int y = 0; y < pixels->Height(); ++y)
        std::memcpy(copy->Row(y), pixels->Row(y), rowBytes);
    const PixelFormat format(channels == 1 ? kPixelTypeGray : kPixelTypeRGB, channels, sampleBytes * 8);
    const auto width = static_cast<unsigned int>(pixels->Width());
    const auto height = static_cast<unsigned int>(pixels->Height());
    return new Image(copy, format, width, height, width, height);
}

} // namespace Orvo
