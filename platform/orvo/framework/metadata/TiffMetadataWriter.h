#pragma once

#include "metadata/SaveMetadata.h"

#include <string>

namespace Orvo {

class FileSink;

enum class TiffMetadataOutcome {
    Written,    // the file with its metadata went to the sink
    Refused,    // the metadata library would not take the metadata (logged)
    NotWritten, // the sink refused bytes
};

// Writes the TIFF file at `picturePath` with the EXIF, XMP, IPTC and ICC data of `metadata`
// added into `sink`. The file itself is never changed: when the metadata is refused it is still
// whole, without metadata.
TiffMetadataOutcome writeTiffWithMetadata(const std::string& picturePath, const SaveMetadata& metadata,
                                          FileSink& sink);

} // namespace Orvo
