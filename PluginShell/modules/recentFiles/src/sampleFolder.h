#pragma once

#include <QStringList>

// The sample pictures a fresh installation offers: at most `limit` JPEG and
// TIFF files of the sample folder, in the order the file system lists them.
// An empty or missing sample folder first receives the program's demo picture.
QStringList samplePictures(int limit);
