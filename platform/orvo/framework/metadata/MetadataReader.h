#pragma once

#include "Orvo/Dictionary.h"
#include "Orvo/FileFormat.h"
#include "metadata/ExifData.h"

namespace Orvo {

class FileReader;

enum class MetadataReading {
    Read,        // what the file holds is in the data (possibly nothing)
    NoContainer, // the metadata library reads no metadata container in the file
    ReadFailed,  // a read of the file failed: its reader says why
};

// Reads the metadata of the opened picture file, of `format`, into `data` as the load options ask
// (EXIF data, maker note, XMP sidecar). Each block of a JPEG (EXIF, XMP, IPTC, ICC profile) is read
// on its own: a damaged block is left out and logged, the others are kept. A damaged ICC profile is
// left out, so the picture counts as sRGB.
MetadataReading readFileMetadata(const FileReader& file, FileFormat format, const Dictionary& options,
                                 Exif::Data& data);

// The picture size that a raw camera file's metadata state; false when they cannot be read (logged).
bool readRawPictureSize(const FileReader& file, FileFormat format, unsigned int* width, unsigned int* height);

// Removes the maker note and the tags decoded from it.
void dropMakerNote(Exiv2::ExifData& exif);

} // namespace Orvo
