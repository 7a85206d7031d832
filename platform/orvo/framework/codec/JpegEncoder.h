#pragma once

#include "Orvo/PixelData.h"
#include "Orvo/Status.h"
#include "metadata/SaveMetadata.h"

namespace Orvo {

class FileSink;

// Encodes greyscale or RGB pixels (16-bit samples narrowed to 8 bits) as a
// baseline JPEG of `quality` (1..100) into `sink`, with the EXIF, XMP, IPTC
// and ICC blocks of `metadata`. A block that cannot be encoded, or is too
// large for its JPEG segment, is left out and logged; the pixels are
// written all the same. A sink that refuses bytes ends the encoding.
bool encodeJpeg(const PixelData& pixels, int quality, const SaveMetadata& metadata, FileSink& sink,
                StatusTemplate* status);

} // namespace Orvo
