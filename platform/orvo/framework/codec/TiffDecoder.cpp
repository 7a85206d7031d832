/*
 * Decodes the first picture of a TIFF file into a PixelData, and checks a file without decoding
 * it. decodeTiffFile opens a TiffHandle on the reader, reads the tags into a TiffLayout and
 * derives the pixel format; a header request ends there. A full decode then refuses other formats,
 * oversized pictures and files whose strips or tiles cannot hold the stated data. It sets the
 * pixels aside and lets TiffReader copy every strip or tile into them, plane by plane, reporting
 * progress. A warning limit, white-is-zero inversion and an optional reduction follow;
 * verifyTiffFile repeats the header and strip checks alone.
 */
#include "codec/TiffDecoder.h"

#include "Orvo/Progress.h"
#include "codec/DecodeLimits.h"
#include "codec/FileReader.h"
#include "codec/PixelReduction.h"
#include "codec/TiffHandle.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace Orvo {

namespace {

// The tags the decoder acts on. Fields read with TIFFGetFieldDefaulted take the library's default
// when absent; width, height and photometric are read plainly and keep these initial values, so a
// file without a width or height keeps 0 and is refused.
struct TiffLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t bitsPerSample = 1;
    std::uint16_t samplesPerPixel = 1;
    std::uint16_t photometric = 0;
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    std::uint16_t sampleFormat = SAMPLEFORMAT_UINT;
    std::uint16_t compression = COMPRESSION_NONE;
    std::uint16_t extraSamples = 0;
    bool alpha = false; // one of the extra samples is a transparency
    std::uint16_t inkSet = INKSET_CMYK;
    bool tiled = false;
};

TiffLayout readLayout(TIFF* tiff)
{
    TiffLayout layout;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &layout.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &layout.height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &layout.bitsPerSample);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &layout.samplesPerPixel);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &layout.photometric);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &layout.planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &layout.sampleFormat);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &layout.compression);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_INKSET, &layout.inkSet);
    std::uint16_t* extraTypes = nullptr;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &layout.extraSamples, &extraTypes);
    // Any associated or unassociated alpha among the extra samples sets alpha; a null type array
    // leaves it false.
    for (std::uint16_t i = 0; extraTypes && i < layout.extraSamples; ++i)
        layout.alpha = layout.alpha || extraTypes[i] == EXTRASAMPLE_ASSOCALPHA || extraTypes[i] == EXTRASAMPLE_UNASSALPHA;
    layout.tiled = TIFFIsTiled(tiff) != 0;
    return layout;
}

PixelFormat formatOf(const TiffLayout& layout)
{
    // RGB and greyscale are taken only as 8- or 16-bit unsigned samples with no extra samples;
    // CMYK is named whatever its sample size, so a header request can still report it.
    const bool sampleSizeKnown = layout.bitsPerSample == 8 || layout.bitsPerSample == 16;
    const bool unsignedSamples = layout.sampleFormat == SAMPLEFORMAT_UINT;
    // Extra samples are not colour: five samples with one extra give 4, which still counts as
    // CMYK.
    const int colourSamples = layout.samplesPerPixel - layout.extraSamples;
    if (layout.photometric == PHOTOMETRIC_SEPARATED && layout.inkSet == INKSET_CMYK && colourSamples == 4)
        return PixelFormat(kPixelTypeCMYK, 4, layout.bitsPerSample);
    if (sampleSizeKnown && unsignedSamples && layout.extraSamples == 0) {
        // JPEG-compressed YCbCr counts as RGB because the decoder has the JPEG codec hand out RGB
        // before reading.
        const bool jpegColour = layout.photometric == PHOTOMETRIC_YCBCR && layout.compression == COMPRESSION_JPEG;
        if ((layout.photometric == PHOTOMETRIC_RGB || jpegColour) && layout.samplesPerPixel == 3)
            return PixelFormat(kPixelTypeRGB, 3, layout.bitsPerSample);
        if ((layout.photometric == PHOTOMETRIC_MINISBLACK || layout.photometric == PHOTOMETRIC_MINISWHITE) &&
            layout.samplesPerPixel == 1)
            return PixelFormat(kPixelTypeGray, 1, layout.bitsPerSample);
    }
    // Anything else, such as 8-bit RGB with an alpha sample (4 samples, 1 extra), keeps its sample
    // count, size and alpha flag but is unsupported.
    return PixelFormat(kPixelTypeUnsupported, layout.samplesPerPixel, layout.bitsPerSample, layout.alpha);
}

// Copies `columns` pixels of one decoded row (of one plane when `plane` is
// not negative) into the picture at (x, y).
void placeRow(const unsigned char* source, PixelData& pixels, std::uint32_t x, std::uint32_t y,
              std::uint32_t columns, int plane)
{
    const std::size_t sampleBytes = std::size_t(pixels.BytesPerSample());
    const std::size_t channels = std::size_t(pixels.ChannelCount());
    unsigned char* target = pixels.Row(int(y)) + std::size_t(x) * channels * sampleBytes;
    // Contiguous data: the decoded row already interleaves every channel, so the run is copied in
    // one piece.
    if (plane < 0) {
        std::memcpy(target, source, std::size_t(columns) * channels * sampleBytes);
        return;
    }
    // Planar data: start at this plane's channel and step a whole pixel per sample; for 16-bit
    // RGB, plane 2 begins 4 bytes in and steps 6 bytes.
    target += std::size_t(plane) * sampleBytes;
    for (std::uint32_t column = 0; column < columns; ++column) {
        std::memcpy(target, source, sampleBytes);
        target += channels * sampleBytes;
        source += sampleBytes;
    }
}

// Turns white-is-zero samples around in place, s to 255 - s for 8 bits or 65535 - s for 16 (16-bit
// 1000 becomes 64535); only Width × channels samples of each row are touched.
void invert(PixelData& pixels)
{
    const std::size_t samples = std::size_t(pixels.Width()) * std::size_t(pixels.ChannelCount());
    for (int y = 0; y < pixels.Height(); ++y) {
        if (pixels.BytesPerSample() == 1) {
            unsigned char* row = pixels.Row(y);
            for (std::size_t i = 0; i < samples; ++i)
                row[i] = static_cast<unsigned char>(255 - row[i]);
        } else {
            auto* row = reinterpret_cast<std::uint16_t*>(pixels.Row(y));
            for (std::size_t i = 0; i < samples; ++i)
                row[i] = static_cast<std::uint16_t>(65535 - row[i]);
        }
    }
}

// Copies decoded strips or tiles into pixels already sized to the picture. It holds references to
// the handle, layout and pixels, which must outlive it.
class TiffReader {
public:
    TiffReader(TiffHandle& handle, const TiffLayout& layout, PixelData& pixels, Progress* progress)
        : m_handle(handle), m_tiff(handle.get()), m_layout(layout), m_pixels(pixels), m_progress(progress)
    {
    }

    // Fills the picture; on failure `failure` says why and `cancelled` whether the
    // progress stopped it.
    bool read()
    {
        return m_layout.tiled ? readTiles() : readStrips();
    }

    std::string failure;
    bool cancelled = false;

private:
    // Separate planes are read in full one after another, each filling one channel; contiguous
    // data is a single plane.
    int planeCount() const { return m_layout.planar == PLANARCONFIG_SEPARATE ? m_layout.samplesPerPixel : 1; }
    // Bytes of one decoded pixel row in the file's organisation.
    std::size_t sourceRowBytes(std::uint32_t pixelsWide) const
    {
        // A separate plane holds one sample per pixel: a 100-pixel 16-bit RGB row is 100 × 3 × 2 =
        // 600 bytes contiguous and 200 bytes per plane. formatOf admits only 8 or 16 bits here, so
        // the division by 8 is exact.
        const int samples = m_layout.planar == PLANARCONFIG_SEPARATE ? 1 : m_layout.samplesPerPixel;
        return std::size_t(pixelsWide) * std::size_t(samples) * (m_layout.bitsPerSample / 8u);
    }

    bool fail(const char* reason)
    {
        // The library's first error, when there was one, takes the place of the local reason.
        failure = m_handle.errorOr(reason);
        return false;
    }

    bool advance(double done)
    {
        if (!m_progress)
            return true;
        if (m_progress->IsCancelled()) {
            cancelled = true;
            failure = "cancelled";
            return false;
        }
        m_progress->SetFraction(done);
        return true;
    }

    bool readStrips()
    {
        const tmsize_t lineBytes = TIFFScanlineSize(m_tiff);
        const std::size_t needed = sourceRowBytes(m_layout.width);
        // Each row copies `needed` bytes out of the line buffer, so a shorter or invalid scanline
        // size is refused before any read.
        if (lineBytes <= 0 || std::size_t(lineBytes) < needed)
            return fail("unexpected scanline size");
        std::vector<unsigned char> line(static_cast<std::size_t>(lineBytes));
        const int planes = planeCount();
        for (int plane = 0; plane < planes; ++plane) {
            for (std::uint32_t row = 0; row < m_layout.height; ++row) {
                // Rows are asked for in ascending order within each plane, the order scanline
                // reading goes through strips.
                if (TIFFReadScanline(m_tiff, line.data(), row, static_cast<std::uint16_t>(plane)) < 0)
                    return fail("the picture data cannot be read");
                // The codec only warned and decoded on, so the read itself succeeded; the picture
                // is still refused as incomplete.
                if (m_handle.dataEndedEarly())
                    return fail("the picture data end before the picture does");
                placeRow(line.data(), m_pixels, 0, row, m_layout.width, planes > 1 ? plane : -1);
                // Progress every 64 rows, as the share of all planes done: plane 1 of 3 at row 512
                // of 1024 gives (1 + 0.5) / 3 = 0.5.
                if ((row & 63) == 0 && !advance((plane + double(row) / m_layout.height) / planes))
                    return false;
            }
        }
        return true;
    }

    bool readTiles()
    {
        std::uint32_t tileWidth = 0;
        std::uint32_t tileHeight = 0;
        TIFFGetField(m_tiff, TIFFTAG_TILEWIDTH, &tileWidth);
        TIFFGetField(m_tiff, TIFFTAG_TILELENGTH, &tileHeight);
        const tmsize_t tileBytes = TIFFTileSize(m_tiff);
        const std::size_t rowBytes = sourceRowBytes(tileWidth);
        // Tile row r is read at r × rowBytes, so rowBytes × tileHeight must fit the tile buffer: a
        // 256 × 256 8-bit RGB tile needs 768 bytes a row and has 196608 / 256 = 768.
        if (tileWidth == 0 || tileHeight == 0 || tileBytes <= 0 || rowBytes > std::size_t(tileBytes) / tileHeight)
            return fail("unexpected tile size");
        // The tile size is the file's word: a buffer far beyond the picture's own size is never taken.
        const std::size_t pictureBytes = m_pixels.Stride() * std::size_t(m_pixels.Height());
        // The cap is the larger of the picture's own bytes and kMaximumTileBytes, so a small
        // picture may still use tiles up to that limit.
        if (std::size_t(tileBytes) > std::max(pictureBytes, kMaximumTileBytes))
            return fail("the tiles are larger than the picture");
        std::vector<unsigned char> tile(static_cast<std::size_t>(tileBytes));
        const int planes = planeCount();
        for (int plane = 0; plane < planes; ++plane) {
            for (std::uint32_t y = 0; y < m_layout.height; y += tileHeight) {
                for (std::uint32_t x = 0; x < m_layout.width; x += tileWidth) {
                    const ttile_t index = TIFFComputeTile(m_tiff, x, y, 0, static_cast<std::uint16_t>(plane));
                    if (TIFFReadEncodedTile(m_tiff, index, tile.data(), tileBytes) < 0)
                        return fail("the picture data cannot be read");
                    if (m_handle.dataEndedEarly())
                        return fail("the picture data end before the picture does");
                    // Edge tiles are cut to the picture: width 1000 with 256-wide tiles leaves 232
                    // columns at x = 768, while source rows keep the full tile stride rowBytes.
                    const std::uint32_t rows = std::min(tileHeight, m_layout.height - y);
                    const std::uint32_t columns = std::min(tileWidth, m_layout.width - x);
                    for (std::uint32_t r = 0; r < rows; ++r)
                        placeRow(tile.data() + r * rowBytes, m_pixels, x, y + r, columns, planes > 1 ? plane : -1);
                }
                // Progress and the cancel check come once per row of tiles.
                if (!advance((plane + double(y) / m_layout.height) / planes))
                    return false;
            }
        }
        return true;
    }

    TiffHandle& m_handle;
    TIFF* m_tiff;
    const TiffLayout& m_layout;
    PixelData& m_pixels;
    Progress* m_progress;
};

// The fewest bytes the strips or tiles of a picture of this size can take in
// its compression: every byte without one, two bits per luminance block with
// JPEG (as a JPEG file), the best ratio of the lossless codings otherwise
// (PackBits 64, Deflate 1032, LZW about 4096); no floor for other codings.
std::uint64_t minimumDataBytes(const TiffLayout& layout)
{
    // A 1000 × 600 8-bit RGB picture has 1,800,000 bytes: at least 28125 with PackBits, 1744 with
    // Deflate, 439 with LZW.
    const std::uint64_t pixels = std::uint64_t(layout.width) * layout.height;
    const std::uint64_t bytes = pixels * layout.samplesPerPixel * (layout.bitsPerSample / 8u);
    switch (layout.compression) {
    case COMPRESSION_NONE:
        return bytes;
    case COMPRESSION_JPEG:
    case COMPRESSION_OJPEG:
        // Counts 8 × 8 blocks of the stated size, whatever the samples: 1000 × 600 gives 125 × 75
        // = 9375 blocks, so 2343 bytes.
        return ((std::uint64_t(layout.width) + 7) / 8) * ((std::uint64_t(layout.height) + 7) / 8) / 4;
    case COMPRESSION_PACKBITS:
        return bytes / 64;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
        return bytes / 1032;
    case COMPRESSION_LZW:
        return bytes / 4096;
    default:
        return 0;
    }
}

// Why the strips or tiles cannot hold the picture the file states, or null: each must lie
// within the file (a reader would fail on it, after the pixels were set aside), and together
// they must hold the fewest bytes the compression needs for the stated size.
const char* stripDataFault(TIFF* tiff, const TiffLayout& layout, std::uint64_t fileBytes)
{
    const std::uint32_t pieces = TIFFIsTiled(tiff) ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    std::uint64_t total = 0;
    for (std::uint32_t piece = 0; piece < pieces; ++piece) {
        const std::uint64_t offset = TIFFGetStrileOffset(tiff, piece);
        const std::uint64_t count = TIFFGetStrileByteCount(tiff, piece);
        // Written as a subtraction so offset + count cannot wrap; once offset ≤ fileBytes the
        // difference cannot either.
        if (offset > fileBytes || count > fileBytes - offset)
            return "the picture data lie beyond the end of the file";
        total += count;
    }
    if (total < minimumDataBytes(layout))
        return "the file is too short for the picture size it states";
    return nullptr;
}

} // namespace

// On failure status says why, and width, height and format may already be set in `picture`.
bool decodeTiffFile(const FileReader& file, const DecodeRequest& request, DecodedPicture& picture,
                    StatusTemplate* status, Progress* progress)
{
    TiffHandle handle(file);
    if (!handle) {
        SetStatus(status, kStatusCorruptData, "TIFF: " + handle.errorOr("cannot open " + file.path()));
        return false;
    }
    const TiffLayout layout = readLayout(handle.get());
    if (layout.width == 0 || layout.height == 0) {
        SetStatus(status, kStatusCorruptData, "TIFF: the picture has no size");
        return false;
    }
    picture.width = layout.width;
    picture.height = layout.height;
    picture.format = formatOf(layout);
    // A header request stops after size and format, so CMYK and unsupported pictures still report
    // their format.
    if (request.depth == DecodeDepth::Header)
        return true;

    const int type = picture.format.Type();
    if (type != kPixelTypeRGB && type != kPixelTypeGray) {
        SetStatus(status, kStatusUnsupportedFormat,
                  type == kPixelTypeCMYK ? "TIFF: CMYK pictures cannot be opened"
                                         : "TIFF: only 8- and 16-bit greyscale and RGB pictures can be opened");
        return false;
    }
    // The product is taken in 64 bits so two 32-bit sizes cannot wrap before the limit is checked.
    if (std::uint64_t(layout.width) * layout.height > kMaximumImagePixels) {
        SetStatus(status, kStatusImageTooLarge, "TIFF: the picture is too large");
        return false;
    }
    // Done before the pixels are set aside, so a cut or too-short file fails without that
    // allocation.
    if (const char* fault = stripDataFault(handle.get(), layout, file.size())) {
        SetStatus(status, kStatusCorruptData, std::string("TIFF: ") + fault);
        return false;
    }
    // Only JPEG-compressed YCbCr gets here, since formatOf refuses other YCbCr; the codec is told
    // to hand out RGB, which has to happen before any data are read.
    if (layout.photometric == PHOTOMETRIC_YCBCR)
        TIFFSetField(handle.get(), TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);

    // Destroy runs on every early return; ownership leaves only through release at the end.
    std::unique_ptr<PixelData, void (*)(PixelData*)> pixels(
        PixelData::Create(layout.bitsPerSample == 8 ? kSampleTypeUInt8 : kSampleTypeUInt16,
                          type == kPixelTypeGray ? kSampleLayoutGray : kSampleLayoutRGBInterleaved,
                          int(layout.width), int(layout.height)),
        &PixelData::Destroy);
    if (!pixels || pixels->IsInvalid()) {
        SetStatus(status, kStatusOutOfMemory, "TIFF: not enough memory for the picture");
        return false;
    }
    TiffReader reader(handle, layout, *pixels, progress);
    if (!reader.read()) {
        // A cancel through the progress is reported as such, any other failure as corrupt data.
        const int code = reader.cancelled ? kStatusCancelled : kStatusCorruptData;
        SetStatus(status, code, "TIFF: " + reader.failure);
        return false;
    }
    // Too many warnings refuse the picture even though every strip or tile was read.
    if (handle.warningCount() > kMaximumDecodeWarnings) {
        SetStatus(status, kStatusCorruptData, "TIFF: too much corrupt data");
        return false;
    }
    // Inversion comes before reduction, so the means are taken over black-is-zero values.
    if (layout.photometric == PHOTOMETRIC_MINISWHITE)
        invert(*pixels);
    if (request.depth == DecodeDepth::Reduced) {
        const int level = reductionLevelFor(layout.width, layout.height, request.minimumLongSide, 16);
        if (level > 0) {
            PixelData* reduced = reducePixels(*pixels, level);
            if (!reduced) {
                SetStatus(status, kStatusOutOfMemory, "TIFF: not enough memory for the reduced picture");
                return false;
            }
            // reset hands the full-size block to Destroy.
            pixels.reset(reduced);
        }
    }
    picture.pixels = pixels.release();
    return true;
}

// Runs the decoder's open, size, format and strip checks without setting pixels aside or reading
// them; the pixel-count limit and the warning count are not applied.
bool verifyTiffFile(const std::string& path, StatusTemplate* status)
{
    const std::shared_ptr<FileReader> file = FileReader::open(path, status);
    if (!file)
        return false;
    TiffHandle handle(*file);
    if (!handle) {
        SetStatus(status, kStatusCorruptData, "TIFF: " + handle.errorOr("cannot open " + path));
        return false;
    }
    const TiffLayout layout = readLayout(handle.get());
    const int type = formatOf(layout).Type();
    // CMYK and unsupported formats count as not reading back, since the decoder refuses their
    // pixels.
    if (layout.width == 0 || layout.height == 0 || (type != kPixelTypeRGB && type != kPixelTypeGray)) {
        SetStatus(status, kStatusCorruptData, "TIFF: the picture does not read back");
        return false;
    }
    if (const char* fault = stripDataFault(handle.get(), layout, file->size())) {
        SetStatus(status, kStatusCorruptData, std::string("TIFF: ") + fault);
        return false;
    }
    return true;
}

} // namespace Orvo
