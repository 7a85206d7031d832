/*
 * Checks the loaders end to end. Each test writes a small picture into a TemporaryFolder with
 * writeTestTiff, writeTestJpeg or writeBytes, then loads it through LoadFullImage, LoadInfoImage
 * or LoadSmallImage, and compares its size, pixel format and samples with the generated pattern
 * through largestPatternError. Detection of the format by content and by extension, refused kinds,
 * cancellation and the choice of a preview level are covered as well. The memory tests call
 * restartPeakResidentSize, read VmRSS, load once and then read VmHWM, so the peak they report
 * belongs to that single load. Every image lives in an ImageHolder, and every failure is read from
 * a StatusTemplate.
 */
#include "Orvo/Framework.h"

#include "support/HandMadeMetadata.h"
#include "support/MetadataOptions.h"
#include "support/MetadataTool.h"
#include "support/Released.h"
#include "support/TestFiles.h"
#include "support/TestPictures.h"

#include "ProcessFigures.h"

#include <gtest/gtest.h>

#include <tiffio.h>

#include <filesystem>
#include <memory>

using namespace Orvo;
using namespace OrvoTest;

namespace {

using ImageHolder = std::unique_ptr<Image, Released>;

// One row of the layout test: the label printed with each failure, the recipe writeTestTiff
// follows, and the largest error per sample that largestPatternError may report for it.
struct TiffCase {
    const char* name;
    TiffRecipe recipe;
    unsigned int tolerance; // 0: lossless
};

// Sets only the fields that tell the layouts apart. Width, height, extraSamples, sampleFormat and
// the other TiffRecipe fields keep their defaults, and the tests below expect those defaults to
// give a 48 by 40 picture.
TiffRecipe tiffRecipe(int bits, int samples, std::uint16_t photometric, std::uint16_t compression, bool tiled = false,
              bool planar = false)
{
    TiffRecipe recipe;
    recipe.bits = bits;
    recipe.samplesPerPixel = samples;
    recipe.photometric = photometric;
    recipe.compression = compression;
    recipe.tiled = tiled;
    recipe.planar = planar;
    return recipe;
}

// Whether a TIFF file keeps layers beside its picture (image source data).
bool hasLayers(const std::string& path)
{
    // A file libtiff cannot open gives a null handle; the && chain then stops before TIFFGetField,
    // so the answer is false and nothing is closed.
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    std::uint32_t count = 0;
    void* layers = nullptr;
    // The tag must be present and hold at least one value: a present but empty tag still counts as
    // no layers.
    const bool has = tiff && TIFFGetField(tiff, TIFFTAG_IMAGESOURCEDATA, &count, &layers) && count > 0;
    if (tiff)
        TIFFClose(tiff);
    return has;
}

} // namespace

// Twelve cases, each written to the same file name and loaded with kFileFormatUnknown, so every
// one also passes through detection by content. Only the JPEG-compressed case may stray from the
// pattern, by up to 40 per sample; every other case must give the written samples back exactly.
TEST(ImageLoading, TiffLayoutsAndCompressionsGiveThePixelsBack)
{
    const TiffCase cases[] = {
        {"8-bit RGB strips", tiffRecipe(8, 3, PHOTOMETRIC_RGB, COMPRESSION_NONE), 0},
        {"16-bit RGB strips", tiffRecipe(16, 3, PHOTOMETRIC_RGB, COMPRESSION_NONE), 0},
        {"8-bit RGB LZW", tiffRecipe(8, 3, PHOTOMETRIC_RGB, COMPRESSION_LZW), 0},
        {"16-bit RGB Deflate", tiffRecipe(16, 3, PHOTOMETRIC_RGB, COMPRESSION_ADOBE_DEFLATE), 0},
        {"8-bit RGB PackBits", tiffRecipe(8, 3, PHOTOMETRIC_RGB, COMPRESSION_PACKBITS), 0},
        {"8-bit RGB tiles", tiffRecipe(8, 3, PHOTOMETRIC_RGB, COMPRESSION_LZW, true), 0},
        {"16-bit RGB planar strips", tiffRecipe(16, 3, PHOTOMETRIC_RGB, COMPRESSION_NONE, false, true), 0},
        {"8-bit RGB planar tiles", tiffRecipe(8, 3, PHOTOMETRIC_RGB, COMPRESSION_ADOBE_DEFLATE, true, true), 0},
        {"8-bit grey", tiffRecipe(8, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE), 0},
        {"16-bit grey tiles", tiffRecipe(16, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW, true), 0},
        {"8-bit white-is-zero grey", tiffRecipe(8, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_PACKBITS), 0},
        {"JPEG-in-TIFF RGB", tiffRecipe(8, 3, PHOTOMETRIC_RGB, COMPRESSION_JPEG), 40},
    };
    TemporaryFolder folder;
    for (const TiffCase& c : cases) {
        const std::string path = folder.file("case.tif");
        writeTestTiff(path, c.recipe);
        StatusTemplate status;
        ImageHolder image(LoadFullImage(path, kFileFormatUnknown, Dictionary(), &status));
        // ASSERT ends the whole test at the first case that fails, since the lines after it
        // dereference image.
        ASSERT_TRUE(image) << c.name << ": " << status.GetMessage();
        EXPECT_FALSE(status.IsError()) << c.name;
        EXPECT_EQ(image->Width(), 48u) << c.name;
        EXPECT_EQ(image->Height(), 40u) << c.name;
        // Each case has one or three samples per pixel, so the expected type is grey for one and
        // RGB for three; no case in this table has alpha.
        const int channels = c.recipe.samplesPerPixel;
        EXPECT_EQ(image->Format().GetBufferChannelCount(), channels) << c.name;
        EXPECT_EQ(image->Format().Type(), channels == 1 ? kPixelTypeGray : kPixelTypeRGB) << c.name;
        // The sample size must equal the file's bits, so 16-bit files stay 16-bit rather than
        // being narrowed.
        EXPECT_EQ(image->Format().GetSampleSize(), c.recipe.bits) << c.name;
        const PixelData* pixels = image->GetPixelData();
        ASSERT_NE(pixels, nullptr) << c.name;
        EXPECT_EQ(pixels->ChannelCount(), channels) << c.name;
        EXPECT_LE(largestPatternError(*pixels, c.recipe.bits), c.tolerance) << c.name;
    }
}

// A YCbCr JPEG-in-TIFF is checked against libtiff's own RGBA conversion of the same file rather
// than against the pattern, so it is the loader's colour conversion that is measured. At most 6 of
// 255 may differ per sample, in the strip layout and in the tile layout.
TEST(ImageLoading, SubsampledJpegInTiffMatchesTheTiffLibrarysOwnConversion)
{
    TemporaryFolder folder;
    for (bool tiled : {false, true}) {
        // The file is rewritten under the same name for each layout.
        const std::string path = folder.file("ycbcr.tif");
        writeTestTiff(path, tiffRecipe(8, 3, PHOTOMETRIC_YCBCR, COMPRESSION_JPEG, tiled));
        StatusTemplate status;
        ImageHolder image(LoadFullImage(path, kFileFormatUnknown, Dictionary(), &status));
        ASSERT_TRUE(image) << status.GetMessage();
        const PixelData& pixels = *image->GetPixelData();

        TIFF* reference = TIFFOpen(path.c_str(), "r");
        ASSERT_NE(reference, nullptr);
        std::vector<std::uint32_t> rgba(48 * 40);
        // The top-left orientation puts raster row y at picture row y; otherwise libtiff's RGBA
        // reader fills the rows from the bottom.
        ASSERT_TRUE(TIFFReadRGBAImageOriented(reference, 48, 40, rgba.data(), ORIENTATION_TOPLEFT, 0));
        TIFFClose(reference);
        int largest = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 48; ++x) {
                // Words are packed row by row, 48 to a row: pixel (5, 2) is word 2*48 + 5 = 101.
                const std::uint32_t packed = rgba[std::size_t(y * 48 + x)];
                const int expected[3] = {int(TIFFGetR(packed)), int(TIFFGetG(packed)), int(TIFFGetB(packed))};
                for (int c = 0; c < 3; ++c)
                    largest = std::max(largest, std::abs(pixels.Row(y)[x * 3 + c] - expected[c]));
            }
        }
        EXPECT_LE(largest, 6) << (tiled ? "tiles" : "strips");
    }
}

// Four combinations of one or three components with baseline or progressive coding, written at
// quality 95 and loaded with the format named. The pixels must stay within 40 of the 8-bit pattern
// and keep their 64-pixel width.
TEST(ImageLoading, JpegGreyAndColourBaselineAndProgressive)
{
    TemporaryFolder folder;
    for (int components : {1, 3}) {
        for (bool progressive : {false, true}) {
            const std::string path = folder.file("case.jpg");
            writeTestJpeg(path, 64, 48, components, 95, progressive);
            StatusTemplate status;
            ImageHolder image(LoadFullImage(path, kFileFormatJPEG, Dictionary(), &status));
            ASSERT_TRUE(image) << status.GetMessage();
            EXPECT_EQ(image->Format().GetBufferChannelCount(), components);
            EXPECT_EQ(image->Format().Type(), components == 1 ? kPixelTypeGray : kPixelTypeRGB);
            ASSERT_NE(image->GetPixelData(), nullptr);
            EXPECT_EQ(image->GetPixelData()->Width(), 64);
            EXPECT_LE(largestPatternError(*image->GetPixelData(), 8), 40u);
        }
    }
}

// CMYK files in both formats. An info load names the CMYK type and carries no pixels, while a full
// load returns null with an error status and a message.
TEST(ImageLoading, CmykIsRecognisedButNotLoaded)
{
    TemporaryFolder folder;
    TiffRecipe cmyk = tiffRecipe(8, 4, PHOTOMETRIC_SEPARATED, COMPRESSION_NONE);
    writeTestTiff(folder.file("cmyk.tif"), cmyk);
    writeTestJpeg(folder.file("cmyk.jpg"), 32, 32, 4, 90, false);
    for (const char* name : {"cmyk.tif", "cmyk.jpg"}) {
        StatusTemplate status;
        ImageHolder info(LoadInfoImage(folder.file(name), kFileFormatUnknown, Dictionary(), &status));
        ASSERT_TRUE(info) << name << ": " << status.GetMessage();
        EXPECT_EQ(info->Format().Type(), kPixelTypeCMYK) << name;
        EXPECT_EQ(info->GetPixelData(), nullptr) << name;
        // The status the info load filled is reused, and the full load must leave an error in it.
        ImageHolder full(LoadFullImage(folder.file(name), kFileFormatUnknown, Dictionary(), &status));
        EXPECT_FALSE(full) << name;
        EXPECT_TRUE(status.IsError()) << name;
        EXPECT_FALSE(status.GetMessage().empty()) << name;
    }
}

// Alpha, floating-point samples and 4-bit grey. The info load still succeeds and reports
// kPixelTypeUnsupported, and the full load refuses with kStatusUnsupportedFormat rather than with
// some other error.
TEST(ImageLoading, OtherKindsAreReportedUnsupportedAndRefused)
{
    struct Case {
        const char* name;
        TiffRecipe recipe;
    };
    TiffRecipe withAlpha = tiffRecipe(8, 4, PHOTOMETRIC_RGB, COMPRESSION_NONE);
    // One of the four samples is marked as extra, beside the three RGB ones.
    withAlpha.extraSamples = 1;
    TiffRecipe floats = tiffRecipe(16, 3, PHOTOMETRIC_RGB, COMPRESSION_NONE);
    // 16-bit samples marked as IEEE floating point, which the case name calls half floats.
    floats.sampleFormat = SAMPLEFORMAT_IEEEFP;
    TiffRecipe fourBit = tiffRecipe(8, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE);
    // bits is overwritten after the recipe is built, which gives a 4-bit grey file.
    fourBit.bits = 4;
    const Case cases[] = {{"RGB with alpha", withAlpha}, {"half floats", floats}, {"4-bit grey", fourBit}};
    TemporaryFolder folder;
    for (const Case& c : cases) {
        const std::string path = folder.file("other.tif");
        writeTestTiff(path, c.recipe);
        StatusTemplate status;
        ImageHolder info(LoadInfoImage(path, kFileFormatUnknown, Dictionary(), &status));
        ASSERT_TRUE(info) << c.name;
        EXPECT_EQ(info->Format().Type(), kPixelTypeUnsupported) << c.name;
        ImageHolder full(LoadFullImage(path, kFileFormatUnknown, Dictionary(), &status));
        EXPECT_FALSE(full) << c.name;
        EXPECT_EQ(status.GetCode(), kStatusUnsupportedFormat) << c.name;
    }
}

// With metadataOptions the info load reads the file's tags as well as its header, yet it reads no
// pixels. The size and the 16-bit sample size come without decoding.
TEST(ImageLoading, InfoImageHasTheSizeButNoPixels)
{
    TemporaryFolder folder;
    TiffRecipe recipe = tiffRecipe(16, 3, PHOTOMETRIC_RGB, COMPRESSION_LZW);
    writeTestTiff(folder.file("info.tif"), recipe);
    StatusTemplate status;
    ImageHolder image(LoadInfoImage(folder.file("info.tif"), kFileFormatUnknown, metadataOptions(), &status));
    ASSERT_TRUE(image) << status.GetMessage();
    EXPECT_EQ(image->GetPixelData(), nullptr);
    unsigned int width = 0;
    unsigned int height = 0;
    ASSERT_TRUE(image->GetActualImageSize(&width, &height));
    EXPECT_EQ(width, 48u);
    EXPECT_EQ(height, 40u);
    EXPECT_EQ(image->Format().GetSampleSize(), 16);
    // Bits per sample, read as a raw tag of the first IFD.
    const ValueArray bits = image->GetExif()->GetValue("0:258").AsValueArray();
    // Bits per sample may hold one value per sample; only the first is checked, and the ASSERT
    // keeps bits[0] from reading an empty array.
    ASSERT_GE(bits.Count(), 1);
    EXPECT_EQ(bits[0].AsInt(), 16);
}

// LoadSmallImage halves the picture while the halved long side stays at or above minimumLongSide.
// For 400 by 300 and a minimum of 150, 200 is kept and 100 would fall short, so the result is 200
// by 150. A JPEG stops at one eighth, 50 by 38, where 37.5 rounds up; a TIFF goes on halving down
// to 1 by 1.
TEST(ImageLoading, SmallImageIsReducedByAPowerOfTwo)
{
    TemporaryFolder folder;
    writeTestJpeg(folder.file("big.jpg"), 400, 300, 3, 90, false);
    TiffRecipe recipe = tiffRecipe(16, 3, PHOTOMETRIC_RGB, COMPRESSION_NONE);
    recipe.width = 400;
    recipe.height = 300;
    writeTestTiff(folder.file("big.tif"), recipe);
    struct Case {
        const char* name;
        unsigned int minimumLongSide;
        unsigned int width;
        unsigned int height;
    };
    const Case cases[] = {
        {"big.jpg", 400, 400, 300}, {"big.jpg", 200, 200, 150}, {"big.jpg", 150, 200, 150},
        {"big.jpg", 100, 100, 75},  {"big.jpg", 1, 50, 38}, // JPEG reduces at most eight times
        {"big.tif", 400, 400, 300}, {"big.tif", 101, 200, 150}, {"big.tif", 100, 100, 75},
        {"big.tif", 1, 1, 1},
    };
    for (const Case& c : cases) {
        StatusTemplate status;
        ImageHolder image(
            LoadSmallImage(folder.file(c.name), kFileFormatUnknown, c.minimumLongSide, Dictionary(), &status));
        ASSERT_TRUE(image) << c.name << ": " << status.GetMessage();
        EXPECT_EQ(image->Width(), c.width) << c.name << " " << c.minimumLongSide;
        EXPECT_EQ(image->Height(), c.height) << c.name << " " << c.minimumLongSide;
        EXPECT_EQ(image->GetPixelData()->Width(), int(c.width)) << c.name;
        unsigned int width = 0;
        unsigned int height = 0;
        // The actual size stays the file's 400 by 300, whatever the reduction.
        ASSERT_TRUE(image->GetActualImageSize(&width, &height));
        EXPECT_EQ(width, 400u);
        EXPECT_EQ(height, 300u);
    }

    // A reduced TIFF pixel is the mean of the source pixels it covers.
    ImageHolder half(LoadSmallImage(folder.file("big.tif"), kFileFormatUnknown, 200, Dictionary(), nullptr));
    ASSERT_TRUE(half);
    // The file is 16-bit, so the row is read as uint16 samples, three to a pixel.
    const auto* row = reinterpret_cast<const std::uint16_t*>(half->GetPixelData()->Row(10));
    for (int c = 0; c < 3; ++c) {
        const unsigned int sum = patternSample(40, 20, c, 16) + patternSample(41, 20, c, 16) +
                                 patternSample(40, 21, c, 16) + patternSample(41, 21, c, 16);
        EXPECT_EQ(row[20 * 3 + c], (sum + 2) / 4);
    }
}

// Detection reads the content: a JPEG named .tif is JPEG and a TIFF named .jpg is TIFF. Five bytes
// of text and a missing file both give unknown rather than an error.
TEST(FileFormats, ContentDecidesNotTheName)
{
    TemporaryFolder folder;
    writeTestJpeg(folder.file("really-a-jpeg.tif"), 16, 16, 3, 90, false);
    writeTestTiff(folder.file("really-a-tiff.jpg"), TiffRecipe());
    writeBytes(folder.file("text.jpg"), {'h', 'e', 'l', 'l', 'o'});
    EXPECT_EQ(GetFileFormat(folder.file("really-a-jpeg.tif")), kFileFormatJPEG);
    EXPECT_EQ(GetFileFormat(folder.file("really-a-tiff.jpg")), kFileFormatTIFF);
    EXPECT_EQ(GetFileFormat(folder.file("text.jpg")), kFileFormatUnknown);
    EXPECT_EQ(GetFileFormat(folder.file("missing.jpg")), kFileFormatUnknown);

    StatusTemplate status;
    // The caller names JPEG but the file is TIFF. The load still succeeds, so the content wins
    // over the format passed in.
    ImageHolder image(LoadFullImage(folder.file("really-a-tiff.jpg"), kFileFormatJPEG, Dictionary(), &status));
    EXPECT_TRUE(image) << status.GetMessage();

    struct Magic {
        std::vector<unsigned char> bytes;
        FileFormat format;
    };
    // Each byte run becomes a whole file that holds only leading bytes and no picture;
    // GetFileFormat must name the raw format from those bytes alone.
    const Magic magics[] = {
        {{'I', 'I', '*', 0, 8, 0, 0, 0, 'C', 'R', 2, 0}, kFileFormatCR2},
        {{'I', 'I', 'R', 'O', 8, 0, 0, 0}, kFileFormatORF},
        {{'I', 'I', 'U', 0, 8, 0, 0, 0}, kFileFormatRW2},
        {{'F', 'U', 'J', 'I', 'F', 'I', 'L', 'M', 'C', 'C', 'D', '-', 'R', 'A', 'W', ' '}, kFileFormatRAF},
        {{0, 'M', 'R', 'M', 0, 0}, kFileFormatMRW},
        // TIFF whose first IFD holds the DNG version tag (50706 = 0xC612).
        {{'I', 'I', '*', 0, 8, 0, 0, 0, 1, 0, 0x12, 0xC6, 1, 0, 4, 0, 0, 0, 1, 4, 0, 0, 0, 0, 0, 0}, kFileFormatDNG},
    };
    // Every run goes to the same file, so after the loop the file holds the last one, the DNG
    // header.
    for (const Magic& magic : magics) {
        writeBytes(folder.file("raw"), magic.bytes);
        EXPECT_EQ(GetFileFormat(folder.file("raw")), magic.format);
    }
    StatusTemplate rawStatus;
    // The loader refuses a recognised raw format with kStatusUnsupportedFormat instead of calling
    // it unknown.
    EXPECT_EQ(LoadFullImage(folder.file("raw"), kFileFormatUnknown, Dictionary(), &rawStatus), nullptr);
    EXPECT_EQ(rawStatus.GetCode(), kStatusUnsupportedFormat);
}

// Only the extension of the last path component counts, in any letter case. photo.png and a name
// with no extension give unknown, and a .jpg folder above a file with no extension does not make
// that file a JPEG.
TEST(FileFormats, PathExtensionNamesTheFormat)
{
    struct Case {
        const char* path;
        FileFormat format;
    };
    const Case cases[] = {
        {"/a/photo.JPG", kFileFormatJPEG}, {"photo.jpeg", kFileFormatJPEG}, {"scan.TIFF", kFileFormatTIFF},
        {"x.Tif", kFileFormatTIFF},        {"raw.NEF", kFileFormatNEF},     {"raw.dng", kFileFormatDNG},
        {"raw.cr2", kFileFormatCR2},       {"photo.png", kFileFormatUnknown}, {"noextension", kFileFormatUnknown},
        {"/folder.jpg/file", kFileFormatUnknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetFileFormatFromPath(c.path), c.format) << c.path;
}

// A missing file gives kStatusFileNotFound. The info loader must also return null when it is given
// no status to fill.
TEST(ImageLoading, MissingFileFailsWithStatus)
{
    StatusTemplate status;
    EXPECT_EQ(LoadFullImage("/nonexistent/picture.jpg", kFileFormatUnknown, Dictionary(), &status), nullptr);
    EXPECT_EQ(status.GetCode(), kStatusFileNotFound);
    EXPECT_EQ(LoadInfoImage("/nonexistent/picture.jpg", kFileFormatUnknown, Dictionary(), nullptr), nullptr);
}

// A Progress cancelled before the load starts stops both a JPEG load and a TIFF load; each returns
// null with kStatusCancelled.
TEST(ImageLoading, CancelledProgressStopsTheLoad)
{
    TemporaryFolder folder;
    writeTestJpeg(folder.file("a.jpg"), 256, 256, 3, 90, false);
    TiffRecipe recipe;
    recipe.width = 256;
    recipe.height = 256;
    writeTestTiff(folder.file("a.tif"), recipe);
    for (const char* name : {"a.jpg", "a.tif"}) {
        Progress progress;
        progress.Cancel();
        StatusTemplate status;
        EXPECT_EQ(LoadFullImage(folder.file(name), kFileFormatUnknown, Dictionary(), &status, &progress), nullptr)
            << name;
        EXPECT_EQ(status.GetCode(), kStatusCancelled) << name;
    }
}

// LowScaleForImage gives the number of halvings that bring the long side to 2048 or less. 2048
// needs none and 2049 needs one (1024.5). 6000 needs two, since 3000 is still too long and 1500 is
// not, in either orientation. A null image gives 0.
TEST(ImageLoading, LowScaleKeepsThePreviewNearScreenSize)
{
    struct Case {
        int width;
        int height;
        int level;
    };
    const Case cases[] = {{2048, 1000, 0}, {2049, 1000, 1}, {6000, 4000, 2}, {4000, 6000, 2}, {100, 100, 0}};
    for (const Case& c : cases) {
        PixelData* block = PixelData::Create(kSampleTypeUInt8, kSampleLayoutGray, c.width, c.height);
        ImageHolder image(CreateImageFromPixelData(block));
        // The block is destroyed before the image is queried, so the image must not depend on it.
        PixelData::Destroy(block);
        EXPECT_EQ(LowScaleForImage(image.get()), c.level) << c.width << "x" << c.height;
    }
    EXPECT_EQ(LowScaleForImage(nullptr), 0);

    // A reduced decode proposes the level of the picture in its file, whose geometry it renders.
    TemporaryFolder folder;
    writeTestJpeg(folder.file("wide.jpg"), 4100, 40, 3, 90, false);
    // The picture is reduced by four, from 4100 to 1025 pixels wide. The level comes from the
    // file's 4100: after one halving, 2050 is still above 2048, and after two, 1025 is not, so the
    // level is 2 even though the decoded picture is already small.
    ImageHolder reduced(LoadSmallImage(folder.file("wide.jpg"), kFileFormatUnknown, 1025, Dictionary(), nullptr));
    ASSERT_TRUE(reduced);
    EXPECT_EQ(reduced->Width(), 1025u);
    EXPECT_EQ(LowScaleForImage(reduced.get()), 2);
}

// Bytes that no directory of a TIFF file leads to are not read to find its metadata: an open costs
// what the picture and the metadata cost, however much the file holds after them.
TEST(ImageLoading, ATiffsTailIsNotReadForItsMetadata)
{
    // writeTags and readTags need the external metadata tool, so without it the test is skipped
    // rather than failed.
    if (!hasMetadataTool())
        GTEST_SKIP() << "exiftool (libimage-exiftool-perl) is not installed";
    TemporaryFolder folder;
    const std::string path = folder.file("picture.tif");
    writeTestTiff(path, TiffRecipe());
    ASSERT_TRUE(writeTags(path, {"-Make=Canon", "-IPTC:Keywords=church", "-XMP-dc:Title=Tower"}));
    // resize_file pads with zero bytes: 4 GiB (4 << 30) after everything the directories point to.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) + (std::uintmax_t(4) << 30));

    // Resetting the peak first makes VmHWM minus the VmRSS taken before, in KiB divided by 1024,
    // the megabytes this load added. Reading the 4 GiB tail would go far past 24.
    restartPeakResidentSize();
    const long residentBefore = processStatusKilobytes("VmRSS:");
    StatusTemplate status;
    ImageHolder image(LoadFullImage(path, kFileFormatUnknown, metadataOptions(), &status));
    const double peakMegabytes = double(processStatusKilobytes("VmHWM:") - residentBefore) / 1024.0;
    ASSERT_TRUE(image) << status.GetMessage();
    EXPECT_EQ(largestPatternError(*image->GetPixelData(), 8), 0u);
    EXPECT_LT(peakMegabytes, 24.0);
    const std::string saved = folder.file("saved.tif");
    // A save of the loaded picture must still carry the make, keyword and title written into the
    // source.
    ASSERT_TRUE(image->Save(saved, kFileFormatTIFF, Dictionary(), &status)) << status.GetMessage();
    auto tags = readTags(saved);
    EXPECT_EQ(tags["IFD0:Make"], "Canon");
    EXPECT_EQ(tags["IPTC:Keywords"], "church");
    EXPECT_EQ(tags["XMP-dc:Title"], "Tower");
}

// Entries that state more values than the file holds, or more than the metadata library takes,
// which then reads them as empty or skips them, and directories that lead to more directories
// than any real file has: a load neither sets memory aside for those values or directories nor
// reads the file's tail for them, and the picture opens as any other of its size.
TEST(ImageLoading, EntriesStatingMoreThanTheFileHoldsCostNothing)
{
    // tailBytes of zeros follow the hand-made bytes; 0 leaves the file as it was built.
    struct Case {
        const char* name;
        std::vector<unsigned char> file;
        std::uintmax_t tailBytes; // a sparse tail after the picture data
    };
    // Each entry for smallTiffWith is four numbers. The third is a count far beyond what the file
    // holds, and kAtTheFilesEnd places the values where the file ends. The last case is built by
    // its own helper.
    const Case cases[] = {
        {"a sub-image entry counting 0x3FFFFFFF directories", smallTiffWith({{330, 4, 0x3FFFFFFF, kAtTheFilesEnd}}), 0},
        {"sub-image, EXIF, GPS and interoperability entries counting 0x3FFFFFFF directories each",
         smallTiffWith({{330, 4, 0x3FFFFFFF, kAtTheFilesEnd},
                        {34665, 4, 0x3FFFFFFF, kAtTheFilesEnd},
                        {34853, 4, 0x3FFFFFFF, kAtTheFilesEnd},
                        {40965, 4, 0x3FFFFFFF, kAtTheFilesEnd}}),
         0},
        {"0xFFFFFFF0 bytes in a 4 GiB tail", smallTiffWith({{50000, 1, 0xFFFFFFF0, kAtTheFilesEnd}}),
         std::uintmax_t(4) << 30},
        {"16,384 overlapping sub-image directories, each leading to more", smallTiffWithOverlappingSubImages(), 0},
    };
    TemporaryFolder folder;
    // The last 8*8*3 bytes of the file without extra entries are its pixels, an 8 by 8 RGB picture
    // at 8 bits, and every case must load those same bytes.
    const std::vector<unsigned char> plain = smallTiffWith({});
    const std::vector<unsigned char> pixels(plain.end() - 8 * 8 * 3, plain.end());
    EXPECT_EQ(cases[0].file.size(), 344u); // as small as a hostile file can be
    for (const Case& c : cases) {
        const std::string path = folder.file("entries.tif");
        writeBytes(path, c.file);
        // The same path is rewritten for each case; resizing by 0 leaves it as written.
        std::filesystem::resize_file(path, std::filesystem::file_size(path) + c.tailBytes);

        restartPeakResidentSize();
        const long residentBefore = processStatusKilobytes("VmRSS:");
        StatusTemplate status;
        // metadataOptions makes the load walk the directories too, which is where the inflated
        // counts sit.
        ImageHolder image(LoadFullImage(path, kFileFormatUnknown, metadataOptions(), &status));
        const double peakMegabytes = double(processStatusKilobytes("VmHWM:") - residentBefore) / 1024.0;
        ASSERT_TRUE(image) << c.name << ": " << status.GetMessage();
        EXPECT_EQ(packedPixels(*image->GetPixelData()), pixels) << c.name;
        EXPECT_LT(peakMegabytes, 24.0) << c.name;
    }
}

// The layers a layered TIFF keeps beside its picture are pixels of the file, not metadata: reading
// the metadata costs what the metadata cost, and the saves, of other pixels, hold no layers and
// keep the metadata.
TEST(ImageLoading, ALayeredTiffsLayersStayOutOfItsMetadata)
{
    if (!hasMetadataTool())
        GTEST_SKIP() << "exiftool (libimage-exiftool-perl) is not installed";
    TemporaryFolder folder;
    TiffRecipe recipe;
    // 40 MiB (40 << 20) of layer data, well above the 24 MB the metadata read may add.
    recipe.layerBytes = std::size_t(40) << 20;
    const std::string path = folder.file("layered.tif");
    writeTestTiff(path, recipe);
    ASSERT_TRUE(writeTags(path, {"-Make=Canon", "-IPTC:Keywords=church"}));

    restartPeakResidentSize();
    const long residentBefore = processStatusKilobytes("VmRSS:");
    // Only the metadata are loaded, into an Exif of their own, so the peak measures reading
    // metadata that sits beside the layers.
    std::unique_ptr<Exif, Released> exif(new Exif);
    StatusTemplate status;
    ASSERT_TRUE(exif->Load(path, kFileFormatUnknown, metadataOptions(), &status)) << status.GetMessage();
    const double peakMegabytes = double(processStatusKilobytes("VmHWM:") - residentBefore) / 1024.0;
    EXPECT_EQ(exif->GetValue(Exif::kMetaDataMakerKey).AsString(), "Canon");
    EXPECT_LT(peakMegabytes, 24.0);

    // The saves carry other pixels, 40 by 30, with the loaded metadata; each save's format follows
    // the extension of its name.
    PixelData* pixels = makePatternPixels(40, 30, 3, 8);
    ImageHolder image(CreateImageFromPixelData(pixels));
    PixelData::Destroy(pixels);
    image->SetExif(exif.get());
    for (const char* name : {"saved.jpg", "saved.tif"}) {
        const std::string saved = folder.file(name);
        ASSERT_TRUE(image->Save(saved, GetFileFormatFromPath(saved), Dictionary(), &status)) << status.GetMessage();
        auto tags = readTags(saved);
        EXPECT_EQ(tags["IFD0:Make"], "Canon") << name;
        EXPECT_EQ(tags["IPTC:Keywords"], "church") << name;
        // hasLayers opens the file with libtiff, so only the TIFF save is checked.
        if (GetFileFormatFromPath(saved) == kFileFormatTIFF) {
            EXPECT_FALSE(hasLayers(saved));
        }
    }
}
