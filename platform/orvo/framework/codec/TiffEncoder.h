#pragma once

#include "Orvo/PixelRows.h"
#include "Orvo/Status.h"

#include <string>

namespace Orvo {

// Writes greyscale or RGB rows, 8 or 16 bits per sample as they are, as
// a TIFF file at `path` (replaced): contiguous strips, uncompressed or,
// with `compress`, LZW with horizontal prediction. Metadata is added
// afterwards (TiffMetadataWriter). Rows that stop coming end the writing.
bool encodeTiff(PixelRows& pixels, bool compress, const std::string& path, StatusTemplate* status);

} // namespace Orvo
