/*
 * Converts print resolution between EXIF resolution tags, JFIF density fields and PrintResolution.
 * Each reader returns a default, unstated resolution when the source lacks a positive x and y or a
 * known unit, so callers test stated() rather than the fields. Writers round: JFIF densities
 * become whole numbers clamped to 1–65535, and EXIF values become rationals with at most four
 * decimals.
 */
#include "metadata/PrintResolution.h"

#include <algorithm>
#include <cmath>

namespace Orvo {

namespace {

// JFIF's own unit codes differ from PrintResolution's TIFF codes: the JFIF inch is 1, the TIFF
// inch 2.
constexpr std::uint8_t kJfifNoUnit = 0;
constexpr std::uint8_t kJfifInch = 1;
constexpr std::uint8_t kJfifCentimetre = 2;

double realOf(const Exiv2::ExifData& exif, const char* key)
{
    const auto datum = exif.findKey(Exiv2::ExifKey(key));
    // A missing, empty, zero or negative rational reads as 0, which stated() then rejects.
    if (datum == exif.end() || datum->count() == 0)
        return 0;
    const Exiv2::Rational value = datum->toRational();
    return value.second > 0 && value.first > 0 ? double(value.first) / value.second : 0;
}

std::uint16_t wholeDensity(double density)
{
    // Rounds to the nearest whole density and clamps it: 299.6 gives 300, and 0.2 gives 1 rather
    // than 0.
    return static_cast<std::uint16_t>(std::clamp(std::lround(density), 1L, 65535L));
}

// A TIFF rational close to `value`: four decimals are more than any layout program shows.
Exiv2::URational rationalOf(double value)
{
    constexpr std::uint32_t kDenominator = 10000;
    // 72 gives 720000/10000, which the loop reduces to 72/1. 299.99 gives 2999900/10000, reduced
    // to 29999/100. The numerator is capped at the 32-bit maximum.
    const double numerator = std::min(std::round(value * kDenominator), double(UINT32_MAX));
    std::uint32_t top = static_cast<std::uint32_t>(numerator);
    std::uint32_t bottom = kDenominator;
    while (bottom > 1 && top % 10 == 0) {
        top /= 10;
        bottom /= 10;
    }
    return {top, bottom};
}

} // namespace

PrintResolution exifResolution(const Exiv2::ExifData& exif)
{
    PrintResolution resolution;
    resolution.x = realOf(exif, "Exif.Image.XResolution");
    resolution.y = realOf(exif, "Exif.Image.YResolution");
    const auto unit = exif.findKey(Exiv2::ExifKey("Exif.Image.ResolutionUnit"));
    // Without a unit the resolution is in inches.
    resolution.unit = unit != exif.end() && unit->count() > 0 ? static_cast<std::uint16_t>(unit->toLong())
                                                              : PrintResolution::kInch;
    return resolution.stated() ? resolution : PrintResolution();
}

PrintResolution resolutionOfDensity(const JfifDensity& density)
{
    PrintResolution resolution;
    resolution.x = density.x;
    resolution.y = density.y;
    // The JFIF inch and centimetre map to TIFF codes. An unknown unit, or unit 0 with equal
    // densities, leaves unit 0, so the result is unstated.
    if (density.unit == kJfifInch || density.unit == kJfifCentimetre)
        resolution.unit = density.unit == kJfifInch ? PrintResolution::kInch : PrintResolution::kCentimetre;
    else if (density.unit == kJfifNoUnit && density.x != density.y)
        resolution.unit = PrintResolution::kNoUnit; // the pixels' shape; square pixels say no more than none
    return resolution.stated() ? resolution : PrintResolution();
}

JfifDensity densityOfResolution(const PrintResolution& resolution)
{
    JfifDensity density;
    // An unstated resolution yields the default density: no unit, 1:1.
    if (!resolution.stated())
        return density;
    density.unit = resolution.unit == PrintResolution::kInch         ? kJfifInch
                   : resolution.unit == PrintResolution::kCentimetre ? kJfifCentimetre
                                                                     : kJfifNoUnit;
    density.x = wholeDensity(resolution.x);
    density.y = wholeDensity(resolution.y);
    return density;
}

void setExifResolution(Exiv2::ExifData& exif, const PrintResolution& resolution)
{
    // All three tags are overwritten together, so the stored unit always belongs to the stored
    // values.
    exif["Exif.Image.XResolution"] = rationalOf(resolution.x);
    exif["Exif.Image.YResolution"] = rationalOf(resolution.y);
    exif["Exif.Image.ResolutionUnit"] = resolution.unit;
}

} // namespace Orvo
