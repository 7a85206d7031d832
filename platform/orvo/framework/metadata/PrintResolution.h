#pragma once

#include <exiv2/exiv2.hpp>

#include <cstdint>

namespace Orvo {

// How many pixels a picture puts in a unit of length when it is printed or laid out, as a TIFF
// file's resolution tags state it.
struct PrintResolution {
    static constexpr std::uint16_t kNoUnit = 1;
    static constexpr std::uint16_t kInch = 2;
    static constexpr std::uint16_t kCentimetre = 3;

    double x = 0;
    double y = 0;
    std::uint16_t unit = 0; // one of the units above; 0 when the picture states no resolution

    bool stated() const { return unit >= kNoUnit && unit <= kCentimetre && x > 0 && y > 0; }
};

// A JPEG file's JFIF density: its unit (0 none, 1 inch, 2 centimetre) and its two densities.
struct JfifDensity {
    std::uint8_t unit = 0;
    std::uint16_t x = 1;
    std::uint16_t y = 1;
};

// The resolution the EXIF data (a TIFF file's own tags among them) state in their first directory;
// not stated when they have none.
PrintResolution exifResolution(const Exiv2::ExifData& exif);

// The resolution a JFIF density states: for a density that gives the pixels' shape alone, that
// shape without a unit; none for square pixels without a unit, which say nothing more.
PrintResolution resolutionOfDensity(const JfifDensity& density);
// The density that states `resolution` as nearly as whole numbers can.
JfifDensity densityOfResolution(const PrintResolution& resolution);

// Puts `resolution` into the first directory of `exif`.
void setExifResolution(Exiv2::ExifData& exif, const PrintResolution& resolution);

} // namespace Orvo
