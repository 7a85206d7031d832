/*
 * Loads JPEG, TIFF and raw camera files into Image objects at three depths: header only, a reduced
 * decode with a minimum long side, or a full decode. Every public loader goes through load. That
 * function checks that the file is open and sniffs the real format from the content. It then hands
 * the file to a codec through decode, builds the Image and attaches metadata and colour space. The
 * reader is asked whether its reads held both after the decode and after the metadata, and a
 * failure at either point gives nullptr with the status filled. Raw files give only their size.
 */
#include "Orvo/ImageIO.h"

#include "Orvo/ColorSpace.h"
#include "Orvo/Exif.h"
#include "Orvo/Image.h"
#include "Orvo/Logging.h"
#include "FileFormatSniffer.h"
#include "ImageLoading.h"
#include "codec/DecodeLimits.h"
#include "codec/FileReader.h"
#include "codec/JpegDecoder.h"
#include "codec/TiffDecoder.h"
#include "metadata/ExifData.h"
#include "metadata/MetadataReader.h"

namespace Orvo {

namespace {

// Size of a raw camera file as its metadata gives it; the pixels of raw
// files are not decoded.
bool readRawHeader(const FileReader& file, FileFormat format, DecodedPicture& picture, StatusTemplate* status)
{
    // Only the width and height are filled and no pixels are made, so load sizes the Image from
    // picture.width and picture.height.
    if (!readRawPictureSize(file, format, &picture.width, &picture.height)) {
        SetStatus(status, kStatusCorruptData, "raw file: its metadata cannot be read");
        return false;
    }
    // A header-only load still reports a pixel format: three 16-bit RGB channels, with no pixels
    // behind it.
    picture.format = PixelFormat(kPixelTypeRGB, 3, 16);
    return true;
}

// Every format other than JPEG and TIFF takes the raw path. A header request reads its size, and
// any deeper request fails with kStatusUnsupportedFormat.
bool decode(const FileReader& file, FileFormat format, const DecodeRequest& request, DecodedPicture& picture,
            StatusTemplate* status, Progress* progress)
{
    if (format == kFileFormatJPEG)
        return decodeJpegFile(file, request, picture, status, progress);
    if (format == kFileFormatTIFF)
        return decodeTiffFile(file, request, picture, status, progress);
    if (request.depth == DecodeDepth::Header)
        return readRawHeader(file, format, picture, status);
    SetStatus(status, kStatusUnsupportedFormat, "raw camera files cannot be opened");
    return false;
}

} // namespace

void attachMetadata(Image& image, const FileReader& file, FileFormat format, const Dictionary& options,
                    bool pixelsDecoded)
{
    // Metadata is read when EXIF data is asked for or pixels were decoded; with neither, the file
    // is not read again.
    const bool wantMetadata = options.GetValueForKey(kImageLoadOptionEXIFData).AsBool();
    if (!wantMetadata && !pixelsDecoded)
        return;
    Exif::Data read;
    // A failed read leaves the image untouched; load's later readsHeld check decides what that
    // means for the whole load.
    if (readFileMetadata(file, format, options, read) == MetadataReading::ReadFailed)
        return;
    // Any ICC profile found becomes the image's colour space. This also happens for a header-only
    // load that asked for EXIF data.
    if (!read.iccProfile.empty()) {
        ColorSpace* colorSpace = new ColorSpace(read.iccProfile);
        image.SetColorSpace(colorSpace);
        // Like every Object, the ColorSpace starts with one reference from new; that reference is
        // dropped here once the colour space has been handed to the image.
        colorSpace->Release();
    }
    // The read data is moved into the image only when asked for; otherwise it goes away with read.
    if (wantMetadata)
        image.GetExif()->GetData() = std::move(read);
}

namespace {

void logRefusal(const std::string& path, const StatusTemplate* status)
{
    // A null status logs an empty reason.
    Log(kLogLevelInfo, "Files", "%s cannot be loaded: %s", path.c_str(), status ? status->GetMessage().c_str() : "");
}

// This is the shared body of every loader. The status is reset to kStatusNone before any work, and
// the caller receives the reference made by new Image.
Image* load(const PictureFile& file, FileFormat requestedFormat, const DecodeRequest& request,
            const Dictionary& options, StatusTemplate* status, Progress* progress)
{
    // A closed file is reported here, not by the codecs, so every depth gives the same
    // kStatusFileNotFound message.
    if (!file.IsOpen()) {
        SetStatus(status, kStatusFileNotFound, "not opened: " + file.Path());
        return nullptr;
    }
    SetStatus(status, kStatusNone, std::string());
    const FileReader& reader = file.GetReader();
    const std::string& path = file.Path();
    // The content decides; a name or a caller may be wrong about it.
    const FileFormat format = sniffFileFormat(reader);
    if (format == kFileFormatUnknown) {
        // When the reads did not hold, the status is handed to readsHeld and the content is not
        // blamed. Only a file that was read without fault is called unsupported.
        if (reader.readsHeld(status))
            SetStatus(status, kStatusUnsupportedFormat, "not a JPEG or TIFF file: " + path);
        return nullptr;
    }
    // A format the caller expected but the content contradicts is only logged; the sniffed format
    // is the one used.
    if (requestedFormat != kFileFormatUnknown && requestedFormat != format)
        Log(kLogLevelInfo, "Files", "%s is of format %d, not %d as asked", path.c_str(), format, requestedFormat);

    DecodedPicture picture;
    const bool decoded = decode(reader, format, request, picture, status, progress);
    // Whatever a codec made of a failed read, the file is what failed.
    if (!reader.readsHeld(status) || !decoded) {
        logRefusal(path, status);
        return nullptr;
    }
    const bool hasPixels = picture.pixels != nullptr;
    // Decoded pixels set the image size, which for a reduced decode can be smaller than
    // picture.width × picture.height. Without pixels, the picture's own size fills both pairs.
    const unsigned int width = hasPixels ? static_cast<unsigned int>(picture.pixels->Width()) : picture.width;
    const unsigned int height = hasPixels ? static_cast<unsigned int>(picture.pixels->Height()) : picture.height;
    Image* image = new Image(picture.takePixels(), picture.format, width, height, picture.width, picture.height);
    // Passing hasPixels makes a decode with pixels read metadata for its colour space even when
    // EXIF data was not asked for.
    attachMetadata(*image, reader, format, options, hasPixels);
    // Pixels and metadata of the file as it was opened, or none.
    if (!reader.readsHeld(status)) {
        logRefusal(path, status);
        // The image is released so that a failed metadata read never returns a partial result.
        image->Release();
        return nullptr;
    }
    return image;
}

} // namespace

PictureFile::PictureFile(const std::string& path, StatusTemplate* status)
    : m_path(path), m_reader(FileReader::open(path, status))
{
}

Image* LoadInfoImage(const std::string& path, FileFormat format, const Dictionary& options, StatusTemplate* status)
{
    // FileReader::open was given the status, so a file that cannot be opened returns nullptr
    // without the status being touched again.
    const PictureFile file(path, status);
    return file.IsOpen() ? LoadInfoImage(file, format, options, status) : nullptr;
}

Image* LoadInfoImage(const PictureFile& file, FileFormat format, const Dictionary& options, StatusTemplate* status)
{
    // Header depth needs no long side, and no progress is reported for a header read.
    return load(file, format, {DecodeDepth::Header, 0}, options, status, nullptr);
}

Image* LoadSmallImage(const std::string& path, FileFormat format, unsigned int minimumLongSide,
                      const Dictionary& options, StatusTemplate* status, Progress* progress)
{
    const PictureFile file(path, status);
    return file.IsOpen() ? LoadSmallImage(file, format, minimumLongSide, options, status, progress) : nullptr;
}

Image* LoadSmallImage(const PictureFile& file, FileFormat format, unsigned int minimumLongSide,
                      const Dictionary& options, StatusTemplate* status, Progress* progress)
{
    // minimumLongSide goes to the codec inside the request; it is not checked here.
    return load(file, format, {DecodeDepth::Reduced, minimumLongSide}, options, status, progress);
}

Image* LoadFullImage(const std::string& path, FileFormat format, const Dictionary& options, StatusTemplate* status,
                     Progress* progress)
{
    const PictureFile file(path, status);
    return file.IsOpen() ? LoadFullImage(file, format, options, status, progress) : nullptr;
}

Image* LoadFullImage(const PictureFile& file, FileFormat format, const Dictionary& options, StatusTemplate* status,
                     Progress* progress)
{
    // Full depth ignores the size field, so it is left at 0.
    return load(file, format, {DecodeDepth::Full, 0}, options, status, progress);
}

unsigned long long MaximumImagePixels()
{
    return kMaximumImagePixels;
}

// Counts how many times the long side is halved, rounding up, until it is at most 2048. A
// 5000-pixel side goes to 2500, then 1250, giving level 2. A side of 2048 or less gives 0, as does
// a null image.
int LowScaleForImage(const Image* image)
{
    if (!image)
        return 0;
    // Levels are those of the picture in its file, also for a reduced decode of it.
    unsigned int width = image->Width();
    unsigned int height = image->Height();
    image->GetActualImageSize(&width, &height);
    unsigned int longSide = width > height ? width : height;
    int level = 0;
    while (longSide > 2048) {
        // Rounding up keeps an odd side from being undercounted: 4097 becomes 2049, which still
        // needs one more halving.
        longSide = (longSide + 1) / 2;
        ++level;
    }
    return level;
}

} // namespace Orvo
