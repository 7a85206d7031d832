/*
 * Estimates a camera picture's field of view, in degrees along its longer side, from its Exif
 * metadata. GetFieldOfView tries three sources in turn. First is the 35 mm-equivalent focal
 * length. Next is the real focal length with a sensor size derived from the focal-plane resolution
 * tags. Last is the real focal length scaled by the crop factor of the body a calibration module
 * serves. IsFieldOfViewWellEstimated reports whether either of the first two sources is present,
 * and IsOriginalFromCamera checks for a make, a model and a focal length.
 */
#include "Orvo/CameraBody.h"

#include "ExifLens.h"
#include "Orvo/Exif.h"

#include <cmath>
#include <utility>

namespace Orvo {

namespace {

// Half the diagonal of the 36 x 24 mm frame that 35 mm-equivalent focal lengths refer to.
const double kFullFrameHalfDiagonal = std::sqrt(36.0 * 36.0 + 24.0 * 24.0) / 2.0;

double positiveReal(const Exif* exif, const char* key)
{
    const double value = exif->GetValue(key).AsDouble();
    // Non-finite, zero and negative readings all become 0, so callers treat 0 as an absent tag.
    return std::isfinite(value) && value > 0.0 ? value : 0.0;
}

bool hasText(const Exif* exif, const char* key)
{
    return !exif->GetValue(key).AsString().empty();
}

// Millimetres per focal-plane resolution unit (2 inch, the default; 3 cm; 4 mm; 5 micrometre).
double millimetresPerUnit(const Exif* exif)
{
    bool ok = false;
    const int unit = exif->GetValue(Exif::kMetaDataExifFocalPlaneResolutionUnitKey).AsInt(&ok);
    // A missing or unreadable unit tag falls back to inches (2); unknown codes give 0, which makes
    // sensorMillimetres report no size.
    switch (ok ? unit : 2) {
    case 2:
        return 25.4;
    case 3:
        return 10.0;
    case 4:
        return 1.0;
    case 5:
        return 0.001;
    default:
        return 0.0;
    }
}

// Sensor length, in millimetres, of `pixels` pixels (taken as square).
double sensorMillimetres(const Exif* exif, unsigned int pixels)
{
    // X resolution is preferred and Y is the fallback, since pixels are taken as square. Example:
    // 6000 pixels at 1500 per cm (unit 3) give 6000 / 1500 * 10 = 40 mm.
    double resolution = positiveReal(exif, Exif::kMetaDataExifFocalPlaneXResolutionKey);
    if (resolution == 0.0)
        resolution = positiveReal(exif, Exif::kMetaDataExifFocalPlaneYResolutionKey);
    if (resolution == 0.0)
        return 0.0;
    return double(pixels) / resolution * millimetresPerUnit(exif);
}

double degrees(double radians)
{
    return radians * 180.0 / M_PI;
}

// Field of view along the longer side from a 35 mm-equivalent focal length.
double fromEquivalentFocalLength(double equivalent, unsigned int longSide, unsigned int shortSide)
{
    // Scales the full-frame half diagonal onto the picture's long side. Example: 50 mm equivalent
    // on 4000 x 3000 gives tangent 21.63 / 50 * 2000 / 2500 = 0.346, so about 2 * 19.1 = 38.2
    // degrees.
    const double pictureHalfDiagonal = std::hypot(double(longSide), double(shortSide)) / 2.0;
    const double halfDiagonalTangent = kFullFrameHalfDiagonal / equivalent;
    return degrees(2.0 * std::atan(halfDiagonalTangent * (longSide / 2.0) / pictureHalfDiagonal));
}

} // namespace

bool CameraBody::IsOriginalFromCamera(const Exif* exif)
{
    return exif && hasText(exif, Exif::kMetaDataMakerKey) && hasText(exif, Exif::kMetaDataModelKey) &&
           positiveReal(exif, Exif::kMetaDataFocalLengthKey) > 0.0;
}

bool CameraBody::IsFieldOfViewWellEstimated(const Exif* exif)
{
    if (!exif)
        return false;
    if (positiveReal(exif, Exif::kMetaDataExifFocalLengthIn35mmFilmKey) > 0.0)
        return true;
    // One pixel is used only to test that a resolution and a known unit both exist; the module
    // fallback of GetFieldOfView is not considered here.
    return positiveReal(exif, Exif::kMetaDataFocalLengthKey) > 0.0 && sensorMillimetres(exif, 1) > 0.0;
}

bool CameraBody::GetFieldOfView(const Exif* exif, unsigned int longSide, unsigned int shortSide,
                                const CalibrationModule* module, float* fieldOfView)
{
    // On every false return *fieldOfView is left untouched.
    if (!exif || !fieldOfView || longSide == 0 || shortSide == 0)
        return false;
    // Afterwards longSide is the longer edge, so the angle spans it in either orientation.
    if (shortSide > longSide)
        std::swap(longSide, shortSide);
    const double equivalent = positiveReal(exif, Exif::kMetaDataExifFocalLengthIn35mmFilmKey);
    if (equivalent > 0.0) {
        *fieldOfView = static_cast<float>(fromEquivalentFocalLength(equivalent, longSide, shortSide));
        return true;
    }
    const double focalLength = positiveReal(exif, Exif::kMetaDataFocalLengthKey);
    if (focalLength == 0.0)
        return false;
    const double sensorLongSide = sensorMillimetres(exif, longSide);
    if (sensorLongSide > 0.0) {
        *fieldOfView = static_cast<float>(degrees(2.0 * std::atan(sensorLongSide / 2.0 / focalLength)));
        return true;
    }
    // The module lists the sensor of every body it serves; another body's sensor says nothing.
    if (const Calibration::BodyFit* body = module ? servedBodyOf(*module, *exif) : nullptr) {
        *fieldOfView = static_cast<float>(
            fromEquivalentFocalLength(focalLength * body->cropFactor, longSide, shortSide));
        return true;
    }
    return false;
}

} // namespace Orvo
