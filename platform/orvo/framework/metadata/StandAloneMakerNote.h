#pragma once

#include <exiv2/exiv2.hpp>

#include <string>

namespace Orvo {

class TiffStructure;

// Whether the picture's maker note reads the same wherever it lies: its entries count their
// offsets from a header of its own (Nikon's third kind). Such a maker note is written back byte for
// byte as it was read, with whatever the metadata library does not decode in it (directories its
// entries lead to among them); written from the decoded tags, an entry leading to a directory the
// library did not read would lead elsewhere.
bool makerNoteStandsAlone(const Exiv2::ExifData& exif);

// Makes a maker note that stands alone hold every byte its entries and the directories they lead
// to reach. A camera may state fewer bytes than it wrote for it (a value, or a whole directory,
// past the stated end); read from `structure` (the TIFF structure the EXIF data were read from),
// the bytes past the end go with the maker note, so that it reads the same wherever it is written.
// They go with it only when they are its own: when the structure holds them, no other part of it
// (a directory, another tag's value, picture data) holds any of them, and the EXIF data with them
// still fit a JPEG file's EXIF segment. Otherwise the maker note is kept as stated (logged, naming
// `path`); a value the structure does not hold whole reaches nothing.
void completeStandAloneMakerNote(Exiv2::ExifData& exif, const TiffStructure& structure, const std::string& path);

} // namespace Orvo
