#pragma once

#include <exiv2/exiv2.hpp>

namespace Orvo {

// Whether the tags the metadata library decoded from the picture's Canon maker note are the
// maker note's own. Its entries locate their values by offsets from the start of the EXIF data,
// so a program that moved the maker note without mending them leaves entries that lead beside
// their values: what was decoded from there, and would be written as the maker note, is other
// bytes of the file. True when there is no Canon maker note.
bool canonMakerNoteReadInPlace(const Exiv2::ExifData& exif);

} // namespace Orvo
