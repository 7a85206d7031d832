/*
 * Saves pixels as JPEG or TIFF and touches the target only once the new file is proven.
 * Image::Save and SavePixelRows hand descriptor sinks to the shared save path. That path builds
 * the metadata, creates an AtomicFile beside the target and encodes through a sink on its
 * descriptor. It then checks the written size (and, for TIFF, reads the file back) and only then
 * commits. TIFF takes a detour: its pixels go to a second temporary file, which is then copied
 * into the sink with its metadata, or without it when the metadata is refused.
 */
#include "Orvo/Image.h"

#include "Orvo/ImageIO.h"
#include "Orvo/Logging.h"
#include "Orvo/PixelData.h"
#include "Orvo/PixelRows.h"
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

bool writeJpeg(PixelRows& pixels, const Dictionary& options, const SaveMetadata& metadata, FileSink& sink,
               StatusTemplate* status)
{
    const Value quality = options.GetValueForKey(kImageSaveOptionJPEGQuality);
    // An absent quality option falls back to 90; a present one is passed on unchecked.
    return encodeJpeg(pixels, quality.IsValid() ? quality.AsInt() : kDefaultJpegQuality, metadata, sink, status);
}

// Hands the whole file at `path` to the sink.
bool copyInto(const std::string& path, FileSink& sink)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    // Copies in 1 MiB blocks (1 << 20 = 1048576 bytes).
    std::vector<unsigned char> block(1 << 20);
    ssize_t count = 0;
    bool copied = true;
    // Stops on a refused Put, on end of file (0) or on a read error (-1).
    while (copied && (count = ::read(descriptor, block.data(), block.size())) > 0)
        copied = sink.Put(block.data(), std::size_t(count));
    ::close(descriptor);
    // Succeeds only when the whole file reached end of file with every block accepted.
    return copied && count == 0;
}

// The pixels go into a file of their own first; the new file is that file with the metadata.
bool writeTiff(PixelRows& pixels, const Dictionary& options, const SaveMetadata& metadata,
               const std::string& target, FileSink& sink, StatusTemplate* status)
{
    const bool compress = options.GetValueForKey(kImageSaveOptionTIFFCompression).AsBool();
    // Never committed, so its destructor removes the pixels-only file on every return; its
    // temporary lands in the target's folder.
    AtomicFile pixelsOnly(target);
    if (!pixelsOnly.Create(status))
        return false;
    // The TIFF encoder writes by path, so the open descriptor is dropped first.
    pixelsOnly.CloseDescriptor();
    if (!encodeTiff(pixels, compress, metadata.resolution, pixelsOnly.TemporaryPath(), status))
        return false;
    switch (writeTiffWithMetadata(pixelsOnly.TemporaryPath(), metadata, sink)) {
    case TiffMetadataOutcome::Written:
        return true;
    // The pixels-only file is still whole, so it is copied as it stands.
    case TiffMetadataOutcome::Refused:
        // The pixels count more than the metadata: the file without it is saved.
        if (copyInto(pixelsOnly.TemporaryPath(), sink))
            return true;
        break;
    // The sink already refused bytes, so nothing more is tried.
    case TiffMetadataOutcome::NotWritten:
        break;
    }
    // Reached by a failed copy and by a refused sink alike.
    SetStatus(status, kStatusWriteError, "TIFF: the file could not be written");
    return false;
}

// The end of a save: the rows hear that no more are read, whether the file was written or not.
class ReadingEnd {
public:
    // Holds the rows only by reference, so the rows must outlive this guard.
    explicit ReadingEnd(PixelRows& rows) : m_rows(rows) {}
    ~ReadingEnd() { m_rows.EndReading(); }
    ReadingEnd(const ReadingEnd&) = delete;
    ReadingEnd& operator=(const ReadingEnd&) = delete;

private:
    PixelRows& m_rows;
};

} // namespace

bool savePixelRowsFile(PixelRows& rows, const Exif& exif, const ColorSpace* colorSpace, const std::string& path,
                       FileFormat format, const Dictionary& options, StatusTemplate* status, const SinkMaker& sinkFor)
{
    // Declared first, so EndReading also runs on the early refusals below.
    const ReadingEnd end(rows);
    // Cleared so that a successful save leaves no earlier message behind.
    SetStatus(status, kStatusNone, std::string());
    if (format != kFileFormatJPEG && format != kFileFormatTIFF) {
        SetStatus(status, kStatusUnsupportedFormat, "pictures are saved as JPEG or TIFF only");
        return false;
    }
    const SavedPixels saved{static_cast<unsigned int>(rows.Width()), static_cast<unsigned int>(rows.Height()),
                            rows.ChannelCount()};
    const SaveMetadata metadata = prepareSaveMetadata(exif, colorSpace, saved, format);
    AtomicFile file(path);
    if (!file.Create(status))
        return false;
    // The sink writes into the temporary file, never into the target.
    const std::unique_ptr<FileSink> sink = sinkFor(file.Descriptor());
    const bool written = format == kFileFormatJPEG ? writeJpeg(rows, options, metadata, *sink, status)
                                                   : writeTiff(rows, options, metadata, path, *sink, status);
    // The check and Commit run in that order, so on any failure the target stays as it was and the
    // temporary file is removed.
    if (!written || !checkWrittenFile(file, format, sink->HandedOver(), status) || !file.Commit(status)) {
        // With no status given, the log line carries an empty reason.
        Log(kLogLevelWarning, "Files", "%s was not saved: %s", path.c_str(),
            status ? status->GetMessage().c_str() : "");
        return false;
    }
    return true;
}

bool saveImageFile(const Image& image, const std::string& path, FileFormat format, const Dictionary& options,
                   StatusTemplate* status, const SinkMaker& sinkFor)
{
    const PixelData* pixels = image.GetPixelData();
    // Refused before any file is created, so nothing is left beside the target.
    if (!pixels || pixels->IsInvalid()) {
        SetStatus(status, kStatusInvalidArgument, "the image has no pixels to save");
        return false;
    }
    BlockRows rows(*pixels);
    return savePixelRowsFile(rows, *image.GetExif(), image.GetColorSpace(), path, format, options, status, sinkFor);
}

namespace {

// The sink maker both public entry points use: plain writes to the descriptor.
std::unique_ptr<FileSink> descriptorSink(int descriptor)
{
    return std::make_unique<DescriptorSink>(descriptor);
}

} // namespace

bool SavePixelRows(PixelRows& rows, const Exif& exif, const ColorSpace* colorSpace, const std::string& path,
                   FileFormat format, const Dictionary& options, StatusTemplate* status)
{
    return savePixelRowsFile(rows, exif, colorSpace, path, format, options, status, descriptorSink);
}

bool Image::Save(const std::string& path, FileFormat format, const Dictionary& options, StatusTemplate* status) const
{
    return saveImageFile(*this, path, format, options, status, descriptorSink);
}

} // namespace Orvo
