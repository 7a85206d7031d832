#pragma once

// Helpers around the correction engine and its framework: typed values in
// parameter dictionaries, the reduction of a parameter set to what differs
// from the defaults, parameter tests, metadata texts, file checks and the
// conversion of rendered pixels into Qt images.

#include "Orvo/Dictionary.h"
#include "Orvo/FileFormat.h"
#include "standalone/pixelDataPtr.h"

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QTransform>

namespace Orvo {
class Exif;
class Image;
} // namespace Orvo

// Load options of every picture and metadata load: EXIF data, maker note and
// XMP sidecar. Built once, kept for the whole run.
const Orvo::Dictionary& imageLoadOptions();

// Dictionary values.
// A transform is stored as nine reals m11, m21, m31, m12, m22, m32, m13, m23, m33.
QTransform getTransformFromDictionary(const Orvo::Dictionary& dictionary, const char* key);
void setTransformToDictionary(Orvo::Dictionary& dictionary, const char* key, const QTransform& transform);
// A copy with "HistogramActive" false: what every render, size and output computation gets.
Orvo::Dictionary parametersWithoutHistogram(const Orvo::Dictionary& parameters);
void copyValueIfPresent(Orvo::Dictionary& target, const Orvo::Dictionary& source, const char* key);
void removeKeyIfIntEquals(Orvo::Dictionary& dictionary, const char* key, int value);
void removeKeyIfRealEquals(Orvo::Dictionary& dictionary, const char* key, double value);
void removeKeyIfFlagEquals(Orvo::Dictionary& dictionary, const char* key, bool value);

// The default keystoning points, normalised, x then y for each point.
const Orvo::ValueArray& defaultKeystoningPointsClockwise();
const Orvo::ValueArray& defaultKeystoningPointsCounterClockwise();
const Orvo::ValueArray& defaultKeystoning8Points();

// Reductions to the entries that differ from the defaults (copies).
Orvo::Dictionary removeDefaultDistortionPropertiesFromDictionary(Orvo::Dictionary dictionary);
Orvo::Dictionary removeDefaultAnamorphosisPropertiesFromDictionary(Orvo::Dictionary dictionary);
Orvo::Dictionary removeDefaultCropPropertiesFromDictionary(Orvo::Dictionary dictionary);
Orvo::Dictionary removeDefaultKeystoningPropertiesFromDictionary(Orvo::Dictionary dictionary);
// Drops the keys the perspective and horizon corrections add for the statistics.
Orvo::Dictionary removeCustomPropertiesFromDictionary(Orvo::Dictionary dictionary);
// All of the above, then "OutputICCProfile".
Orvo::Dictionary removeDefaultPropertiesFromDictionary(Orvo::Dictionary dictionary);

// Parameter tests.
bool isAutoDistortionActive(const Orvo::Dictionary& parameters);
bool isBarrelDistortionActive(const Orvo::Dictionary& parameters);
bool isFisheyeDistortionActive(const Orvo::Dictionary& parameters);
// Whether the keystoning points of the parameters, on a picture of the given
// size, form a configuration the perspective tool can correct; true when the
// parameters ask for no point correction.
bool isKeystoningConfigurationValid(const Orvo::Dictionary& parameters, const QSize& pictureSize);

// Metadata texts; a null image gives an empty text.
QString getExifMaker(const Orvo::Image* image);
QString getExifModel(const Orvo::Image* image);
QString getExifLensDescription(const Orvo::Image* image);
// Width x height in megapixels, one decimal.
QString megapixelsString(int width, int height);
// "JPG", "TIFF" or "RAW"; empty (and reported) for an unrecognised format.
QString fileFormatName(Orvo::FileFormat format);

// Whether the file holds 16 bits per channel.
bool isHighBitDepthImageFile(const QString& path);
// A Qt image of a block of rendered pixels for display: over the block's own
// pixels when they are 8-bit, interleaved RGB (RGB888) or in the screen's
// format (RGB32), the image keeping the block alive; over an 8-bit copy when
// they are 16-bit interleaved RGB. A null image for anything else.
QImage pixelDataToQImage(const PixelDataPtr& pixels);
// Turns the pixmap as the file's EXIF orientation says; false when it did not turn it.
bool rotateImageAccordingToExifData(QPixmap& pixmap, const QString& path);

// Owner of one metadata record of the framework.
class ExifHolder
{
public:
    // Empty metadata.
    ExifHolder();
    // Metadata read from a host's XMP text, with its colour profile (may be empty).
    ExifHolder(const QString& xmp, const QByteArray& iccProfile);
    ~ExifHolder();
    ExifHolder(const ExifHolder&) = delete;
    ExifHolder& operator=(const ExifHolder&) = delete;

    Orvo::Exif* exif() const { return m_exif; }

private:
    Orvo::Exif* m_exif;
};
