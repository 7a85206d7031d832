#pragma once

#include "Orvo/FileFormat.h"
#include "metadata/PrintResolution.h"

#include <exiv2/exiv2.hpp>

namespace Orvo {

// The pixels a file is saved with, as far as its metadata tell of them.
struct SavedPixels {
    unsigned int width = 0;
    unsigned int height = 0;
    int channels = 3;
};

// What a saved file is, as far as the tags its EXIF data must hold depend on it.
struct SavedPicture {
    FileFormat format = kFileFormatJPEG; // JPEG or TIFF
    SavedPixels pixels;
    PrintResolution resolution; // the picture's own; not stated when it has none
    bool carriesProfile = false; // an ICC profile says what its colours are
};

// Adds to `exif` the tags the EXIF rules require of a saved file of `picture` where they are
// missing, so that its EXIF data are whole for what they hold. A JPEG file's first directory
// states the resolution (the picture's own, else the 72 dpi a reader takes for a missing one) and
// how the encoder sampled the chroma; its EXIF directory the EXIF and Flashpix versions, the
// components of the compressed data, the colour space and the pixel dimensions. A TIFF file's own
// structure states the resolution and dimensions; an EXIF directory it has states the versions
// and the colour space. Tags a directory holds already are kept as they are, but for the pixel
// dimensions of a JPEG file, which are those of the saved picture.
void addRequiredExifTags(Exiv2::ExifData& exif, const SavedPicture& picture);

} // namespace Orvo
