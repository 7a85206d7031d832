#pragma once

// Pictures with the metadata of real cameras and lenses and module files, for
// the tests of the calibration-module manager.

#include "caf/cafFiles.h"
#include "testFiles.h"
#include "standalone/orvoImageProxy.h"

#include "Orvo/Exif.h"
#include "Orvo/Image.h"
#include "Orvo/ImageIO.h"
#include "Orvo/PixelData.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

struct CameraShot
{
    const char* make;
    const char* model;
    const char* lensModel;
    double focalLength;
};

// A Canon EF 17-40mm f/4L USM on an EOS 5D Mark II at 17 mm: its module is in
// the program's collection only, not among the built-in modules.
inline const CameraShot kWideZoomShot = {"Canon", "Canon EOS 5D Mark II", "EF17-40mm f/4L USM", 17.0};
inline const char kWideZoomModule[] = "C71018a_000";
inline const char kWideZoomLens[] = "Canon EF 17-40mm f/4L USM";
// A built-in module: Canon EF 15mm f/2.8 Fisheye on an EOS 5D Mark II.
inline const char kFisheyeModule[] = "C1576a_000";
// A lens the calibration data do not know.
inline const CameraShot kUnknownLensShot = {"Canon", "Canon EOS 5D Mark II", "EF99mm f/9 Imaginary", 17.0};

// A small picture in memory with the shot's metadata; no focal length when
// it is 0, no lens when null.
inline OrvoImagePtr shotPicture(const CameraShot& shot, const char* software = "Camera firmware 1.0")
{
    Orvo::PixelData* block = Orvo::PixelData::Create(Orvo::kSampleTypeUInt8, Orvo::kSampleLayoutRGBInterleaved, 64, 48);
    Orvo::Image* image = Orvo::CreateImageFromPixelData(block);
    Orvo::PixelData::Destroy(block);
    Orvo::Exif* exif = image->GetExif();
    exif->SetValue(Orvo::Exif::kMetaDataMakerKey, shot.make);
    exif->SetValue(Orvo::Exif::kMetaDataModelKey, shot.model);
    if (shot.lensModel)
        exif->SetValue(Orvo::Exif::kMetaDataLensModelKey, shot.lensModel);
    if (shot.focalLength > 0.0)
        exif->SetValue(Orvo::Exif::kMetaDataFocalLengthKey, shot.focalLength);
    exif->SetValue(Orvo::Exif::kMetaDataSoftwareKey, software);
    return std::make_shared<COrvoImageProxy>(image, true, QString());
}

// A JPEG file with the shot's metadata.
inline bool writeShotPicture(const QString& path, const CameraShot& shot)
{
    const OrvoImagePtr picture = shotPicture(shot);
    Orvo::StatusTemplate status;
    return picture->image()->Save(path.toUtf8().constData(), Orvo::kFileFormatJPEG, Orvo::Dictionary(), &status);
}

// The bytes of a module file of the program's collection.
inline QByteArray collectionModuleBytes(const QString& cid)
{
    return fileBytes(getProgramModulesFolderPath() + cid + ".caf");
}

// Module files that the framework refuses, made from a good one and from the
// file of another module.
inline QList<QPair<const char*, QByteArray>> untrustworthyModuleFiles(const QByteArray& good,
                                                                      const QByteArray& otherModule)
{
    QByteArray flipped = good;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x5a);
    return {{"truncated", good.left(good.size() / 2)},
            {"damaged", flipped},
            {"not a module", QByteArray("<html>not found</html>")},
            {"empty", QByteArray()},
            {"another module's file", otherModule}};
}
