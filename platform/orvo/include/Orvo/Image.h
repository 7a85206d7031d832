#pragma once

#include "Orvo/Dictionary.h"
#include "Orvo/FileFormat.h"
#include "Orvo/Object.h"
#include "Orvo/PixelFormat.h"
#include "Orvo/Status.h"

#include <string>

namespace Orvo {

class ColorSpace;
class Exif;
class PixelData;

// A picture: its pixels (grey or interleaved RGB, 8 or 16 bits per sample),
// its metadata and its colour space. An image made by LoadInfoImage has the
// size, format and metadata but no pixels.
class ORVO_FRAMEWORK_API Image : public Object {
public:
    // Width and height of the pixels this image holds (for a reduced load,
    // the reduced size; for an information-only load, the file's size).
    unsigned int Width() const { return m_width; }
    unsigned int Height() const { return m_height; }
    PixelFormat Format() const { return m_format; }
    // The size of the picture in its file, whatever was decoded.
    bool GetActualImageSize(unsigned int* width, unsigned int* height) const;

    // The image's metadata, owned by the image (never null).
    Exif* GetExif() const { return m_exif; }
    // Takes a reference to `exif` in place of the current metadata (null: empty metadata).
    void SetExif(Exif* exif);
    // The colour space the pixels are in, or null when unknown.
    ColorSpace* GetColorSpace() const { return m_colorSpace; }
    // Takes a reference to `colorSpace` (null: unknown).
    void SetColorSpace(ColorSpace* colorSpace);

    // The pixels, or null for an information-only image.
    const PixelData* GetPixelData() const { return m_pixels; }

    // Writes the picture to `path` in `format` (JPEG or TIFF) with the
    // save options of ImageIO.h. The file is written under a temporary name
    // in the target's folder, completed with the metadata, flushed and then
    // renamed over the target, which keeps its permissions; a failed save
    // leaves an existing target as it was. A target the caller may not
    // write (a read-only file) is refused.
    bool Save(const std::string& path, FileFormat format, const Dictionary& options, StatusTemplate* status) const;

    // Construction, for the framework's loaders. `pixels` (may be null) is
    // taken over; the metadata starts empty.
    Image(PixelData* pixels, const PixelFormat& format, unsigned int width, unsigned int height,
          unsigned int actualWidth, unsigned int actualHeight);

protected:
    ~Image() override;

private:
    PixelData* m_pixels = nullptr;
    PixelFormat m_format;
    unsigned int m_width = 0;
    unsigned int m_height = 0;
    unsigned int m_actualWidth = 0;
    unsigned int m_actualHeight = 0;
    Exif* m_exif = nullptr;
    ColorSpace* m_colorSpace = nullptr;
};

// A new image holding a copy of the block's pixels (8- or 16-bit grey or
// interleaved RGB); null when the block is invalid or of another kind.
ORVO_FRAMEWORK_API Image* CreateImageFromPixelData(const PixelData* pixels);
// As CreateImageFromPixelData, but the image shows the block's own pixels
// instead of a copy, for saving a rendered block without doubling the memory
// it takes: the block must outlive the image and stay unchanged meanwhile.
ORVO_FRAMEWORK_API Image* CreateImageViewingPixelData(const PixelData* pixels);

} // namespace Orvo
