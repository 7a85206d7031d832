#include "Orvo/ImageIO.h"

#include "Orvo/ColorSpace.h"
#include "Orvo/Exif.h"
#include "Orvo/Image.h"
#include "Orvo/Logging.h"
#include "codec/DecodeLimits.h"
#include "codec/JpegDecoder.h"
#include "codec/TiffDecoder.h"
#include "metadata/ExifData.h"
#include "metadata/MetadataLibrary.h"
#include "metadata/MetadataReader.h"

#include <sys/stat.h>

namespace Orvo {

namespace {

// Size of a raw camera file as its metadata gives it; the pixels of raw
// files are not decoded.
bool readRawHeader(const std::string& path, DecodedPicture& picture, StatusTemplate* status)
{
    ensureMetadataLibrary();
    try {
        auto image = Exiv2::ImageFactory::open(path);
        image->readMetadata();
        picture.width = static_cast<unsigned int>(image->pixelWidth());
        picture.height = static_cast<unsigned int>(image->pixelHeight());
        picture.format = PixelFormat(kPixelTypeRGB, 3, 16);
        return true;
    } catch (const std::exception& error) {
        SetStatus(status, kStatusCorruptData, std::string("raw file: ") + error.what());
        return false;
    }
}

bool decode(const std::string& path, FileFormat format, const DecodeRequest& request, DecodedPicture& picture,
            StatusTemplate* status, Progress* progress)
{
    if (format == kFileFormatJPEG)
        return decodeJpegFile(path, request, picture, status, progress);
    if (format == kFileFormatTIFF)
        return decodeTiffFile(path, request, picture, status, progress);
    if (request.depth == DecodeDepth::Header)
        return readRawHeader(path, picture, status);
    SetStatus(status, kStatusUnsupportedFormat, "raw camera files cannot be opened");
    return false;
}

void attachMetadata(Image& image, const std::string& path, const Dictionary& options, bool pixelsDecoded)
{
    const bool wantMetadata = options.GetValueForKey(kImageLoadOptionEXIFData).AsBool();
    if (!wantMetadata && !pixelsDecoded)
        return;
    Exif::Data read;
    readFileMetadata(path, options, read);
    if (!read.iccProfile.empty()) {
        ColorSpace* colorSpace = new ColorSpace(read.iccProfile);
        image.SetColorSpace(colorSpace);
        colorSpace->Release();
    }
    if (wantMetadata)
        image.GetExif()->GetData() = std::move(read);
}

Image* load(const std::string& path, FileFormat requestedFormat, const DecodeRequest& request,
            const Dictionary& options, StatusTemplate* status, Progress* progress)
{
    SetStatus(status, kStatusNone, std::string());
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        SetStatus(status, kStatusFileNotFound, "no such file: " + path);
        return nullptr;
    }
    // The content decides; a name or a caller may be wrong about it.
    const FileFormat format = GetFileFormat(path);
    if (format == kFileFormatUnknown) {
        SetStatus(status, kStatusUnsupportedFormat, "not a JPEG or TIFF file: " + path);
        return nullptr;
    }
    if (requestedFormat != kFileFormatUnknown && requestedFormat != format)
        Log(kLogLevelInfo, "Files", "%s is of format %d, not %d as asked", path.c_str(), format, requestedFormat);

    DecodedPicture picture;
    if (!decode(path, format, request, picture, status, progress)) {
        Log(kLogLevelInfo, "Files", "%s cannot be loaded: %s", path.c_str(), status ? status->GetMessage().c_str() : "");
        return nullptr;
    }
    const bool decoded = picture.pixels != nullptr;
    const unsigned int width = decoded ? static_cast<unsigned int>(picture.pixels->Width()) : picture.width;
    const unsigned int height = decoded ? static_cast<unsigned int>(picture.pixels->Height()) : picture.height;
    Image* image = new Image(picture.takePixels(), picture.format, width, height, picture.width, picture.height);
    attachMetadata(*image, path, options, decoded);
    return image;
}

} // namespace

Image* LoadInfoImage(const std::string& path, FileFormat format, const Dictionary& options, StatusTemplate* status)
{
    return load(path, format, {DecodeDepth::Header, 0}, options, status, nullptr);
}

Image* LoadSmallImage(const std::string& path, FileFormat format, unsigned int minimumLongSide,
                      const Dictionary& options, StatusTemplate* status, Progress* progress)
{
    return load(path, format, {DecodeDepth::Reduced, minimumLongSide}, options, status, progress);
}

Image* LoadFullImage(const std::string& path, FileFormat format, const Dictionary& options, StatusTemplate* status,
                     Progress* progress)
{
    return load(path, format, {DecodeDepth::Full, 0}, options, status, progress);
}

unsigned long long MaximumImagePixels()
{
    return kMaximumImagePixels;
}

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
        longSide = (longSide + 1) / 2;
        ++level;
    }
    return level;
}

} // namespace Orvo
