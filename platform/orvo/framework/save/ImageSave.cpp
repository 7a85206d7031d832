#include "Orvo/Image.h"

#include "Orvo/ImageIO.h"
#include "Orvo/Logging.h"
#include "Orvo/PixelData.h"
#include "codec/JpegEncoder.h"
#include "codec/TiffEncoder.h"
#include "metadata/SaveMetadata.h"
#include "metadata/TiffMetadataWriter.h"
#include "save/AtomicFile.h"
#include "save/FileSink.h"
#include "save/ImageSaving.h"
#include "save/WrittenFileCheck.h"

#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace Orvo {

namespace {

constexpr int kDefaultJpegQuality = 90;

bool writeJpeg(const PixelData& pixels, const Dictionary& options, const SaveMetadata& metadata, FileSink& sink,
               StatusTemplate* status)
{
    const Value quality = options.GetValueForKey(kImageSaveOptionJPEGQuality);
    return encodeJpeg(pixels, quality.IsValid() ? quality.AsInt() : kDefaultJpegQuality, metadata, sink, status);
}

// Hands the whole file at `path` to the sink.
bool copyInto(const std::string& path, FileSink& sink)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    std::vector<unsigned char> block(1 << 20);
    ssize_t count = 0;
    bool copied = true;
    while (copied && (count = ::read(descriptor, block.data(), block.size())) > 0)
        copied = sink.Put(block.data(), std::size_t(count));
    ::close(descriptor);
    return copied && count == 0;
}

// The pixels go into a file of their own first; the new file is that file with the metadata.
bool writeTiff(const PixelData& pixels, const Dictionary& options, const SaveMetadata& metadata,
               const std::string& target, FileSink& sink, StatusTemplate* status)
{
    const bool compress = options.GetValueForKey(kImageSaveOptionTIFFCompression).AsBool();
    AtomicFile pixelsOnly(target);
    if (!pixelsOnly.Create(status))
        return false;
    pixelsOnly.CloseDescriptor();
    if (!encodeTiff(pixels, compress, pixelsOnly.TemporaryPath(), status))
        return false;
    switch (writeTiffWithMetadata(pixelsOnly.TemporaryPath(), metadata, sink)) {
    case TiffMetadataOutcome::Written:
        return true;
    case TiffMetadataOutcome::Refused:
        // The pixels count more than the metadata: the file without it is saved.
        if (copyInto(pixelsOnly.TemporaryPath(), sink))
            return true;
        break;
    case TiffMetadataOutcome::NotWritten:
        break;
    }
    SetStatus(status, kStatusWriteError, "TIFF: the file could not be written");
    return false;
}

} // namespace

bool saveImageFile(const Image& image, const std::string& path, FileFormat format, const Dictionary& options,
                   StatusTemplate* status, const SinkMaker& sinkFor)
{
    SetStatus(status, kStatusNone, std::string());
    const PixelData* pixels = image.GetPixelData();
    if (!pixels || pixels->IsInvalid()) {
        SetStatus(status, kStatusInvalidArgument, "the image has no pixels to save");
        return false;
    }
    if (format != kFileFormatJPEG && format != kFileFormatTIFF) {
        SetStatus(status, kStatusUnsupportedFormat, "pictures are saved as JPEG or TIFF only");
        return false;
    }
    const SaveMetadata metadata =
        prepareSaveMetadata(*image.GetExif(), image.GetColorSpace(), image.Width(), image.Height(), format);
    AtomicFile file(path);
    if (!file.Create(status))
        return false;
    const std::unique_ptr<FileSink> sink = sinkFor(file.Descriptor());
    const bool written = format == kFileFormatJPEG ? writeJpeg(*pixels, options, metadata, *sink, status)
                                                   : writeTiff(*pixels, options, metadata, path, *sink, status);
    if (!written || !checkWrittenFile(file, format, sink->HandedOver(), status) || !file.Commit(status)) {
        Log(kLogLevelWarning, "Files", "%s was not saved: %s", path.c_str(),
            status ? status->GetMessage().c_str() : "");
        return false;
    }
    return true;
}

bool Image::Save(const std::string& path, FileFormat format, const Dictionary& options, StatusTemplate* status) const
{
    return saveImageFile(*this, path, format, options, status,
                         [](int descriptor) { return std::make_unique<DescriptorSink>(descriptor); });
}

} // namespace Orvo
