#pragma once

#include "Orvo/FileFormat.h"
#include "metadata/ExifData.h"
#include "metadata/PrintResolution.h"
#include "metadata/RequiredExifTags.h"

#include <string>
#include <vector>

namespace Orvo {

class ColorSpace;

// The metadata a saved file gets, made from the picture's metadata for the
// saved pixels: the structure tags of the source file and the embedded
// thumbnail are left out (a stale thumbnail would show the uncorrected
// picture), the pixel dimensions are those of the saved picture, the
// orientation is a valid code, the XMP copies of orientation and
// dimensions say the same as the EXIF tags, the resolution is the
// picture's own, and the EXIF data hold what the EXIF rules require. A
// maker note that reads the same wherever it lies is written as it was read
// (StandAloneMakerNote.h).
struct SaveMetadata {
    Exiv2::ExifData exif;
    Exiv2::IptcData iptc;
    // The XMP packet to write; empty when there is none.
    std::string xmpPacket;
    // The profile's bytes, not copied: a profile may be tens of megabytes.
    // They belong to the colour space or the metadata the save was given,
    // which outlive the save. Null when there is no profile.
    const std::vector<unsigned char>* iccProfile = nullptr;
    // What the picture's EXIF data (a TIFF file's tags) state, else its JFIF density; not stated
    // when it had neither. A JPEG file with EXIF data states it there too.
    PrintResolution resolution;
};

// `colorSpace` (may be null) is the pixels' profile; it wins over the
// metadata's own profile. `target` (JPEG or TIFF) decides where the pixel
// dimensions go: EXIF tags for JPEG, the TIFF structure itself for TIFF. The
// EXIF data hold what the EXIF rules require for what they hold
// (RequiredExifTags.h).
SaveMetadata prepareSaveMetadata(const Exif& source, const ColorSpace* colorSpace, const SavedPixels& pixels,
                                 FileFormat target);

} // namespace Orvo
