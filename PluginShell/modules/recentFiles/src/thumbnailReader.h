#pragma once

#include <QPixmap>
#include <QSize>

// The picture of a JPEG or TIFF file for the start page, decoded directly
// near `limit` (covering it) and turned upright by the file's orientation.
// Null when the file cannot be read. An empty limit reads the full size.
QPixmap readThumbnail(const QString& path, const QSize& limit);
