#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace OrvoTest {

// Metadata blocks written byte by byte, as cameras and other programs leave them.

enum class CanonCamera {
    PowerShotSX60HS, // a maker note that ends with Canon's footer, which states where it was written
    Ixus40,          // an older compact's maker note, without that footer
};

// How a Canon maker note lies in its EXIF data. With a `baseShift` the maker note's offsets count
// from a base that many bytes away from the real one, as a program leaves them that moved the
// maker note without mending them: -128 puts the maker note 128 bytes before the place its
// offsets (and its footer) state. With `valuesScattered` each value's offset misses by an amount
// of its own, so that no shift finds them.
struct CanonNote {
    CanonCamera camera = CanonCamera::PowerShotSX60HS;
    int baseShift = 0;
    bool valuesScattered = false;
    // The EXIF data big-endian, as a program that rewrote them leaves them, while the maker note
    // keeps the camera's little-endian order.
    bool exifBigEndian = false;
};

// The EXIF data (a TIFF structure, as an APP1 segment carries it after "Exif\0\0") of a Canon
// picture: a PowerShot SX60 HS taken at 3.8 mm with its 3.8-247 mm lens, or an IXUS 40 at 5.8 mm
// with its 5.8-17.4 mm lens. The SX60's maker note holds the camera settings (focal lengths in
// FocalUnits per mm), the focal length, the image type, firmware and model ID; the IXUS 40's is a
// compact's whole note, of 17 entries and 1,176 bytes. Other EXIF bytes follow the maker note,
// as in a camera's file.
std::vector<unsigned char> canonExif(const CanonNote& note);

// The EXIF data (as canonExif gives them) of a Nikon D800 picture taken at 24 mm, with a maker note
// of Nikon's third kind (its own TIFF header, whose offsets its entries count from): the maker
// note's version, the ISO speed, quality, white balance, lens type and lens, and a scan directory
// (film type, bit depth) that its own entry leads to.
std::vector<unsigned char> nikonExif();

// The EXIF data of a Nikon compact's picture (a COOLPIX P7000), whose maker note (Nikon's third
// kind, version "\2\0\0\0") states 3,298 bytes while its entries reach further, as the camera
// wrote it: its last entry, the bit depth (4 shorts, zero), ends 4 bytes past the stated bytes,
// and its scan directory lies right after that. The user comment follows. As a TIFF file, the
// same metadata describe 8 x 8 RGB pixels, which follow them.
std::vector<unsigned char> nikonCompactExif(bool asTiffFile = false);

// The EXIF data of a Panasonic picture (a DMC-FZ200's) with the maker note its camera writes:
// "Panasonic", then an IFD of 81 entries (the contrast mode, 0x002c, among them) whose offsets
// count from the EXIF data's start.
std::vector<unsigned char> panasonicExif();

// The big-endian EXIF data of a Casio picture (an EX-Z750's) whose maker note is Casio's second
// kind: "QVC", then an IFD whose offsets count from the EXIF data's start. Among its entries are
// `preview` (0x2000), a small JPEG picture, and the preview's length (0x0003) and start (0x0004),
// which state where the same bytes lie.
std::vector<unsigned char> casioExif(const std::vector<unsigned char>& preview);

// The EXIF data of a camera's picture in Adobe RGB (a Nikon D800's), as cameras write it: the
// colour space "uncalibrated" (0xFFFF), no ICC profile, and the interoperability index "R03", the
// only sign of its colours.
std::vector<unsigned char> adobeRgbCameraExif();

// Where the data dump of a Nikon compact's maker note reaches in the files nikonExifReaching
// makes: the maker note states all its own bytes, the data dump is its last value (its entry 4)
// and states more bytes than the maker note holds.
enum class NikonDumpReach {
    OverTheUserComment, // to the end of the user comment's value (33,000 bytes), which follows the note
    IntoThePixels,      // into the middle of a TIFF file's pixels, which follow the note
    PastTheFilesEnd,    // 100 bytes past the end of the file (or of the EXIF data), which ends with
                        // 100 bytes nothing holds
    FarPastTheNote,     // 65,533 bytes past the note's end, over bytes nothing else in the file holds
};

// The EXIF data of a Nikon compact's picture (a COOLPIX P7000) whose maker note's data dump
// reaches past the maker note as `reach` says; the maker note is the EXIF IFD's last value but for
// the user comment that OverTheUserComment names. As a TIFF file, the same metadata
// describe 8 x 8 RGB pixels, which follow them.
std::vector<unsigned char> nikonExifReaching(NikonDumpReach reach, bool asTiffFile = false);

// An entry of a TIFF directory as a file states it, whatever the file holds: its tag, field type and
// count, and its value or the offset of its value.
struct StatedEntry {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    std::uint32_t value;
};

// The file's end, as the value of a StatedEntry: the offset of the byte past the picture data.
constexpr std::uint32_t kAtTheFilesEnd = 0xFFFFFFFF;

// A little-endian, uncompressed 8 x 8 RGB TIFF (332 bytes: its one directory, the bits per
// sample, the pixels) whose directory also holds `entries`, in tag order among its own.
std::vector<unsigned char> smallTiffWith(const std::vector<StatedEntry>& entries);

// The TIFF of smallTiffWith (16.8 MB, nearly all zeros), whose sub-image entry leads into 16,384
// sub-image directories that overlap, each 12 bytes after the one before, of 256 entries each
// that lead to 9 sub-image directories each.
std::vector<unsigned char> smallTiffWithOverlappingSubImages();

// Photoshop image resources (as an APP13 segment carries them after "Photoshop 3.0\0") with an
// IPTC block: times stated without a zone (local times) and with one, and their dates.
std::vector<unsigned char> iptcResourcesWithTimes();

// Photoshop image resources as Photoshop keeps them: its resolution info (300 dpi), and an IPTC
// block of the datasets of record 2 given by number and value.
std::vector<unsigned char> photoshopResources(const std::vector<std::pair<int, std::string>>& datasets);

} // namespace OrvoTest
