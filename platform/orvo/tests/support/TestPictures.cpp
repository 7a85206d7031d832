/*
 * Makes and checks test pictures built from one fixed pattern. patternSample gives each sample's
 * value, makePatternPixels fills framework pixel blocks with it, writeTestTiff and writeTestJpeg
 * write it through libtiff and libjpeg, and largestPatternError measures how far decoded pixels
 * strayed from it. decodeWithLibjpeg and packedPixels turn a reference decode and the framework's
 * pixels into plain bytes for comparison. JPEG files always hold the 8-bit pattern; TIFF files
 * hold it at the recipe's bit depth.
 */
#include "support/TestPictures.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>
#include <tiffio.h>

namespace OrvoTest {

unsigned int patternSample(int x, int y, int channel, int bits)
{
    // The gradient spans 0..199 and the checker adds 40 on alternate 4 x 4 blocks, so 8-bit
    // samples stay within 0..239. At x 5, y 2, channel 1: gradient (25 + 6 + 70) % 200 = 101,
    // checker 40, value 141.
    const unsigned int gradient = static_cast<unsigned int>((x * 5 + y * 3 + channel * 70) % 200);
    const unsigned int checker = ((x / 4 + y / 4) % 2) * 40;
    const unsigned int value8 = gradient + checker; // 0 .. 239
    // 16-bit samples scale the 8-bit value by 257 and add a term that varies with position: the
    // example above gives 141 * 257 + 8 = 36245. The largest possible is 239 * 257 + 199 = 61622,
    // within 16 bits.
    return bits == 8 ? value8 : value8 * 257 + static_cast<unsigned int>((x + y + channel) % 200);
}

Orvo::PixelData* makePatternPixels(int width, int height, int channels, int bits)
{
    // Any bits other than 8 give 16-bit samples, and any channel count other than 1 is laid out as
    // interleaved RGB; a sample sits at x * channels + c within its row.
    Orvo::PixelData* pixels =
        Orvo::PixelData::Create(bits == 8 ? Orvo::kSampleTypeUInt8 : Orvo::kSampleTypeUInt16,
                                channels == 1 ? Orvo::kSampleLayoutGray : Orvo::kSampleLayoutRGBInterleaved, width,
                                height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                const unsigned int value = patternSample(x, y, c, bits);
                const std::size_t index = std::size_t(x) * std::size_t(channels) + std::size_t(c);
                if (bits == 8)
                    pixels->Row(y)[index] = static_cast<unsigned char>(value);
                else
                    reinterpret_cast<std::uint16_t*>(pixels->Row(y))[index] = static_cast<std::uint16_t>(value);
            }
        }
    }
    return pixels;
}

unsigned int largestPatternError(const Orvo::PixelData& pixels, int bits)
{
    unsigned int largest = 0;
    const int channels = pixels.ChannelCount();
    for (int y = 0; y < pixels.Height(); ++y) {
        for (int x = 0; x < pixels.Width(); ++x) {
            for (int c = 0; c < channels; ++c) {
                const std::size_t index = std::size_t(x) * std::size_t(channels) + std::size_t(c);
                // Samples are read at the block's own sample size but compared with the pattern at
                // `bits`, which the caller chooses; the result is the largest absolute difference,
                // 0 for an exact match.
                const unsigned int value = pixels.BytesPerSample() == 1
                                               ? pixels.Row(y)[index]
                                               : reinterpret_cast<const std::uint16_t*>(pixels.Row(y))[index];
                const unsigned int expected = patternSample(x, y, c, bits);
                const unsigned int error = value > expected ? value - expected : expected - value;
                largest = error > largest ? error : largest;
            }
        }
    }
    return largest;
}

namespace {

// Other sample sizes are written as zeros: their content never matters.
void storeSample(std::vector<unsigned char>& buffer, std::size_t index, int bits, unsigned int value)
{
    // `index` counts samples, not bytes, so at 16 bits it selects the index-th uint16 of the
    // buffer.
    if (bits == 8)
        buffer[index] = static_cast<unsigned char>(value);
    else if (bits == 16)
        reinterpret_cast<std::uint16_t*>(buffer.data())[index] = static_cast<std::uint16_t>(value);
}

unsigned int fileSample(const TiffRecipe& recipe, int x, int y, int sample)
{
    const unsigned int value = patternSample(x, y, sample, recipe.bits);
    // Min-is-white files store the pattern inverted (255 - v or 65535 - v), so a reader that turns
    // them back to black-is-zero gets the pattern.
    if (recipe.photometric == PHOTOMETRIC_MINISWHITE)
        return (recipe.bits == 8 ? 255u : 65535u) - value;
    return value;
}

} // namespace

void writeTestTiff(const std::string& path, const TiffRecipe& recipe)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff)
        throw std::runtime_error("cannot write " + path);
    const int samples = recipe.samplesPerPixel;
    // All fields are set before TIFFTileSize or TIFFScanlineSize below, which size their buffers
    // from them.
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, recipe.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, recipe.height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, recipe.bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, recipe.sampleFormat);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, recipe.photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, recipe.planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, recipe.compression);
    if (recipe.extraSamples > 0) {
        // Each extra sample is declared unassociated alpha.
        std::vector<std::uint16_t> kinds(std::size_t(recipe.extraSamples), EXTRASAMPLE_UNASSALPHA);
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, recipe.extraSamples, kinds.data());
    }
    if (recipe.compression == COMPRESSION_JPEG) {
        TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, 95);
        // With YCbCr and JPEG compression, JPEGCOLORMODE_RGB has libtiff take RGB rows and convert
        // them itself.
        if (recipe.photometric == PHOTOMETRIC_YCBCR)
            TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    }
    if (!recipe.photoshopResources.empty())
        TIFFSetField(tiff, TIFFTAG_PHOTOSHOP, std::uint32_t(recipe.photoshopResources.size()),
                     recipe.photoshopResources.data());
    if (recipe.layerBytes > 0) {
        std::vector<unsigned char> layers(recipe.layerBytes);
        const std::string signature = "Adobe Photoshop Document Data Block";
        // The first bytes are the signature followed by its terminating zero (c_str()[size] is
        // '\0'), then filler bytes i * 131 % 251.
        for (std::size_t i = 0; i < layers.size(); ++i)
            layers[i] = i <= signature.size() ? static_cast<unsigned char>(signature.c_str()[i])
                                              : static_cast<unsigned char>(i * 131 % 251);
        TIFFSetField(tiff, TIFFTAG_IMAGESOURCEDATA, std::uint32_t(layers.size()), layers.data());
    }
    // Planar files write one plane per sample, each with one sample per pixel; contiguous files
    // write a single plane of interleaved samples. Planar RGB gives 3 planes of 1 sample each.
    const int planes = recipe.planar ? samples : 1;
    const int perPixel = recipe.planar ? 1 : samples;
    if (recipe.tiled) {
        const int tileSide = 16;
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, tileSide);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, tileSide);
        std::vector<unsigned char> tile(std::size_t(TIFFTileSize(tiff)));
        for (int plane = 0; plane < planes; ++plane) {
            for (int ty = 0; ty < recipe.height; ty += tileSide) {
                for (int tx = 0; tx < recipe.width; tx += tileSide) {
                    // Each tile is zeroed first, so the part of an edge tile that lies past the
                    // picture holds zeros.
                    std::fill(tile.begin(), tile.end(), 0);
                    for (int y = 0; y < tileSide && ty + y < recipe.height; ++y)
                        for (int x = 0; x < tileSide && tx + x < recipe.width; ++x)
                            for (int s = 0; s < perPixel; ++s)
                                storeSample(tile, std::size_t((y * tileSide + x) * perPixel + s), recipe.bits,
                                            fileSample(recipe, tx + x, ty + y, recipe.planar ? plane : s));
                    // TIFFComputeTile maps the tile's top-left pixel and its plane to the tile's
                    // number.
                    TIFFWriteEncodedTile(tiff, TIFFComputeTile(tiff, tx, ty, 0, std::uint16_t(plane)), tile.data(),
                                         tmsize_t(tile.size()));
                }
            }
        }
    } else {
        // Strips hold 16 rows; rows are written in order, all of one plane before the next.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16);
        std::vector<unsigned char> row(std::size_t(TIFFScanlineSize(tiff)));
        for (int plane = 0; plane < planes; ++plane) {
            for (int y = 0; y < recipe.height; ++y) {
                for (int x = 0; x < recipe.width; ++x)
                    for (int s = 0; s < perPixel; ++s)
                        storeSample(row, std::size_t(x * perPixel + s), recipe.bits,
                                    fileSample(recipe, x, y, recipe.planar ? plane : s));
                TIFFWriteScanline(tiff, row.data(), std::uint32_t(y), std::uint16_t(plane));
            }
        }
    }
    TIFFClose(tiff);
}

void writeTestJpeg(const std::string& path, int width, int height, int components, int quality, bool progressive)
{
    // true maps to progressive Huffman coding and false to baseline.
    writeTestJpeg(path, width, height, components, quality, progressive ? JpegCoding::Progressive : JpegCoding::Baseline);
}

void writeTestJpeg(const std::string& path, int width, int height, int components, int quality, JpegCoding coding)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + path);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    // Any count other than 1 or 3 is taken as CMYK; in_color_space has to be set before
    // jpeg_set_defaults, which chooses its defaults by it.
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // Sampling factors of 1 on every component replace the subsampling the defaults set, so colour
    // is kept at full resolution.
    for (int c = 0; c < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    // Both arithmetic kinds set arithmetic coding, and both progressive kinds add
    // jpeg_simple_progression's scans.
    info.arith_code = coding == JpegCoding::Arithmetic || coding == JpegCoding::ArithmeticProgressive;
    if (coding == JpegCoding::Progressive || coding == JpegCoding::ArithmeticProgressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(std::size_t(width * components));
    while (info.next_scanline < info.image_height) {
        const int y = int(info.next_scanline);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c)
                row[std::size_t(x * components + c)] = static_cast<unsigned char>(patternSample(x, y, c, 8));
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

void decodeWithLibjpeg(const std::string& path, std::vector<unsigned char>& pixels)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        throw std::runtime_error("cannot read " + path);
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // One-component files decode as gray, and every other file is asked for RGB; each pixel then
    // takes output_components bytes.
    info.out_color_space = info.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&info);
    const std::size_t rowBytes = std::size_t(info.output_width) * std::size_t(info.output_components);
    pixels.resize(rowBytes * info.output_height);
    // Several rows a call, as a decoder of whole pictures asks for them.
    JSAMPROW rows[16];
    while (info.output_scanline < info.output_height) {
        const JDIMENSION first = info.output_scanline;
        // The last batch is shorter when the height is not a multiple of 16; if
        // jpeg_read_scanlines returns fewer rows, the next pass starts again from output_scanline.
        const JDIMENSION count = std::min<JDIMENSION>(16, info.output_height - first);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = pixels.data() + (first + i) * rowBytes;
        jpeg_read_scanlines(&info, rows, count);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
}

std::vector<unsigned char> libjpegPixels(const std::string& path)
{
    std::vector<unsigned char> pixels;
    decodeWithLibjpeg(path, pixels);
    return pixels;
}

std::vector<unsigned char> packedPixels(const Orvo::PixelData& block)
{
    // Rows are copied end to end, each Width * BytesPerPixel bytes, so any space the block keeps
    // past that in a row is left out.
    const std::size_t rowBytes = std::size_t(block.Width()) * block.BytesPerPixel();
    std::vector<unsigned char> pixels(rowBytes * std::size_t(block.Height()));
    for (int y = 0; y < block.Height(); ++y)
        std::memcpy(pixels.data() + rowBytes * std::size_t(y), block.Row(y), rowBytes);
    return pixels;
}

} // namespace OrvoTest
