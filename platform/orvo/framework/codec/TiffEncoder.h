#pragma once

#include "Orvo/PixelRows.h"
#include "Orvo/Status.h"
#include "metadata/PrintResolution.h"

#include <string>

namespace Orvo {

// Writes greyscale or RGB rows, 8 or 16 bits per sample as they are, as
// a TIFF file at `path` (replaced): contiguous strips, uncompressed or,
// with `compress`, LZW with horizontal prediction, stating `resolution` (72 dpi
// when it is not stated). Metadata is added afterwards (TiffMetadataWriter), which
// leaves the resolution as it is. Rows that stop coming end the writing.
bool encodeTiff(PixelRows& pixels, bool compress, const PrintResolution& resolution, const std::string& path,
                StatusTemplate* status);

} // namespace Orvo
