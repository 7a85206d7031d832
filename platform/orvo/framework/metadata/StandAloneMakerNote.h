#pragma once

#include <exiv2/exiv2.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Orvo {

// Whether the picture's maker note reads the same wherever it lies: its entries count their
// offsets from a header of its own (Nikon's third kind). Such a maker note is written back byte for
// byte as it was read, with whatever the metadata library does not decode in it (directories its
// entries lead to among them); written from the decoded tags, an entry leading to a directory the
// library did not read would lead elsewhere.
bool makerNoteStandsAlone(const Exiv2::ExifData& exif);

// The bytes of the TIFF structure the EXIF data were read from, as far as the file holds them:
// `count` bytes at `offset` from its header, fewer where it ends.
using TiffStructureBytes = std::function<std::vector<unsigned char>(std::uint64_t offset, std::size_t count)>;

// Makes a maker note that stands alone hold every byte its entries and the directories they lead
// to reach. A camera may state fewer bytes than it wrote for it (a value, or a whole directory,
// past the stated end); read from `structure`, the bytes past the end go with the maker note, so
// that it reads the same wherever it is written. What the file does not hold stays out, and so
// does what lies more than a JPEG segment's size past the stated end (logged, naming `path`).
void completeStandAloneMakerNote(Exiv2::ExifData& exif, const TiffStructureBytes& structure, const std::string& path);

} // namespace Orvo
