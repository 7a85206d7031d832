#pragma once

#include "standalone/orvoImageProxy.h"

#include <QString>
#include <QStringList>

// The camera-original file of an edited picture, whose EXIF data the
// automatic distortion correction needs, and the test whether a picture was
// written by the maker's own software.

// Whether the picture's EXIF software tag names the maker's software.
bool isProcessedByOrvoSoftware(const OrvoImagePtr& picture);

// The paths an edited picture's original may have ("IMG_1234-Edit.tif" ->
// "IMG_1234.DNG", "IMG_1234.CR2", ...); none for a name without "." or "-".
QStringList getOriginalFileCandidates(const QString& path);
// The candidates that exist and were taken at the same moment as the picture.
QStringList findOriginalFiles(const QString& path);
// When exactly one original is found, takes its EXIF data into the picture,
// keeping them only when they come straight from a camera; true when kept.
bool loadOriginalImageExif(const OrvoImagePtr& picture, const QString& path);
