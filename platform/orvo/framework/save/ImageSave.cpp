#include "Orvo/Image.h"

#include "Orvo/ImageIO.h"
#include "Orvo/Logging.h"
#include "Orvo/PixelData.h"
#include "codec/JpegEncoder.h"
#include "codec/TiffEncoder.h"
#include "metadata/SaveMetadata.h"
#include "metadata/TiffMetadataWriter.h"
#include "save/AtomicFile.h"

#include <cstdio>

#include <unistd.h>

namespace Orvo {

namespace {

constexpr int kDefaultJpegQuality = 90;

bool writeJpeg(const PixelData& pixels, const Dictionary& options, const SaveMetadata& metadata, AtomicFile& file,
               StatusTemplate* status)
{
    const Value quality = options.GetValueForKey(kImageSaveOptionJPEGQuality);
    const int chosen = quality.IsValid() ? quality.AsInt() : kDefaultJpegQuality;
    // The stream gets a descriptor of its own; the atomic file keeps and closes the original.
    const int copy = ::dup(file.Descriptor());
    std::FILE* stream = copy >= 0 ? ::fdopen(copy, "wb") : nullptr;
    if (!stream) {
        if (copy >= 0)
            ::close(copy);
        SetStatus(status, kStatusWriteError, "cannot write " + file.TemporaryPath());
        return false;
    }
    std::setvbuf(stream, nullptr, _IOFBF, 1 << 20);
    const bool encoded = encodeJpeg(pixels, chosen, metadata, stream, status);
    const bool closed = std::fclose(stream) == 0;
    if (encoded && !closed)
        SetStatus(status, kStatusWriteError, "cannot write " + file.TemporaryPath());
    return encoded && closed;
}

bool writeTiff(const PixelData& pixels, const Dictionary& options, const SaveMetadata& metadata, AtomicFile& file,
               StatusTemplate* status)
{
    const bool compress = options.GetValueForKey(kImageSaveOptionTIFFCompression).AsBool();
    file.CloseDescriptor();
    if (!encodeTiff(pixels, compress, file.TemporaryPath(), status))
        return false;
    if (!writeTiffMetadata(file.TemporaryPath(), metadata)) {
        // The pixels count more than the metadata: write them again without it.
        return encodeTiff(pixels, compress, file.TemporaryPath(), status);
    }
    return true;
}

} // namespace

bool Image::Save(const std::string& path, FileFormat format, const Dictionary& options, StatusTemplate* status) const
{
    SetStatus(status, kStatusNone, std::string());
    if (!m_pixels || m_pixels->IsInvalid()) {
        SetStatus(status, kStatusInvalidArgument, "the image has no pixels to save");
        return false;
    }
    if (format != kFileFormatJPEG && format != kFileFormatTIFF) {
        SetStatus(status, kStatusUnsupportedFormat, "pictures are saved as JPEG or TIFF only");
        return false;
    }
    const SaveMetadata metadata = prepareSaveMetadata(*m_exif, m_colorSpace, m_width, m_height, format);
    AtomicFile file(path);
    if (!file.Create(status))
        return false;
    const bool written = format == kFileFormatJPEG ? writeJpeg(*m_pixels, options, metadata, file, status)
                                                   : writeTiff(*m_pixels, options, metadata, file, status);
    if (!written || !file.Commit(status)) {
        Log(kLogLevelWarning, "Files", "%s was not saved: %s", path.c_str(),
            status ? status->GetMessage().c_str() : "");
        return false;
    }
    return true;
}

} // namespace Orvo
