#pragma once

#include <exiv2/exiv2.hpp>

#include <string>

namespace Orvo {

// Makes the tags the metadata library decoded from the picture's Canon maker note the maker
// note's own. The maker note is read in the byte order its own entry count shows, which a program
// that rewrote the EXIF data in the other order may have left as the camera wrote it; the library
// reads it in the order of the data and gives up on it. Its entries locate their values by
// offsets from the start of the EXIF data, so a
// program that moved the maker note without mending them leaves entries that lead beside their
// values: what was decoded from there is other bytes of the file. Such a maker note is read as
// other readers read it, by the shift of its offsets: the one Canon's footer states (the offset
// the maker note was written at), or the one that puts the first value right after the entries,
// whichever finds the most values. Its tags are decoded again from the values found; an entry
// whose value lies nowhere in the maker note is left out, and the maker note as a whole only when
// no shift finds most of its values (logged, naming `path`). Data without a Canon maker note, or
// whose maker note reads in place and in the data's byte order, stay as they are.
void placeCanonMakerNote(Exiv2::ExifData& exif, const std::string& path);

} // namespace Orvo
