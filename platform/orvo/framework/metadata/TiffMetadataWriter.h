#pragma once

#include "metadata/SaveMetadata.h"

#include <string>

namespace Orvo {

// Adds the EXIF, XMP, IPTC and ICC data to the TIFF file at `path`. False
// (logged) when the metadata library refused; the file may then have lost
// its integrity and is written again without metadata by the caller.
bool writeTiffMetadata(const std::string& path, const SaveMetadata& metadata);

} // namespace Orvo
