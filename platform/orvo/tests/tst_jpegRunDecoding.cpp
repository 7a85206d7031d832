// JPEG files whose restart markers cut them into runs of MCU rows are decoded on the threads of
// the task runner: the pixels are libjpeg's own of one decode, and a damaged file still fails.

#include "Orvo/Framework.h"
#include "Orvo/PictureDecode.h"

#include "support/Released.h"
#include "support/TaskRunners.h"
#include "support/TestFiles.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstring>
#include <memory>
#include <vector>

#include <jpeglib.h>

using namespace Orvo;
using namespace OrvoTest;

namespace {

using ImageHolder = std::unique_ptr<Image, Released>;

// The libjpeg settings for one test file. The sampling factors are put on component 0 only, so the
// chroma keeps libjpeg's default of 1. Each case below sets at most one of the two restart fields;
// with both zero the file has no restart markers.
struct Recipe {
    int components = 3;
    int horizontalSampling = 2; // of the luma, against the chroma
    int verticalSampling = 2;
    int restartRows = 0;        // MCU rows per restart interval
    unsigned restartMcus = 0;   // or MCUs per restart interval
};

// Writes the test pattern from patternSample as a quality-92 JPEG at path. If the file cannot be
// opened, ASSERT_TRUE fails the test and returns from this void function before libjpeg is
// touched.
void writeJpeg(const std::string& path, int width, int height, const Recipe& recipe)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(file);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = recipe.components;
    info.in_color_space = recipe.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // jpeg_set_defaults needs input_components and in_color_space set first. It resets the
    // sampling and restart fields, so the recipe's values must be applied after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 92, TRUE);
    // With chroma at 1, a luma of 2×2 gives 4:2:0, 2×1 gives 4:2:2 and 1×1 gives 4:4:4.
    info.comp_info[0].h_samp_factor = recipe.horizontalSampling;
    info.comp_info[0].v_samp_factor = recipe.verticalSampling;
    info.restart_in_rows = recipe.restartRows;
    info.restart_interval = recipe.restartMcus;
    jpeg_start_compress(&info, TRUE);
    // One scanline of interleaved samples, for example 517 × 3 = 1551 bytes for RGB.
    std::vector<unsigned char> row(std::size_t(width * recipe.components));
    // Each pass feeds the single row at next_scanline, which jpeg_write_scanlines advances by one.
    while (info.next_scanline < info.image_height) {
        const int y = int(info.next_scanline);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < recipe.components; ++c)
                row[std::size_t(x * recipe.components + c)] = static_cast<unsigned char>(patternSample(x, y, c, 8));
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

} // namespace

TEST(JpegRunDecoding, RunsDecodedApartGiveThePixelsOfOneDecode)
{
    TemporaryFolder folder;
    const InstalledTaskRunner runner(4);
    struct Case {
        const char* name;
        Recipe recipe;
    };
    // Fields in order are components, horizontal and vertical luma sampling, restartRows and
    // restartMcus. With 4:2:0 an MCU is 16×16, so a 517-wide row holds ceil(517/16) = 33 MCUs.
    // Intervals of 7 MCUs do not divide 33, so they end inside rows.
    const Case cases[] = {
        {"4:2:0, a run per MCU row", {3, 2, 2, 1, 0}},
        {"4:4:4, runs of three MCU rows", {3, 1, 1, 3, 0}},
        {"4:2:2, a run per MCU row", {3, 2, 1, 1, 0}},
        {"grey, runs of two MCU rows", {1, 1, 1, 2, 0}},
        {"4:2:0, runs ending inside MCU rows", {3, 2, 2, 0, 7}},
        {"4:2:0, no restart markers", {3, 2, 2, 0, 0}},
    };
    // Neither side a multiple of an MCU.
    constexpr int kWidth = 517;
    // 517 = 32·16 + 5 and 403 = 25·16 + 3, so the right and bottom edges leave partial MCUs.
    constexpr int kHeight = 403;
    for (const Case& c : cases) {
        // Every case rewrites the same file.
        const std::string path = folder.file("runs.jpg");
        writeJpeg(path, kWidth, kHeight, c.recipe);
        ImageHolder image(LoadFullImage(path, kFileFormatUnknown, Dictionary(), nullptr));
        ASSERT_TRUE(image && image->GetPixelData()) << c.name;
        // libjpegPixels is the reference decode of the same file.
        EXPECT_EQ(packedPixels(*image->GetPixelData()), libjpegPixels(path)) << c.name;
        // The same file decoded while it is read, as a save that renders meanwhile takes it.
        const PictureFile file(path);
        StatusTemplate status;
        const std::unique_ptr<PictureDecode> decode = PictureDecode::Start(file, Dictionary(), &status);
        // WaitForRows(kHeight) waits for every row. On failure, status carries the message that is
        // streamed.
        ASSERT_TRUE(decode && decode->WaitForRows(kHeight, &status)) << c.name << ": " << status.GetMessage();
        EXPECT_EQ(packedPixels(*decode->GetImage()->GetPixelData()), libjpegPixels(path)) << c.name << ", while read";
    }
}

TEST(JpegRunDecoding, ADamagedFileWithRunsStillFails)
{
    TemporaryFolder folder;
    const InstalledTaskRunner runner(4);
    const std::string path = folder.file("runs.jpg");
    writeJpeg(path, 517, 403, {3, 2, 2, 1, 0});
    const std::vector<unsigned char> whole = readBytes(path);
    // FF D2 is the RST2 marker. Restart markers count RST0 to RST7, so this one follows the third
    // interval, here the third MCU row.
    const unsigned char thirdRestart[] = {0xFF, 0xD2};
    const auto marker = std::search(whole.begin(), whole.end(), std::begin(thirdRestart), std::end(thirdRestart));
    ASSERT_NE(marker, whole.end());
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    std::vector<unsigned char> withoutMarker = whole;
    // The offset is taken from whole, because iterators into whole cannot be used on the copy. The
    // copy then loses the two marker bytes.
    withoutMarker.erase(withoutMarker.begin() + (marker - whole.begin()),
                        withoutMarker.begin() + (marker - whole.begin()) + 2);
    // The truncated case keeps the first two thirds of the bytes.
    const Case cases[] = {
        {"cut short", std::vector<unsigned char>(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() * 2 / 3))},
        {"a restart marker missing", withoutMarker},
    };
    for (const Case& c : cases) {
        writeBytes(path, c.bytes);
        StatusTemplate status;
        // The result is wrapped in ImageHolder so that any image returned is released. Failure
        // means a null image and an error status.
        EXPECT_FALSE(ImageHolder(LoadFullImage(path, kFileFormatUnknown, Dictionary(), &status))) << c.name;
        EXPECT_TRUE(status.IsError()) << c.name;
    }
}
