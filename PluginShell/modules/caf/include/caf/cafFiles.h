#pragma once

#include "standalone/orvoImageProxy.h"

#include <QString>
#include <QStringList>

// Where the calibration modules and their list database lie, and the search
// for the camera-original file of an edited picture.

// The Modules folder, with a trailing separator.
QString getModulesFolderPath();
QString getListDatabasePath();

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
