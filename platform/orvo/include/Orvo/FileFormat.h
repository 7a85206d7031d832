#pragma once

#include "Orvo/Export.h"

#include <string>

namespace Orvo {

// File formats: 0 JPEG, 1 TIFF, -1 not recognised, any other a raw camera format.
enum FileFormat {
    kFileFormatUnknown = -1,
    kFileFormatJPEG = 0,
    kFileFormatTIFF = 1,
    kFileFormatDNG = 3,
    kFileFormatCR2 = 5,
    kFileFormatCRW = 6,
    kFileFormatNEF = 7,
    kFileFormatMRW = 8,
    kFileFormatARW = 9,
    kFileFormatRAF = 10,
    kFileFormatPEF = 11,
    kFileFormatORF = 12,
    kFileFormatRW2 = 13,
};

// The format of a file, told by its content; kFileFormatUnknown when the
// file cannot be read or is of no known kind.
ORVO_FRAMEWORK_API FileFormat GetFileFormat(const std::string& path);
// The format that a path's extension names (case-insensitive);
// kFileFormatUnknown for any other extension.
ORVO_FRAMEWORK_API FileFormat GetFileFormatFromPath(const std::string& path);

} // namespace Orvo
