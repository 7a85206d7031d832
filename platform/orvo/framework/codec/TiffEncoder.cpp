/*
 * Writes greyscale or RGB rows as a TIFF file through a TiffHandle opened for writing. After
 * checking the shape it sets the tags, with strips of about 256 KiB, then takes each row as the
 * source makes it available, copies it, releases it and writes it as one scanline. Closing flushes
 * the file and reports any library error.
 */
#include "codec/TiffEncoder.h"

#include "codec/TiffHandle.h"

#include <cstring>
#include <vector>

namespace Orvo {

namespace {

// Target bytes per strip; rows per strip are derived from it.
constexpr std::size_t kStripBytes = 256 * 1024;

} // namespace

bool encodeTiff(PixelRows& pixels, bool compress, const PrintResolution& resolution, const std::string& path,
                StatusTemplate* status)
{
    const int channels = pixels.ChannelCount();
    if (pixels.Width() <= 0 || pixels.Height() <= 0 || (channels != 1 && channels != 3)) {
        SetStatus(status, kStatusInvalidArgument, "TIFF: only greyscale and RGB pixels can be saved");
        return false;
    }
    TiffHandle handle(path, "w");
    TIFF* tiff = handle.get();
    if (!tiff) {
        SetStatus(status, kStatusWriteError, "TIFF: " + handle.errorOr("cannot write " + path));
        return false;
    }
    const std::size_t rowBytes = std::size_t(pixels.Width()) * std::size_t(channels * pixels.BytesPerSample());
    // A 4000-pixel 8-bit RGB row is 12000 bytes, giving 262144 / 12000 = 21 rows a strip; a row
    // wider than the target still gets 1.
    const std::uint32_t rowsPerStrip = static_cast<std::uint32_t>(std::max<std::size_t>(1, kStripBytes / rowBytes));
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(pixels.Width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(pixels.Height()));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, static_cast<std::uint16_t>(pixels.BytesPerSample() * 8));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, static_cast<std::uint16_t>(channels));
    TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, channels == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    // The usual screen resolution unless the picture states its own.
    const bool stated = resolution.stated();
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, stated ? resolution.x : 72.0);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, stated ? resolution.y : 72.0);
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, stated ? resolution.unit : std::uint16_t(RESUNIT_INCH));
    if (compress) {
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    } else {
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    }
    // The library may encode a row in place, so every row goes through a copy.
    std::vector<unsigned char> row(rowBytes);
    for (int y = 0; y < pixels.Height(); ++y) {
        // Row y is copied only once the first y + 1 rows are available; a false wait ends the
        // writing.
        if (!pixels.WaitForRows(y + 1, status))
            return false;
        std::memcpy(row.data(), pixels.Row(y), rowBytes);
        // The copy is taken, so the source may drop the rows up to y.
        pixels.ReleaseRows(y + 1);
        if (TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0) < 0) {
            SetStatus(status, kStatusWriteError, "TIFF: " + handle.errorOr("the pixels could not be written"));
            return false;
        }
    }
    // Closing flushes the strips; a failed flush or any earlier library error fails the save.
    if (!handle.close()) {
        SetStatus(status, kStatusWriteError, "TIFF: " + handle.errorOr("the file could not be completed"));
        return false;
    }
    return true;
}

} // namespace Orvo
