/*
 * Maps a file to a FileFormat in two ways. GetFileFormatFromPath looks only at the extension in
 * the name. GetFileFormat opens the file and lets the sniffer judge its first bytes, ignoring the
 * name.
 */
#include "Orvo/FileFormat.h"

#include "FileFormatSniffer.h"
#include "codec/FileReader.h"

#include <algorithm>
#include <cctype>

namespace Orvo {

namespace {

std::string lowerCaseExtension(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a directory, so "dir.d/file" has no extension, while
    // "Photo.JPG" yields "jpg".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

} // namespace

FileFormat GetFileFormatFromPath(const std::string& path)
{
    static const struct {
        const char* extension;
        FileFormat format;
    } kExtensions[] = {
        {"jpg", kFileFormatJPEG}, {"jpeg", kFileFormatJPEG}, {"jpe", kFileFormatJPEG}, {"tif", kFileFormatTIFF},
        {"tiff", kFileFormatTIFF}, {"dng", kFileFormatDNG},  {"cr2", kFileFormatCR2},  {"crw", kFileFormatCRW},
        {"nef", kFileFormatNEF},  {"mrw", kFileFormatMRW},   {"arw", kFileFormatARW},  {"raf", kFileFormatRAF},
        {"pef", kFileFormatPEF},  {"orf", kFileFormatORF},   {"rw2", kFileFormatRW2},
    };
    const std::string extension = lowerCaseExtension(path);
    for (const auto& entry : kExtensions) {
        // Matching is exact on the lowercased extension, and an empty extension matches nothing.
        if (extension == entry.extension)
            return entry.format;
    }
    return kFileFormatUnknown;
}

FileFormat GetFileFormat(const std::string& path)
{
    const std::shared_ptr<FileReader> file = FileReader::open(path, nullptr);
    // A file that cannot be opened is reported as unknown.
    return file ? sniffFileFormat(*file) : kFileFormatUnknown;
}

} // namespace Orvo
