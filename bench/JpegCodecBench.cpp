// Figures of the JPEG codec path: our full decode (LoadFullImage) and our
// Q90 save (Image::Save) against libjpeg-turbo used directly on the same
// 24-megapixel picture in the same run.
//
//     jpeg_decode_overhead = our decode time / libjpeg-turbo's decode time
//     jpeg_encode_overhead = our encode time / libjpeg-turbo's encode time

#include "BenchRegistry.h"

#include "Orvo/Framework.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include <jpeglib.h>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kQuality = 90;
constexpr int kRuns = 9;

// A photograph-like picture: smooth light, hard edges and sensor noise, so
// that the codec meets the entropy of a real picture.
Orvo::PixelData* makeScene()
{
    Orvo::PixelData* pixels =
        Orvo::PixelData::Create(Orvo::kSampleTypeUInt8, Orvo::kSampleLayoutRGBInterleaved, kWidth, kHeight);
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0.0f, 4.0f);
    for (int y = 0; y < kHeight; ++y) {
        unsigned char* row = pixels->Row(y);
        for (int x = 0; x < kWidth; ++x) {
            const float light = 90.0f + 80.0f * std::sin(x * 0.0011f) * std::cos(y * 0.0017f);
            const bool window = (x / 150 + y / 220) % 3 == 0 && (x % 150) > 20 && (y % 220) > 30;
            for (int c = 0; c < 3; ++c) {
                float value = light + (window ? 60.0f - 25.0f * c : 12.0f * c) + noise(random);
                value = value < 0.0f ? 0.0f : (value > 255.0f ? 255.0f : value);
                row[x * 3 + c] = static_cast<unsigned char>(value);
            }
        }
    }
    return pixels;
}

// The reference: libjpeg-turbo's own decode of a file into RGB rows.
void rawDecode(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const std::size_t rowBytes = std::size_t(info.output_width) * 3;
    auto* pixels = static_cast<unsigned char*>(std::malloc(rowBytes * info.output_height));
    JSAMPROW rows[16];
    while (info.output_scanline < info.output_height) {
        const JDIMENSION first = info.output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(16, info.output_height - first);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = pixels + (first + i) * rowBytes;
        jpeg_read_scanlines(&info, rows, count);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    std::free(pixels);
}

// The reference: libjpeg-turbo's own Q90 encode of RGB rows into a file,
// with the sampling our saver uses at that quality (full colour resolution).
void rawEncode(const Orvo::PixelData& pixels, const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(pixels.Width());
    info.image_height = JDIMENSION(pixels.Height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kQuality, TRUE);
    for (int c = 0; c < 3; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = pixels.Row(int(info.next_scanline));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

void run(const BenchContext& context)
{
    Orvo::PixelData* scene = makeScene();
    Orvo::Image* image = Orvo::CreateImageFromPixelData(scene);
    Orvo::Exif* exif = new Orvo::Exif;
    exif->SetValue(Orvo::Exif::kMetaDataMakerKey, "Canon");
    exif->SetValue(Orvo::Exif::kMetaDataModelKey, "Canon EOS 5D Mark III");
    exif->SetValue(Orvo::Exif::kMetaDataFocalLengthKey, 24.0);
    exif->SetValue(Orvo::Exif::kMetaDataDateTimeOriginalKey, "2021:07:14 10:11:12");
    image->SetExif(exif);
    exif->Release();

    Orvo::Dictionary saveOptions;
    saveOptions.SetValueForKey(Orvo::kImageSaveOptionJPEGQuality, kQuality);
    Orvo::Dictionary loadOptions;
    loadOptions.SetValueForKey(Orvo::kImageLoadOptionEXIFData, true);
    loadOptions.SetValueForKey(Orvo::kImageLoadOptionEXIFMakerNote, true);
    loadOptions.SetValueForKey(Orvo::kImageLoadOptionXMPSidecar, true);

    const std::string ours = context.workFolder + "/ours.jpg";
    const std::string raw = context.workFolder + "/raw.jpg";
    auto ourEncode = [&] {
        if (!image->Save(ours, Orvo::kFileFormatJPEG, saveOptions, nullptr))
            std::fprintf(stderr, "our save failed\n");
    };
    auto ourDecode = [&] {
        Orvo::Image* loaded = Orvo::LoadFullImage(ours, Orvo::kFileFormatUnknown, loadOptions, nullptr);
        if (!loaded)
            std::fprintf(stderr, "our load failed\n");
        else
            loaded->Release();
    };
    // Warm up every path (and the file cache) once.
    ourEncode();
    rawEncode(*scene, raw);
    ourDecode();
    rawDecode(ours);

    const PairedTimes encode = pairedFastestMilliseconds(kRuns, [&] { rawEncode(*scene, raw); }, ourEncode);
    const PairedTimes decode = pairedFastestMilliseconds(kRuns, [&] { rawDecode(ours); }, ourDecode);
    const double rawEncodeMs = encode.firstMs;
    const double ourEncodeMs = encode.secondMs;
    const double rawDecodeMs = decode.firstMs;
    const double ourDecodeMs = decode.secondMs;

    context.report("jpeg_decode_raw_ms", rawDecodeMs);
    context.report("jpeg_decode_ours_ms", ourDecodeMs);
    context.report("jpeg_decode_overhead", ourDecodeMs / rawDecodeMs);
    context.report("jpeg_encode_raw_ms", rawEncodeMs);
    context.report("jpeg_encode_ours_ms", ourEncodeMs);
    context.report("jpeg_encode_overhead", ourEncodeMs / rawEncodeMs);

    image->Release();
    Orvo::PixelData::Destroy(scene);
}

const BenchGroup group("jpeg", run);

} // namespace
