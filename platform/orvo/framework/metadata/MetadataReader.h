#pragma once

#include "Orvo/Dictionary.h"
#include "metadata/ExifData.h"

#include <string>

namespace Orvo {

// Reads the metadata of the picture file at `path` into `data` as the load
// options ask (EXIF data, maker note, XMP sidecar). Broken metadata never
// fails a load: what cannot be read is left out and logged. False when the
// file holds no readable metadata container at all.
bool readFileMetadata(const std::string& path, const Dictionary& options, Exif::Data& data);

// Removes the maker note and the tags decoded from it.
void dropMakerNote(Exiv2::ExifData& exif);

} // namespace Orvo
