#pragma once

// Small picture files made with the framework itself, for tests that open,
// render and save real files.

#include "Orvo/Framework.h"
#include "standalone/pixelDataPtr.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <lcms2.h>

#include <cstring>

// The value of channel `channel` of pixel (x, y) in a pattern picture: every
// pixel and channel differs from its neighbours.
inline int patternValue(int x, int y, int channel, int sampleType)
{
    const int value = (x * 7 + y * 13 + channel * 50) % 256;
    return sampleType == Orvo::kSampleTypeUInt8 ? value : value * 257 + (x + y) % 200;
}

inline PixelDataPtr patternPixels(int width, int height, int sampleType)
{
    PixelDataPtr block = makePixelDataPtr(
        Orvo::PixelData::Create(sampleType, Orvo::kSampleLayoutRGBInterleaved, width, height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                const int value = patternValue(x, y, c, sampleType);
                if (sampleType == Orvo::kSampleTypeUInt8)
                    block->Row(y)[3 * x + c] = static_cast<unsigned char>(value);
                else
                    reinterpret_cast<quint16*>(block->Row(y))[3 * x + c] = static_cast<quint16>(value);
            }
        }
    }
    return block;
}

// Both blocks hold the same pixels in the same layout.
inline bool samePixels(const PixelDataPtr& a, const PixelDataPtr& b)
{
    if (!a || !b || a->Width() != b->Width() || a->Height() != b->Height() || a->SampleType() != b->SampleType() ||
        a->BytesPerPixel() != b->BytesPerPixel())
        return false;
    const std::size_t rowBytes = std::size_t(a->Width()) * a->BytesPerPixel();
    for (int y = 0; y < a->Height(); ++y) {
        if (std::memcmp(a->Row(y), b->Row(y), rowBytes) != 0)
            return false;
    }
    return true;
}

// An sRGB ICC profile, as a picture would embed it; the same bytes for the
// whole test program (a profile records the moment it was made).
inline QByteArray sRgbProfileBytes()
{
    static const QByteArray bytes = [] {
        cmsHPROFILE profile = cmsCreate_sRGBProfile();
        cmsUInt32Number size = 0;
        cmsSaveProfileToMem(profile, nullptr, &size);
        QByteArray made(static_cast<int>(size), '\0');
        cmsSaveProfileToMem(profile, made.data(), &size);
        cmsCloseProfile(profile);
        return made;
    }();
    return bytes;
}

// The pixels of a Qt picture as an 8-bit block.
inline PixelDataPtr pixelsOfImage(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    PixelDataPtr block = makePixelDataPtr(
        Orvo::PixelData::Create(Orvo::kSampleTypeUInt8, Orvo::kSampleLayoutRGBInterleaved, rgb.width(), rgb.height()));
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(block->Row(y), rgb.constScanLine(y), size_t(rgb.width()) * 3);
    return block;
}

struct TestPicture
{
    // When set, the picture's pixels (8-bit); else the pattern of the size below.
    QImage content;
    int width = 320;
    int height = 240;
    int sampleType = Orvo::kSampleTypeUInt8;
    Orvo::FileFormat format = Orvo::kFileFormatJPEG;
    int orientation = 1;
    QByteArray iccProfile = sRgbProfileBytes();
    const char* make = "Orvo Test Cameras";
    const char* model = "Pattern 1";
    const char* software = "Pattern maker";
};

inline bool writeTestPicture(const QString& path, const TestPicture& picture)
{
    const PixelDataPtr pixels = picture.content.isNull()
                                    ? patternPixels(picture.width, picture.height, picture.sampleType)
                                    : pixelsOfImage(picture.content);
    Orvo::Image* image = Orvo::CreateImageFromPixelData(pixels.get());
    if (!image)
        return false;
    Orvo::Exif* exif = new Orvo::Exif();
    exif->SetValue(Orvo::Exif::kMetaDataMakerKey, picture.make);
    exif->SetValue(Orvo::Exif::kMetaDataModelKey, picture.model);
    exif->SetValue(Orvo::Exif::kMetaDataSoftwareKey, picture.software);
    exif->SetValue(Orvo::Exif::kMetaDataOrientationKey, picture.orientation);
    exif->SetValue(Orvo::Exif::kMetaDataFocalLengthKey, 24.0);
    if (!picture.iccProfile.isEmpty()) {
        Orvo::ColorSpace* profile = new Orvo::ColorSpace(picture.iccProfile.constData(),
                                                         static_cast<size_t>(picture.iccProfile.size()));
        exif->SetICCProfile(profile);
        image->SetColorSpace(profile);
        profile->Release();
    }
    image->SetExif(exif);
    exif->Release();
    Orvo::Dictionary options;
    options.SetValueForKey(Orvo::kImageSaveOptionJPEGQuality, 100);
    Orvo::StatusTemplate status;
    const bool saved = image->Save(path.toUtf8().constData(), picture.format, options, &status);
    image->Release();
    return saved;
}

// A picture file loaded whole with its metadata; the caller releases it.
inline Orvo::Image* loadTestPicture(const QString& path)
{
    Orvo::Dictionary options;
    options.SetValueForKey(Orvo::kImageLoadOptionEXIFData, true);
    Orvo::StatusTemplate status;
    return Orvo::LoadFullImage(path.toUtf8().constData(), Orvo::kFileFormatUnknown, options, &status);
}
