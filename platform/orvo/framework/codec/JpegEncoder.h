#pragma once

#include "Orvo/PixelData.h"
#include "Orvo/Status.h"
#include "metadata/SaveMetadata.h"

#include <cstdio>

namespace Orvo {

// Encodes greyscale or RGB pixels (16-bit samples narrowed to 8 bits) as a
// baseline JPEG of `quality` (1..100) into `file`, with the EXIF, XMP, IPTC
// and ICC blocks of `metadata`. A block that cannot be encoded, or is too
// large for its JPEG segment, is left out and logged; the pixels are
// written all the same.
bool encodeJpeg(const PixelData& pixels, int quality, const SaveMetadata& metadata, std::FILE* file,
                StatusTemplate* status);

} // namespace Orvo
