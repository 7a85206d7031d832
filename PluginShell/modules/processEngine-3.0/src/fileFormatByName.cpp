/*
 * Maps a file path to an engine file format by its extension, with JPEG as the fallback.
 */
#include "processEngine/processEngine.h"

namespace {

struct ExtensionFormat
{
    const char* extension;
    Orvo::FileFormat format;
};

const ExtensionFormat kExtensionFormats[] = {
    {".tif", Orvo::kFileFormatTIFF}, {".tiff", Orvo::kFileFormatTIFF}, {".dng", Orvo::kFileFormatDNG},
    {".cr2", Orvo::kFileFormatCR2},  {".crw", Orvo::kFileFormatCRW},   {".nef", Orvo::kFileFormatNEF},
    {".mrw", Orvo::kFileFormatMRW},  {".arw", Orvo::kFileFormatARW},   {".raf", Orvo::kFileFormatRAF},
    {".pef", Orvo::kFileFormatPEF},  {".orf", Orvo::kFileFormatORF},   {".rw2", Orvo::kFileFormatRW2},
};

} // namespace

// The file format a path's extension names; JPEG for anything else.
OrvoNS::FileFormat CProcessEngine::generateFileFormat(const QString& path)
{
    // Matched case-insensitively at the end of the path: "IMG_01.NEF" gives NEF, while "scan.png",
    // "photo.jpeg" or a path with no extension fall through to JPEG.
    for (const ExtensionFormat& entry : kExtensionFormats) {
        if (path.endsWith(QLatin1String(entry.extension), Qt::CaseInsensitive))
            return entry.format;
    }
    return Orvo::kFileFormatJPEG;
}
