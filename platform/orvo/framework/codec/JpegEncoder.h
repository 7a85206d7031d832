#pragma once

#include "Orvo/PixelRows.h"
#include "Orvo/Status.h"
#include "metadata/SaveMetadata.h"

namespace Orvo {

class FileSink;

// Encodes greyscale or RGB rows (16-bit samples narrowed to 8 bits) as a
// baseline JPEG of `quality` (1..100) into `sink`, with the EXIF, XMP, IPTC
// and ICC blocks of `metadata`. A block that cannot be encoded, or is too
// large for its JPEG segment, is left out and logged; the pixels are
// written all the same. A sink that refuses bytes, or rows that stop
// coming, end the encoding. A picture taller than one strip is encoded in
// strips on the threads of the current task runner (TaskRunner.h), a
// restart marker between strips (JpegStrips.h).
bool encodeJpeg(PixelRows& pixels, int quality, const SaveMetadata& metadata, FileSink& sink,
                StatusTemplate* status);

} // namespace Orvo
