#pragma once

#include <QString>
#include <QStringList>

// Pictures as cameras and other programs leave them, for a session to open and save, and the
// check of what their saves hold.

// Writes the picture at `picturePath` into `folderPath` as JPEG files without EXIF data, each with
// a JFIF density alone (grey.jpg, progressive.jpg, density.jpg at 300 dpi), and as a Nikon
// compact's JPEG whose maker note states fewer bytes than its entries reach (coolpix.jpg).
// 0 when all are written.
int writeMetadataSources(const QString& picturePath, const QString& folderPath);

// 0 when no file of `savedPaths` draws a validation warning from exiftool that the original does
// not draw; 1 otherwise (each such warning written to the standard error), 2 when exiftool cannot
// be run.
int checkNoValidationWarningGained(const QString& originalPath, const QStringList& savedPaths);
