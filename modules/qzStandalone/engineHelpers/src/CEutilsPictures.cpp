/*
 * Reads camera and lens descriptions from a picture's EXIF, formats sizes and file kinds as
 * display text, and decides whether a file holds 16-bit samples. It also turns engine pixel blocks
 * into QImages and rotates pixmaps by their EXIF orientation. Engine objects these functions
 * create are released before the function returns. A QImage that wraps a block without copying
 * keeps the block alive through a heap-held PixelDataPtr, which Qt hands to releaseHeldPixels when
 * it drops the image's buffer.
 */
#include "engineHelpers/CEutils.h"

#include "Orvo/Exif.h"
#include "Orvo/Image.h"
#include "Orvo/ImageIO.h"
#include "utilsDll/fileUtilities.h"
#include "utilsDll/logging.h"

namespace {

QString exifText(const Orvo::Image* image, const char* key)
{
    // A null image gives an empty string rather than a call on null.
    if (!image)
        return QString();
    return QString::fromStdString(image->GetExif()->GetValue(key).AsString());
}

void releaseHeldPixels(void* held)
{
    // Qt's cleanup callback; held is the PixelDataPtr allocated in pixelDataToQImage, and deleting
    // it drops that reference.
    delete static_cast<PixelDataPtr*>(held);
}

// The 16-bit block's pixels in an image of their own, each sample scaled to
// the nearest 8-bit value; null for another sample type.
QImage eightBitImage(const Orvo::PixelData& pixels)
{
    const int type = pixels.SampleType();
    if (type != Orvo::kSampleTypeUInt16 && type != Orvo::kSampleTypeUInt16Host)
        return QImage();
    const int width = pixels.Width();
    QImage image(width, pixels.Height(), QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y) {
        // Rows are fetched one at a time through Row(y), so any padding at the end of a row in the
        // block is skipped.
        const quint16* source = reinterpret_cast<const quint16*>(pixels.Row(y));
        uchar* target = image.scanLine(y);
        // There are 3 * width samples per row. Adding 128 before dividing by 257 rounds: 65535
        // gives 255, 32896 gives 128 and 0 gives 0.
        for (int i = 0; i < 3 * width; ++i)
            target[i] = static_cast<uchar>((source[i] + 128u) / 257u);
    }
    return image;
}

QString oneDecimalRange(double first, double second)
{
    return QString::number(first, 'f', 1) + "-" + QString::number(second, 'f', 1);
}

} // namespace

QString getExifMaker(const Orvo::Image* image)
{
    return exifText(image, Orvo::Exif::kMetaDataMakerKey);
}

QString getExifModel(const Orvo::Image* image)
{
    return exifText(image, Orvo::Exif::kMetaDataModelKey);
}

QString getExifLensDescription(const Orvo::Image* image)
{
    if (!image)
        return QString();
    bool isArray = false;
    const Orvo::Value lensInfo = image->GetExif()->GetValue(Orvo::Exif::kMetaDataOrvoLensInfoKey);
    const Orvo::ValueArray& values = lensInfo.AsValueArray(&isArray);
    // Exactly four numbers are needed, in the order shortest focal length, longest focal length,
    // widest aperture, narrowest aperture.
    if (!isArray || values.Count() != 4)
        return QString();
    double lens[4];
    for (int i = 0; i < 4; ++i) {
        bool isNumber = false;
        lens[i] = values[i].AsDouble(&isNumber);
        if (!isNumber)
            return QString();
    }

    QString description;
    // A zero focal length or aperture leaves out its part. {24, 70, 2.8, 4} gives "24.0-70.0 mm
    // f/2.8-4.0", and {0, 0, 2.8, 4} gives "2.8-4.0".
    if (lens[0] != 0)
        description += oneDecimalRange(lens[0], lens[1]) + " mm f";
    if (lens[2] != 0) {
        if (!description.isEmpty())
            description += "/";
        description += oneDecimalRange(lens[2], lens[3]);
    }
    return description;
}

QString megapixelsString(int width, int height)
{
    // Multiplies in double so large sizes do not overflow int: 4000×3000 gives "12.0".
    return QString::number(static_cast<double>(width) * height / 1000000.0, 'f', 1);
}

QString fileFormatName(Orvo::FileFormat format)
{
    // An unknown format is asserted against and yields an empty string; every format other than
    // JPEG or TIFF is named RAW.
    ASSERT_X_RETURN_VALUE(format != Orvo::kFileFormatUnknown, "unrecognised file format", QString());
    switch (format) {
    case Orvo::kFileFormatJPEG: return "JPG";
    case Orvo::kFileFormatTIFF: return "TIFF";
    default: return "RAW";
    }
}

bool isHighBitDepthImageFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const std::string filePath = ORVO_lmrv2::nativePath(path).toStdString();
    const Orvo::FileFormat format = Orvo::GetFileFormat(filePath);
    // JPEG and unrecognised files are never reported as high bit depth. Any other non-TIFF format
    // is reported as high without opening the file.
    if (format == Orvo::kFileFormatJPEG || format == Orvo::kFileFormatUnknown)
        return false;
    if (format != Orvo::kFileFormatTIFF)
        return true;

    Orvo::StatusTemplate status;
    // Loads only the TIFF's information, not its pixels, to read its size and sample depth.
    Orvo::Image* image = Orvo::LoadInfoImage(filePath, format, imageLoadOptions(), &status);
    if (!image) {
        if (status.GetCode() != Orvo::kStatusNone)
            LOG_DEBUG(QString("Error: [%1] loading failed: %2").arg(path, QString::fromStdString(status.GetMessage())));
        else
            LOG_DEBUG("Error not known to Orvo Framework");
        return false;
    }

    unsigned int width = 0;
    unsigned int height = 0;
    const bool sizeKnown = image->GetActualImageSize(&width, &height);
    // Sizes below 32 pixels on a side, or above 200,000,000 pixels, are rejected. The product is
    // taken in 64 bits, so it cannot wrap.
    if (!sizeKnown || width < 32 || height < 32
        || static_cast<unsigned long long>(width) * height > 200000000ull) {
        image->Release();
        return false;
    }
    const Orvo::Value bitsPerSample = image->GetExif()->GetValue("0:258");
    const Orvo::ValueArray& samples = bitsPerSample.AsValueArray();
    // Only the first bitsPerSample entry is checked; an empty list counts as not 16-bit.
    const bool sixteenBit = samples.Count() > 0 && samples[0].AsInt() == 16;
    image->Release();
    return sixteenBit;
}

QImage pixelDataToQImage(const PixelDataPtr& pixels)
{
    ASSERT_X_RETURN_VALUE(pixels && !pixels->IsInvalid(), "no pixels to convert", QImage());
    // The image holds its own reference: it may outlive every other holder
    // of the block (a pixmap made later, a copy kept by a view).
    if (pixels->SampleLayout() == Orvo::kSampleLayoutRGB32)
        return QImage(static_cast<const uchar*>(pixels->Buffer()), pixels->Width(), pixels->Height(),
                      static_cast<int>(pixels->Stride()), QImage::Format_RGB32, &releaseHeldPixels,
                      new PixelDataPtr(pixels));
    ASSERT_X_RETURN_VALUE(pixels->SampleLayout() == Orvo::kSampleLayoutRGBInterleaved,
                          "pixels are not interleaved RGB", QImage());
    // Samples wider than 8 bits are converted into an image that owns its own buffer, so no
    // reference to the block is held.
    if (pixels->SampleType() != Orvo::kSampleTypeUInt8) {
        const QImage converted = eightBitImage(*pixels);
        ASSERT_X_RETURN_VALUE(!converted.isNull(), "pixels of an unknown sample type", QImage());
        return converted;
    }
    return QImage(static_cast<const uchar*>(pixels->Buffer()), pixels->Width(), pixels->Height(),
                  static_cast<int>(pixels->Stride()), QImage::Format_RGB888, &releaseHeldPixels,
                  new PixelDataPtr(pixels));
}

bool rotateImageAccordingToExifData(QPixmap& pixmap, const QString& path)
{
    Orvo::Dictionary options;
    options.SetValueForKey(Orvo::kImageLoadOptionEXIFData, true);
    Orvo::Exif* exif = new Orvo::Exif();
    Orvo::StatusTemplate status;
    const bool loaded = exif->Load(ORVO_lmrv2::nativePath(path).toStdString(), Orvo::kFileFormatUnknown, options, &status);
    // The orientation is read before the Exif object is released, and the load result is checked
    // only afterwards, so the object is released whether or not loading succeeded.
    const unsigned int orientation = exif->GetValue(Orvo::Exif::kMetaDataOrientationKey).AsUnsignedInt();
    exif->Release();
    if (!loaded) {
        LOG_DEBUG("Error executing OrvoNS::Exif::Load in rotateImageAccordingToExifData: "
                  << status.GetMessage());
        return false;
    }

    qreal angle = 0;
    // Only the three pure rotations are applied. Any other value, including 1, returns false and
    // leaves the pixmap unchanged.
    switch (orientation) {
    case 3: angle = 180; break;
    case 6: angle = 90; break;
    case 8: angle = 270; break;
    default: return false;
    }
    pixmap = pixmap.transformed(QTransform().rotate(angle, Qt::ZAxis), Qt::FastTransformation);
    return true;
}
