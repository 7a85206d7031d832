#pragma once

#include <exiv2/exiv2.hpp>

#include <string>

namespace Orvo {

// Makes the tags the metadata library decoded from the picture's Canon maker note the maker
// note's own. Its entries locate their values by offsets from the start of the EXIF data, so a
// program that moved the maker note without mending them leaves entries that lead beside their
// values: what was decoded from there is other bytes of the file. Such a maker note is read as
// other readers read it, by the shift of its offsets: the one Canon's footer states (the offset
// the maker note was written at), or the one that puts the first value right after the entries,
// whichever finds the most values. Its tags are decoded again from the values found; an entry
// whose value lies nowhere in the maker note is left out, and the maker note as a whole only when
// no shift finds most of its values (logged, naming `path`). Data without a Canon maker note, or
// whose maker note reads in place, stay as they are.
void placeCanonMakerNote(Exiv2::ExifData& exif, const std::string& path);

// Whether the picture's maker note reads the same wherever it lies: its entries count their
// offsets from a header of its own (Nikon's third kind). Such a maker note is written back byte for
// byte as it was read, with whatever the metadata library does not decode in it (directories its
// entries lead to among them); written from the decoded tags, an entry leading to a directory the
// library did not read would lead elsewhere.
bool makerNoteStandsAlone(const Exiv2::ExifData& exif);

} // namespace Orvo
