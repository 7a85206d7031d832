#pragma once

#include "metadata/ExifData.h"

namespace Orvo {

// Reading and writing the metadata values that Exif's keys name, and raw
// "<IFD>:<tag>" reads. The EXIF tag is the primary source; the matching XMP
// property answers when the EXIF tag is missing and is kept in step when a
// value is written.
Value readMetadataValue(const Exif::Data& data, const std::string& key);
bool writeMetadataValue(Exif::Data& data, const std::string& key, const Value& value);
bool removeMetadataValue(Exif::Data& data, const std::string& key);

// A text value without the blanks and NULs that writers pad it with.
std::string trimmedMetadataText(std::string text);

} // namespace Orvo
