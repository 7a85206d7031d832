#pragma once

#include "metadata/ExifData.h"

#include <string>
#include <vector>

namespace Orvo {

// The lens as a picture's metadata name it, from every source that does, in
// the order they are trusted: the standard lens tag, XMP, then the maker
// notes as the metadata library reads them (its own choice of lens tag first,
// then every maker's lens tag it knows), each as the library prints it. Many
// bodies name their lens only in a maker note, some only by a number that the
// library turns into a name. Texts are trimmed; none is given twice.
std::vector<std::string> lensNamesOf(const Exif::Data& data);

} // namespace Orvo
