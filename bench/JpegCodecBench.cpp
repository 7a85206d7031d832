// Figures of the JPEG codec path: our full decode (LoadFullImage) and our
// Q90 save (Image::Save) against libjpeg-turbo used directly on the same
// 24-megapixel picture in the same run.
//
//     jpeg_decode_overhead = our decode time / libjpeg-turbo's decode time
//     jpeg_encode_overhead = our encode time / libjpeg-turbo's encode time

#include "BenchPictures.h"
#include "BenchRegistry.h"
#include "RawJpeg.h"

#include "Orvo/Framework.h"

#include "support/TestPictures.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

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
    const Orvo::Dictionary loadOptions = openingLoadOptions();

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
    rawEncode(*scene, raw, kQuality);
    ourDecode();
    OrvoTest::libjpegPixels(ours);

    const std::vector<double> times = interleavedMedianMilliseconds(
        kRuns,
        {[&] { rawEncode(*scene, raw, kQuality); }, ourEncode, [&] { OrvoTest::libjpegPixels(ours); }, ourDecode});
    const double rawEncodeMs = times[0];
    const double ourEncodeMs = times[1];
    const double rawDecodeMs = times[2];
    const double ourDecodeMs = times[3];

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
