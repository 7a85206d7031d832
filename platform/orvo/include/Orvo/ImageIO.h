#pragma once

#include "Orvo/Dictionary.h"
#include "Orvo/FileFormat.h"
#include "Orvo/Status.h"

#include <memory>
#include <string>

namespace Orvo {

class FileReader;
class Image;
class Progress;

// A picture file opened for loading; its copies share it. Every load through one PictureFile
// reads the file that was opened, whatever becomes of its path meanwhile (renamed, replaced by
// another file, deleted), so the pixels and the metadata of its pictures come from one file. A
// load refuses the file when a read of it fails or when it was written to since it was opened.
class ORVO_FRAMEWORK_API PictureFile {
public:
    // Opens the file at `path`; when it cannot be opened, IsOpen is false and the status says why.
    explicit PictureFile(const std::string& path, StatusTemplate* status = nullptr);

    bool IsOpen() const { return m_reader != nullptr; }
    const std::string& Path() const { return m_path; }

    // Implementation access for the framework's loaders; only while open.
    FileReader& GetReader() const { return *m_reader; }

private:
    std::string m_path;
    std::shared_ptr<FileReader> m_reader;
};

// Load options (flags; absent means false).
// Read the picture's EXIF, XMP, IPTC and ICC data.
inline constexpr const char* kImageLoadOptionEXIFData = "ImageLoadOptionEXIFData";
// Keep the camera maker's note inside the EXIF data.
inline constexpr const char* kImageLoadOptionEXIFMakerNote = "ImageLoadOptionEXIFMakerNote";
// Also read an XMP sidecar file ("name.xmp" beside "name.ext"); its properties win.
inline constexpr const char* kImageLoadOptionXMPSidecar = "ImageLoadOptionXMPSidecar";

// Save options.
// JPEG quality 1 to 100 (integer; 90 when absent).
inline constexpr const char* kImageSaveOptionJPEGQuality = "ImageSaveOptionJPEGQuality";
// TIFF: compress losslessly (flag; false when absent).
inline constexpr const char* kImageSaveOptionTIFFCompression = "ImageSaveOptionTIFFCompression";

// Loaders. `format` kFileFormatUnknown lets the framework tell the format
// from the content. Each returns a new image (the caller releases it) or
// null with the status filled. Pictures over MaximumImagePixels are refused
// before anything large is allocated. A path is opened for that one load;
// loads of an opened PictureFile read that file (see above). A file whose
// reads fail is refused (kStatusReadError), also when only its metadata
// cannot be read; damaged metadata is left out, block by block, and logged.

// Size, pixel format and (with the options) metadata; no pixels.
ORVO_FRAMEWORK_API Image* LoadInfoImage(const std::string& path, FileFormat format, const Dictionary& options,
                                        StatusTemplate* status);
ORVO_FRAMEWORK_API Image* LoadInfoImage(const PictureFile& file, FileFormat format, const Dictionary& options,
                                        StatusTemplate* status);
// The picture reduced by a power of two so that its longer side stays at
// least `minimumLongSide` pixels (JPEG is decoded at the reduced size).
ORVO_FRAMEWORK_API Image* LoadSmallImage(const std::string& path, FileFormat format, unsigned int minimumLongSide,
                                         const Dictionary& options, StatusTemplate* status,
                                         Progress* progress = nullptr);
ORVO_FRAMEWORK_API Image* LoadSmallImage(const PictureFile& file, FileFormat format, unsigned int minimumLongSide,
                                         const Dictionary& options, StatusTemplate* status,
                                         Progress* progress = nullptr);
// The whole picture.
ORVO_FRAMEWORK_API Image* LoadFullImage(const std::string& path, FileFormat format, const Dictionary& options,
                                        StatusTemplate* status, Progress* progress = nullptr);
ORVO_FRAMEWORK_API Image* LoadFullImage(const PictureFile& file, FileFormat format, const Dictionary& options,
                                        StatusTemplate* status, Progress* progress = nullptr);

// Largest picture the loaders accept, in pixels.
ORVO_FRAMEWORK_API unsigned long long MaximumImagePixels();

// The reduction level (power of two) proposed for a quick preview of the
// image: the smallest one at which the longer side of the picture in its
// file (whatever size was decoded) is at most 2048 pixels.
ORVO_FRAMEWORK_API int LowScaleForImage(const Image* image);

} // namespace Orvo
