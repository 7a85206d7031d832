// A JPEG file taller than one strip is encoded in strips on the threads of the task runner,
// joined by restart markers: it decodes to the very pixels of the same picture encoded by libjpeg
// in one run.

#include "Orvo/Framework.h"

#include "support/Released.h"
#include "support/TaskRunners.h"
#include "support/TestFiles.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <jpeglib.h>

using namespace Orvo;
using namespace OrvoTest;

namespace {

using ImageHolder = std::unique_ptr<Image, Released>;
using PixelHolder = std::unique_ptr<PixelData, void (*)(PixelData*)>;

// The pixels encoded by libjpeg alone, in one run without restart markers, with the chroma
// resolution our saver uses at that quality.
void writeReferenceJpeg(const PixelData& pixels, int quality, const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(file);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    const bool grey = pixels.ChannelCount() == 1;
    info.image_width = JDIMENSION(pixels.Width());
    info.image_height = JDIMENSION(pixels.Height());
    info.input_components = pixels.ChannelCount();
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // At quality 90 and above, every component is sampled 1×1, giving full chroma. Below 90,
    // libjpeg's default halved chroma stays, so the 90 and 75 cases differ in sampling.
    if (quality >= 90) {
        for (int c = 0; c < info.num_components; ++c) {
            info.comp_info[c].h_samp_factor = 1;
            info.comp_info[c].v_samp_factor = 1;
        }
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Rows are passed one at a time straight from the pixel data, without copying.
        JSAMPROW row = pixels.Row(int(info.next_scanline));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

// Dimensions and bytes per pixel must match. Each row then compares only its first Width ×
// BytesPerPixel bytes, so any padding past the pixels is ignored.
bool samePixels(const PixelData& a, const PixelData& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.BytesPerPixel() != b.BytesPerPixel())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.Row(y), b.Row(y), std::size_t(a.Width()) * a.BytesPerPixel()) != 0)
            return false;
    return true;
}

// Counts the matches of pattern in bytes. The search restarts one past each match start, so
// overlapping matches count too. An empty pattern would count every position.
std::size_t occurrences(const std::vector<unsigned char>& bytes, const std::vector<unsigned char>& pattern)
{
    std::size_t count = 0;
    for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), pattern.begin(), pattern.end())) != bytes.end();
         ++at)
        ++count;
    return count;
}

} // namespace

TEST(JpegStrips, AFileEncodedInStripsDecodesToThePixelsOfOneRun)
{
    TemporaryFolder folder;
    const InstalledTaskRunner runner(4);
    struct Case {
        const char* name;
        int width;
        int height;
        int channels;
        int quality;
    };
    // Heights that are no multiple of a strip nor of an MCU; full and halved chroma.
    const Case cases[] = {
        {"RGB, full chroma", 333, 1001, 3, 90},
        {"RGB, halved chroma", 333, 1001, 3, 75},
        {"grey", 250, 777, 1, 95},
        {"RGB, a strip and a row", 64, 129, 3, 90},
    };
    for (const Case& c : cases) {
        // pixels is declared before image, which only views its data, so the image is destroyed
        // first.
        PixelHolder pixels(makePatternPixels(c.width, c.height, c.channels, 8), &PixelData::Destroy);
        ImageHolder image(CreateImageViewingPixelData(pixels.get()));
        ASSERT_TRUE(image) << c.name;
        // A known software tag checks that the metadata survives the strip encoding.
        image->GetExif()->SetValue(Exif::kMetaDataSoftwareKey, "strips");
        Dictionary options;
        options.SetValueForKey(kImageSaveOptionJPEGQuality, c.quality);
        const std::string saved = folder.file("saved.jpg");
        const std::string reference = folder.file("reference.jpg");
        ASSERT_TRUE(image->Save(saved, kFileFormatJPEG, options, nullptr)) << c.name;
        writeReferenceJpeg(*pixels, c.quality, reference);

        const std::vector<unsigned char> bytes = readBytes(saved);
        // FF DD is the Define Restart Interval marker. Exactly one means a single interval
        // definition covers the whole file.
        EXPECT_EQ(occurrences(bytes, {0xFF, 0xDD}), 1u) << c.name << ": no restart interval";
        // "Exif\0\0" opens the EXIF segment; it must not be repeated once per strip.
        EXPECT_EQ(occurrences(bytes, {'E', 'x', 'i', 'f', 0, 0}), 1u) << c.name << ": the EXIF block is not there once";
        Dictionary loadOptions;
        // EXIF is requested only for the saved file; the reference was written without any.
        loadOptions.SetValueForKey(kImageLoadOptionEXIFData, true);
        ImageHolder fromStrips(LoadFullImage(saved, kFileFormatUnknown, loadOptions, nullptr));
        ImageHolder fromOneRun(LoadFullImage(reference, kFileFormatUnknown, Dictionary(), nullptr));
        ASSERT_TRUE(fromStrips && fromOneRun) << c.name;
        EXPECT_TRUE(samePixels(*fromStrips->GetPixelData(), *fromOneRun->GetPixelData())) << c.name;
        EXPECT_EQ(fromStrips->GetExif()->GetValue(Exif::kMetaDataSoftwareKey).AsString(), "strips") << c.name;
    }
}
