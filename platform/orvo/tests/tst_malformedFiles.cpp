/*
 * Feeds the image loaders damaged JPEG and TIFF files and checks that each load fails with an
 * error status and a message instead of crashing or reserving memory for a size the data cannot
 * back. Each damaged file starts as a small valid picture. The test reads its bytes and passes
 * them through the helpers in the anonymous namespace, each of which returns a patched copy, so
 * one read can seed several cases. Some tests also measure processor time and peak resident size
 * around a single full load, or compare intact files with the pixels libjpeg and libtiff decode
 * themselves. Two tests rely on outside tools or files and skip when these are absent.
 */
#include "Orvo/Framework.h"

#include "support/FilePatching.h"
#include "support/MetadataOptions.h"
#include "support/MetadataTool.h"
#include "support/Released.h"
#include "support/TestFiles.h"
#include "support/TestPictures.h"

#include "ProcessFigures.h"

#include <gtest/gtest.h>

#include <jpeglib.h>
#include <tiffio.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include <sys/resource.h>

using namespace Orvo;
using namespace OrvoTest;

namespace {

using ImageHolder = std::unique_ptr<Image, Released>;
using Bytes = std::vector<unsigned char>;

// Takes the vector by value and keeps the leading fraction of its bytes, rounding down: 1000 bytes
// at 0.25 keep 250, and at 0.995 keep 995.
Bytes truncated(Bytes bytes, double fraction)
{
    bytes.resize(std::size_t(double(bytes.size()) * fraction));
    return bytes;
}

// If patchJpegSize finds no frame header, this records a non-fatal test failure and returns the
// bytes unchanged, so the case still runs and its label shows which one it was.
Bytes withJpegSize(Bytes bytes, std::uint16_t width, std::uint16_t height)
{
    if (!patchJpegSize(bytes, width, height))
        ADD_FAILURE() << "no frame header to patch";
    return bytes;
}

// Returns a copy with one TIFF tag set to the value; calls can be nested to set width and then
// height.
Bytes withTiffTag(Bytes bytes, std::uint16_t tag, std::uint32_t value)
{
    patchTiffTag(bytes, tag, value);
    return bytes;
}

// Flips bits in every third byte, from twenty bytes past the scan start up to the last two bytes.
// The markers before the scan and the final end-of-image marker stay readable, so the decoder
// reaches the scan and then meets garbage.
Bytes withScrambledScan(Bytes bytes)
{
    const std::size_t start = jpegScanStart(bytes);
    for (std::size_t i = start + 20; i < bytes.size() - 2; i += 3)
        bytes[i] = static_cast<unsigned char>(bytes[i] ^ 0x5A);
    return bytes;
}

// Runs every loader on the file and expects each to fail with a message:
// none may crash, leak or allocate without bound (the sanitizer build checks).
void expectRefusedByAllLoaders(const std::string& path, const std::string& label, bool headerMayLoad)
{
    StatusTemplate status;
    ImageHolder full(LoadFullImage(path, kFileFormatUnknown, metadataOptions(), &status));
    EXPECT_FALSE(full) << label;
    EXPECT_TRUE(status.IsError()) << label;
    EXPECT_FALSE(status.GetMessage().empty()) << label;

    // The small loader is asked for a 16-pixel picture, and it too must refuse; only its error
    // flag is checked, not its message.
    StatusTemplate smallStatus;
    ImageHolder small(LoadSmallImage(path, kFileFormatUnknown, 16, metadataOptions(), &smallStatus));
    EXPECT_FALSE(small) << label;
    EXPECT_TRUE(smallStatus.IsError()) << label;

    StatusTemplate infoStatus;
    ImageHolder info(LoadInfoImage(path, kFileFormatUnknown, metadataOptions(), &infoStatus));
    // When the damage lies past the header, the info loader may succeed, since it need not read
    // picture data; in that case it only has to return without crashing.
    if (!headerMayLoad) {
        EXPECT_FALSE(info) << label;
        EXPECT_TRUE(infoStatus.IsError()) << label;
    }
}

// Peak memory of the process so far, in megabytes.
long peakMegabytes()
{
    // ru_maxrss counts kilobytes here, so integer division by 1024 gives whole megabytes: 300000
    // KB gives 292. It is a high-water mark for the whole process, so callers compare a value
    // before and after.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

double cpuSeconds()
{
    // Adds user and system time: 1 s and 250000 µs of user time plus 500000 µs of system time give
    // 1.75 seconds.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// What a full load costs the process, as the process itself counts it: the processor time
// spent and how far the peak resident size rose.
struct LoadCost {
    double cpuSeconds;
    double peakMegabytes;
};

// The peak is restarted first so that VmHWM afterwards reflects only this load. Its rise is
// measured against VmRSS before the load, both in kilobytes, and divided by 1024 to give
// megabytes. The image goes back through the caller's holder, so freeing it is not counted in the
// processor time.
LoadCost costOfFullLoad(const std::string& path, StatusTemplate* status, ImageHolder* image)
{
    restartPeakResidentSize();
    const long residentBefore = processStatusKilobytes("VmRSS:");
    const double cpuBefore = cpuSeconds();
    image->reset(LoadFullImage(path, kFileFormatUnknown, metadataOptions(), status));
    return {cpuSeconds() - cpuBefore, (processStatusKilobytes("VmHWM:") - residentBefore) / 1024.0};
}

// The pixels libtiff itself decodes from a JPEG-in-TIFF file, as RGB.
Bytes libtiffPixels(const std::string& path)
{
    // Asking libtiff for RGB through JPEGCOLORMODE makes it convert the YCbCr samples itself. Each
    // scanline lands at y times width times 3 bytes, so a 96 x 64 picture fills 18432 bytes.
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    Bytes pixels(std::size_t(width) * height * 3);
    for (std::uint32_t y = 0; y < height; ++y)
        TIFFReadScanline(tiff, pixels.data() + std::size_t(y) * width * 3, y, 0);
    TIFFClose(tiff);
    return pixels;
}

// A picture of one colour, arithmetic-coded and progressive: the smallest file a size can take.
void writeFlatArithmeticJpeg(const std::string& path, int width, int height, int components)
{
    // Every sample of every row is 0x5C, so the arithmetic coder has almost nothing to encode and
    // the file stays tiny even for thousands of rows.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    // The colour space must be set before jpeg_set_defaults, which reads it. arith_code and the
    // progression are set after it, because the defaults would overwrite them.
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    info.arith_code = TRUE;
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    const Bytes row(std::size_t(width) * components, 0x5C);
    while (info.next_scanline < info.image_height) {
        // libjpeg takes rows as non-const pointers but only reads them here, so the cast does not
        // let the shared row change.
        JSAMPROW pointer = const_cast<unsigned char*>(row.data());
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

} // namespace

// Small files that state a large picture, or whose compressed data run out: the loader sees it
// before it sets memory aside for the stated size, or at the byte where the data end, never
// after decoding the whole stated picture from nothing. The intact files load as libjpeg and
// libtiff decode them.
TEST(MalformedFiles, CompressedDataThatCannotFillThePictureAreRefusedAtOnce)
{
    TemporaryFolder folder;
    writeTestJpeg(folder.file("progressive.jpg"), 96, 64, 3, 90, JpegCoding::Progressive);
    writeTestJpeg(folder.file("arithmetic.jpg"), 96, 64, 3, 90, JpegCoding::Arithmetic);
    writeTestJpeg(folder.file("arithmetic-progressive.jpg"), 96, 64, 3, 90, JpegCoding::ArithmeticProgressive);
    TiffRecipe jpegRecipe;
    jpegRecipe.width = 96;
    jpegRecipe.height = 64;
    jpegRecipe.compression = COMPRESSION_JPEG;
    jpegRecipe.photometric = PHOTOMETRIC_YCBCR;
    writeTestTiff(folder.file("jpeg.tif"), jpegRecipe);
    // Each intact file must load and match the reference decoder first. A refusal after patching
    // then comes from the damage, not from the loader rejecting that coding.
    for (const char* name : {"progressive.jpg", "arithmetic.jpg", "arithmetic-progressive.jpg", "jpeg.tif"}) {
        StatusTemplate status;
        ImageHolder intact(LoadFullImage(folder.file(name), kFileFormatUnknown, metadataOptions(), &status));
        ASSERT_TRUE(intact) << name << ": " << status.GetMessage();
        // The reference is chosen by suffix: jpeg.tif goes to libtiff, and the three .jpg files go
        // to libjpeg.
        const bool tiff = std::string(name).rfind(".tif") != std::string::npos;
        EXPECT_EQ(packedPixels(*intact->GetPixelData()), tiff ? libtiffPixels(folder.file(name)) : libjpegPixels(folder.file(name)))
            << name;
    }

    const std::uint16_t stripByteCountsTag = 279;
    const Bytes jpegTiff = readBytes(folder.file("jpeg.tif"));
    struct Case {
        const char* name;
        Bytes bytes;
        const char* file;
    };
    // Cases with the same suffix share one path, so each write replaces the file of the case
    // before.
    const Case cases[] = {
        {"progressive JPEG stating 12000 x 12000",
         withJpegSize(readBytes(folder.file("progressive.jpg")), 12000, 12000), "case.jpg"},
        {"arithmetic progressive JPEG stating 12000 x 12000",
         withJpegSize(readBytes(folder.file("arithmetic-progressive.jpg")), 12000, 12000), "case.jpg"},
        {"arithmetic JPEG stating 12000 x 12000",
         withJpegSize(readBytes(folder.file("arithmetic.jpg")), 12000, 12000), "case.jpg"},
        {"arithmetic progressive JPEG cut at half", truncated(readBytes(folder.file("arithmetic-progressive.jpg")), 0.5),
         "case.jpg"},
        {"JPEG-in-TIFF stating 12000 x 12000", withTiffTag(withTiffTag(jpegTiff, 256, 12000), 257, 12000), "case.tif"},
        {"JPEG-in-TIFF whose strips hold 60 bytes each", withTiffTag(jpegTiff, stripByteCountsTag, 60), "case.tif"},
    };
    for (const Case& c : cases) {
        const std::string path = folder.file(c.file);
        writeBytes(path, c.bytes);
        StatusTemplate status;
        ImageHolder image;
        const LoadCost cost = costOfFullLoad(path, &status, &image);
        EXPECT_FALSE(image) << c.name;
        // The code must be kStatusCorruptData, not just any error, so a refusal for being too
        // large would fail here.
        EXPECT_EQ(status.GetCode(), kStatusCorruptData) << c.name << ": " << status.GetMessage();
        // A 12000 x 12000 RGB picture needs 12000 × 12000 × 3 = 432000000 bytes, about 412 MB.
        // Staying under 50 MB and half a second shows the loader refused before setting that aside
        // or decoding it.
        EXPECT_LT(cost.cpuSeconds, 0.5) << c.name;
        EXPECT_LT(cost.peakMegabytes, 50.0) << c.name;
    }
}

// Arithmetic coding has no least size per block, so the size a small arithmetic-coded file
// states is only doubted beyond what any file may state: pictures of one colour up to that
// size, however small their files, and a photograph-like picture past it still open, as
// libjpeg decodes them.
TEST(MalformedFiles, LargeArithmeticPicturesWithTheirDataStillOpen)
{
    TemporaryFolder folder;
    struct Case {
        const char* name;
        int width;
        int height;
        int components;
        bool flat;
    };
    // One-colour grey at 4000 x 4000 is 16 megapixels from a few kilobytes. The patterned case is
    // compressed less, so its file is larger.
    const Case cases[] = {
        {"grey, one colour, 4000 x 4000", 4000, 4000, 1, true},
        {"colour, one colour, 2800 x 2800", 2800, 2800, 3, true},
        {"colour pattern, 2600 x 2600", 2600, 2600, 3, false},
    };
    for (const Case& c : cases) {
        const std::string path = folder.file("large.jpg");
        if (c.flat)
            writeFlatArithmeticJpeg(path, c.width, c.height, c.components);
        else
            writeTestJpeg(path, c.width, c.height, c.components, 90, JpegCoding::ArithmeticProgressive);
        StatusTemplate status;
        // Loads with an empty Dictionary instead of metadataOptions, so only pixel decoding is
        // exercised.
        ImageHolder image(LoadFullImage(path, kFileFormatUnknown, Dictionary(), &status));
        // The file size goes into the message so a refusal shows how small the file was that
        // stated this size.
        ASSERT_TRUE(image) << c.name << " (" << std::filesystem::file_size(path) << " bytes): " << status.GetMessage();
        ASSERT_EQ(image->Width(), unsigned(c.width)) << c.name;
        EXPECT_TRUE(packedPixels(*image->GetPixelData()) == libjpegPixels(path)) << c.name;
    }
}

// A JPEG over the pixel cap is too large, as a TIFF is (NoCapAllowsAPictureThatIsTooLarge).
TEST(MalformedFiles, AJpegOverTheCapIsTooLarge)
{
    TemporaryFolder folder;
    writeTestJpeg(folder.file("small.jpg"), 96, 64, 3, 90, false);
    // 65000 x 65000 is 4225000000 pixels. The stated size alone must give kStatusImageTooLarge,
    // separating it from the corrupt-data refusals above.
    writeBytes(folder.file("big.jpg"), withJpegSize(readBytes(folder.file("small.jpg")), 65000, 65000));
    StatusTemplate status;
    EXPECT_EQ(LoadFullImage(folder.file("big.jpg"), kFileFormatUnknown, Dictionary(), &status), nullptr);
    EXPECT_EQ(status.GetCode(), kStatusImageTooLarge) << status.GetMessage();
}

TEST(MalformedFiles, BrokenJpegFilesAreRefused)
{
    TemporaryFolder folder;
    writeTestJpeg(folder.file("good.jpg"), 96, 64, 3, 90, false);
    writeTestJpeg(folder.file("progressive.jpg"), 96, 64, 3, 90, true);
    const Bytes good = readBytes(folder.file("good.jpg"));
    const Bytes progressive = readBytes(folder.file("progressive.jpg"));
    struct Case {
        const char* name;
        Bytes bytes;
        bool headerMayLoad; // the damage lies beyond the header
    };
    // Cases marked false break the header itself (too short, or a zero width), so even the info
    // loader must refuse them. Cases marked true keep a readable header.
    const Case cases[] = {
        {"start-of-image marker only", Bytes{0xFF, 0xD8, 0xFF}, false},
        {"header cut off", truncated(good, 0.05), false},
        {"baseline cut at a quarter", truncated(good, 0.25), true},
        {"baseline cut at nine tenths", truncated(good, 0.9), true},
        {"progressive cut at half", truncated(progressive, 0.5), true},
        {"progressive cut at nine tenths", truncated(progressive, 0.9), true},
        {"zero width", withJpegSize(good, 0, 64), false},
        {"dimensions beyond the pixel cap", withJpegSize(good, 65000, 65000), true},
        {"dimensions the data cannot fill", withJpegSize(good, 15000, 15000), true},
        {"progressive dimensions the data cannot fill", withJpegSize(progressive, 3000, 3000), true},
        {"scrambled picture data", withScrambledScan(good), true},
        {"scrambled progressive data", withScrambledScan(progressive), true},
    };
    // Every case overwrites the same file before the three loaders run on it.
    for (const Case& c : cases) {
        const std::string path = folder.file("broken.jpg");
        writeBytes(path, c.bytes);
        expectRefusedByAllLoaders(path, c.name, c.headerMayLoad);
    }
}

TEST(MalformedFiles, BrokenTiffFilesAreRefused)
{
    TemporaryFolder folder;
    TiffRecipe lzw;
    lzw.width = 96;
    lzw.height = 64;
    lzw.compression = COMPRESSION_LZW;
    writeTestTiff(folder.file("lzw.tif"), lzw);
    // The tiled and JPEG recipes are copies of the LZW one that differ in a single field, so each
    // broken case damages one kind of layout.
    TiffRecipe tiled = lzw;
    tiled.tiled = true;
    writeTestTiff(folder.file("tiled.tif"), tiled);
    TiffRecipe jpeg = lzw;
    jpeg.compression = COMPRESSION_JPEG;
    writeTestTiff(folder.file("jpeg.tif"), jpeg);
    const Bytes strips = readBytes(folder.file("lzw.tif"));
    const Bytes tiles = readBytes(folder.file("tiled.tif"));
    Bytes jpegTiff = readBytes(folder.file("jpeg.tif"));
    // The picture data come first, the directory last: scramble the middle.
    for (std::size_t i = jpegTiff.size() * 4 / 10; i < jpegTiff.size() * 7 / 10; i += 7)
        jpegTiff[i] = static_cast<unsigned char>(jpegTiff[i] ^ 0xA5);

    // The directory comes last: cutting the end takes it away.
    const std::uint32_t stripOffsetTag = 273;
    // These offsets, like the 0x7FFFFFF0 below, point far past the end of files of a few
    // kilobytes.
    const std::uint32_t tileOffsetTag = 324;
    struct Case {
        const char* name;
        Bytes bytes;
        bool headerMayLoad;
    };
    // Only the cases marked true keep a directory whose tags describe a picture, so the info
    // loader may accept them; the rest must fail at the header.
    const Case cases[] = {
        {"byte-order mark only", Bytes{'I', 'I', '*', 0}, false},
        {"directory beyond the end", Bytes{'I', 'I', '*', 0, 0xFF, 0xFF, 0, 0}, false},
        {"directory cut off", truncated(strips, 0.995), false},
        {"directory count beyond the data", Bytes{'I', 'I', '*', 0, 8, 0, 0, 0, 0xFF, 0xFF, 0, 1}, false},
        {"strips beyond the end", withTiffTag(strips, stripOffsetTag, 0x7FFFFFF0), true},
        {"tiles beyond the end", withTiffTag(tiles, tileOffsetTag, 0x7FFFFFF0), true},
        {"zero width", withTiffTag(strips, 256, 0), false},
        {"dimensions beyond the pixel cap", withTiffTag(withTiffTag(strips, 256, 100000), 257, 100000), true},
        {"sample size zero", withTiffTag(strips, 258, 0), false},
        {"scrambled JPEG-in-TIFF data", jpegTiff, true},
    };
    for (const Case& c : cases) {
        const std::string path = folder.file("broken.tif");
        writeBytes(path, c.bytes);
        expectRefusedByAllLoaders(path, c.name, c.headerMayLoad);
    }
}

TEST(MalformedFiles, NoCapAllowsAPictureThatIsTooLarge)
{
    TemporaryFolder folder;
    // The recipe's default size is used only to get a valid file; the width and height tags are
    // then replaced.
    TiffRecipe recipe;
    writeTestTiff(folder.file("big.tif"), recipe);
    // 20000 x 20000 is 400 megapixels: refused before any pixel memory is taken.
    const Bytes big = withTiffTag(withTiffTag(readBytes(folder.file("big.tif")), 256, 20000), 257, 20000);
    writeBytes(folder.file("big.tif"), big);
    StatusTemplate status;
    // The full load is refused for size, yet the info load below, given a null status, still reads
    // the header. That shows the cap applies to pixel memory only.
    EXPECT_EQ(LoadFullImage(folder.file("big.tif"), kFileFormatUnknown, Dictionary(), &status), nullptr);
    EXPECT_EQ(status.GetCode(), kStatusImageTooLarge);
    ImageHolder info(LoadInfoImage(folder.file("big.tif"), kFileFormatUnknown, Dictionary(), nullptr));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Width(), 20000u);
}

TEST(MalformedFiles, TilesLargerThanThePictureTakeNoMemory)
{
    TemporaryFolder folder;
    TiffRecipe recipe;
    recipe.width = 96;
    recipe.height = 64;
    recipe.tiled = true;
    writeTestTiff(folder.file("tiled.tif"), recipe);
    // A 96 x 64 picture whose tiles claim to be 32768 x 32768 pixels (3 GB each).
    const Bytes huge = withTiffTag(withTiffTag(readBytes(folder.file("tiled.tif")), 322, 0x8000), 323, 0x8000);
    writeBytes(folder.file("huge-tiles.tif"), huge);
    // Because the peak is a process-wide high-water mark, this difference counts only growth above
    // any earlier peak. 256 MB is far below the roughly 3 GB a single claimed tile would take.
    const long before = peakMegabytes();
    expectRefusedByAllLoaders(folder.file("huge-tiles.tif"), "tiles of 32768 x 32768 pixels", true);
    EXPECT_LT(peakMegabytes() - before, 256) << "the loader allocated the claimed tile size";
}

TEST(MalformedFiles, BrokenMetadataLosesNoPixels)
{
    TemporaryFolder folder;
    writeTestJpeg(folder.file("source.jpg"), 64, 48, 3, 95, false);
    const Bytes source = readBytes(folder.file("source.jpg"));

    // Each broken copy gets one extra segment inserted into the same valid source file, so the
    // pixel data stay intact.
    Bytes badExif = source;
    insertJpegSegment(badExif, 1, Bytes{'E', 'x', 'i', 'f', 0, 0, 'I', 'I', '*', 0, 0xF0, 0xFF, 0xFF, 0x7F, 1, 2});
    Bytes badXmp = source;
    // The payload is this identifier string, a zero byte, and then XML that is never closed.
    const std::string brokenPacket = "http://ns.adobe.com/xap/1.0/";
    Bytes xmpPayload(brokenPacket.begin(), brokenPacket.end());
    xmpPayload.push_back(0);
    const std::string garbage = "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF><unclosed";
    xmpPayload.insert(xmpPayload.end(), garbage.begin(), garbage.end());
    insertJpegSegment(badXmp, 1, xmpPayload);
    Bytes badIcc = source;
    const std::string iccHeader = "ICC_PROFILE";
    Bytes iccPayload(iccHeader.begin(), iccHeader.end());
    iccPayload.insert(iccPayload.end(), {0, 1, 1, 0xDE, 0xAD, 0xBE, 0xEF});
    insertJpegSegment(badIcc, 2, iccPayload);

    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {{"EXIF directory beyond the segment", badExif},
                          {"XMP packet that is not XML", badXmp},
                          {"ICC profile of four bytes", badIcc}};
    for (const Case& c : cases) {
        const std::string path = folder.file("metadata.jpg");
        writeBytes(path, c.bytes);
        StatusTemplate status;
        ImageHolder image(LoadFullImage(path, kFileFormatUnknown, metadataOptions(), &status));
        ASSERT_TRUE(image) << c.name << ": " << status.GetMessage();
        // The pixels must still match the test pattern within an error of 40 even though the
        // metadata did not parse.
        EXPECT_LE(largestPatternError(*image->GetPixelData(), 8), 40u) << c.name;
        // The format comes from the suffix. Saving to both JPEG and TIFF, then reloading, shows
        // that the broken metadata the image carries stops neither the writer nor a later load.
        for (const char* name : {"saved.jpg", "saved.tif"}) {
            const std::string saved = folder.file(name);
            const FileFormat format = GetFileFormatFromPath(saved);
            ASSERT_TRUE(image->Save(saved, format, Dictionary(), &status)) << c.name << ": " << status.GetMessage();
            ImageHolder reloaded(LoadFullImage(saved, kFileFormatUnknown, metadataOptions(), &status));
            ASSERT_TRUE(reloaded) << c.name << " " << name;
            EXPECT_EQ(reloaded->Width(), 64u);
        }
    }
}

TEST(MalformedFiles, TiffWithABrokenExifDirectoryStillOpens)
{
    if (!hasMetadataTool())
        GTEST_SKIP() << "exiftool (libimage-exiftool-perl) is not installed";
    TemporaryFolder folder;
    const std::string path = folder.file("exif.tif");
    writeTestTiff(path, TiffRecipe());
    // Two tags are written so that the file gains an EXIF directory, which the next line then
    // points past the end of the file.
    ASSERT_TRUE(writeTags(path, {"-Make=Canon", "-FocalLength=24"}));
    writeBytes(path, withTiffTag(readBytes(path), 34665, 0x7FFFFFF0)); // the EXIF directory's offset
    StatusTemplate status;
    ImageHolder image(LoadFullImage(path, kFileFormatUnknown, metadataOptions(), &status));
    ASSERT_TRUE(image) << status.GetMessage();
    // An error of exactly 0 is required: the TIFF pixels are stored without loss, so a broken EXIF
    // directory must not change a single value.
    EXPECT_EQ(largestPatternError(*image->GetPixelData(), 8), 0u);
    EXPECT_TRUE(image->Save(folder.file("saved.tif"), kFileFormatTIFF, Dictionary(), &status)) << status.GetMessage();
}

// The broken and fuzzed pictures that the image-loader tests of the system
// install, when they are present.
TEST(MalformedFiles, InstalledBrokenPictureCorpus)
{
    namespace fs = std::filesystem;
    const fs::path corpus = "/usr/libexec/installed-tests/gdk-pixbuf";
    if (!fs::is_directory(corpus))
        GTEST_SKIP() << "gdk-pixbuf-tests is not installed";
    // Extensions are lower-cased first so that .JPG and .TIFF files are tried too.
    auto isJpegOrTiff = [](const fs::path& path) {
        std::string extension = path.extension().string();
        for (char& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return extension == ".jpg" || extension == ".jpeg" || extension == ".tif" || extension == ".tiff";
    };
    int refused = 0;
    int tried = 0;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
        if (!entry.is_regular_file() || !isJpegOrTiff(entry.path()))
            continue;
        const std::string path = entry.path().string();
        const std::string folderName = entry.path().parent_path().filename().string();
        // Files in a folder named "fail", and premature-end.jpg, must be refused. Any other file
        // may load or be refused, but a refusal needs a message and a load needs pixel data.
        const bool knownBroken = folderName == "fail" || entry.path().filename() == "premature-end.jpg";
        ++tried;
        StatusTemplate status;
        ImageHolder image(LoadFullImage(path, kFileFormatUnknown, metadataOptions(), &status));
        // The small and info loads are given no status and their results are not checked; they
        // only have to return without crashing.
        ImageHolder small(LoadSmallImage(path, kFileFormatUnknown, 64, metadataOptions(), nullptr));
        ImageHolder info(LoadInfoImage(path, kFileFormatUnknown, metadataOptions(), nullptr));
        if (knownBroken) {
            EXPECT_FALSE(image) << path;
            EXPECT_TRUE(status.IsError()) << path;
            EXPECT_FALSE(status.GetMessage().empty()) << path;
        }
        if (!image) {
            ++refused;
            EXPECT_FALSE(status.GetMessage().empty()) << path;
        } else {
            EXPECT_NE(image->GetPixelData(), nullptr) << path;
        }
    }
    // At least one file must be tried, so a corpus with no JPEG or TIFF files cannot pass
    // unnoticed.
    EXPECT_GT(tried, 0);
    // The count of refused files goes into the test report as a property instead of being
    // asserted, since the corpus contents vary.
    RecordProperty("refused", refused);
}
