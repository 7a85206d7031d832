/*
 * Builds the bench picture and its corrections: a demo scene is rendered in row bands on worker
 * threads, given seeded noise and written once as a quality-95 JPEG carrying EXIF data copied from
 * a small carrier file the library saves. The path is cached in a function-local static, so every
 * later call returns that same file. benchPicture loads it with the metadata options, and
 * everyCorrection gives the parameter set the groups render with.
 */
#include "BenchPictures.h"

#include "BenchRegistry.h"
#include "DemoScene.h"
#include "RawJpeg.h"

#include "Orvo/ParameterKeys.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

namespace {

// On as many threads as the bench may use.
void renderScene(const DemoPicture::DemoScene& scene, int threads, Orvo::PixelData& block)
{
    // One band per thread, so a thread count of 0 starts no workers and leaves the block
    // unrendered.
    const int bands = threads;
    std::vector<std::thread> workers;
    for (int band = 0; band < bands; ++band) {
        // Integer bounds tile the rows with no gap: 4000 rows on 3 threads give [0,1333),
        // [1333,2666) and [2666,4000).
        const int first = block.Height() * band / bands;
        const int end = block.Height() * (band + 1) / bands;
        // The scene and the block are captured by reference, which holds only because every worker
        // is joined before the function returns.
        workers.emplace_back([&, first, end] {
            scene.renderRows(first, end, block.Row(first), std::ptrdiff_t(block.Stride()));
        });
    }
    for (std::thread& worker : workers)
        worker.join();
}

// Sensor noise, so that the codec meets the entropy of a photograph rather than of a drawing.
void addNoise(Orvo::PixelData& block)
{
    // A fixed seed gives the same noise, hence the same file, on every run.
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0.0f, 3.0f);
    for (int y = 0; y < block.Height(); ++y) {
        unsigned char* row = block.Row(y);
        // Every sample of the row's width times three channels is touched, but not the stride's
        // padding; the sum is clamped to 0..255 before the truncating cast.
        for (int i = 0; i < block.Width() * 3; ++i)
            row[i] = static_cast<unsigned char>(std::clamp(row[i] + noise(random), 0.0f, 255.0f));
    }
}

// The EXIF segment of the demo camera, as our saver writes it.
std::vector<unsigned char> cameraExif(const std::string& folder, const DemoPicture::DemoCamera& camera)
{
    // The carrier's own pixels do not matter, only the EXIF segment its save writes.
    Block tiny = touchedBlock(32, 32);
    Orvo::Image* image = Orvo::CreateImageFromPixelData(tiny.get());
    Orvo::Exif* exif = new Orvo::Exif;
    exif->SetValue(Orvo::Exif::kMetaDataMakerKey, "Lumaro");
    exif->SetValue(Orvo::Exif::kMetaDataModelKey, "Demo Camera");
    exif->SetValue(Orvo::Exif::kMetaDataLensModelKey, "Demo 24mm");
    exif->SetValue(Orvo::Exif::kMetaDataFocalLengthKey, camera.focal35mm);
    // Adding 0.5 before truncation rounds a positive focal length to the nearest integer, as 23.6
    // becomes 24.
    exif->SetValue(Orvo::Exif::kMetaDataExifFocalLengthIn35mmFilmKey, int(camera.focal35mm + 0.5));
    exif->SetValue(Orvo::Exif::kMetaDataApertureKey, 8.0);
    exif->SetValue(Orvo::Exif::kMetaDataDateTimeOriginalKey, "2026:07:14 10:11:12");
    image->SetExif(exif);
    exif->Release();
    const std::string path = folder + "/exif-carrier.jpg";
    image->Save(path, Orvo::kFileFormatJPEG, Orvo::Dictionary(), nullptr);
    image->Release();
    // The segment is read back from the saved carrier, so it is byte for byte what the library's
    // JPEG saver emits.
    return exifSegmentOf(path);
}

} // namespace

Block newBlock(int width, int height)
{
    // The deleter travels with the block, so it is destroyed by the library's own Destroy.
    return Block(Orvo::PixelData::Create(Orvo::kSampleTypeUInt8, Orvo::kSampleLayoutRGBInterleaved, width, height),
                 &Orvo::PixelData::Destroy);
}

Block touchedBlock(int width, int height)
{
    Block block = newBlock(width, height);
    for (int y = 0; y < height; ++y)
        std::memset(block->Row(y), 0, block->Stride());
    return block;
}

const std::string& benchCameraJpeg(const BenchContext& context)
{
    static std::string path;
    // Only the first call builds the file; later calls return the cached path whatever context
    // they pass.
    if (!path.empty())
        return path;
    DemoPicture::DemoCamera camera;
    camera.width = kBenchWidth;
    camera.height = kBenchHeight;
    const DemoPicture::DemoScene scene(camera);
    Block pixels = newBlock(kBenchWidth, kBenchHeight);
    renderScene(scene, context.threads, *pixels);
    addNoise(*pixels);
    const std::vector<unsigned char> exif = cameraExif(context.workFolder, camera);
    // A missing segment only prints a note; the picture is still written, without EXIF data.
    if (exif.empty())
        std::printf("# the camera's EXIF segment could not be made\n");
    path = context.workFolder + "/camera.jpg";
    rawEncode(*pixels, path, 95, true, exif);
    // The size is reported in mebibytes, the byte count divided by 2^20.
    context.report("bench_picture_file_mb", double(std::filesystem::file_size(path)) / (1 << 20));
    return path;
}

Orvo::Dictionary openingLoadOptions()
{
    Orvo::Dictionary options;
    options.SetValueForKey(Orvo::kImageLoadOptionEXIFData, true);
    options.SetValueForKey(Orvo::kImageLoadOptionEXIFMakerNote, true);
    options.SetValueForKey(Orvo::kImageLoadOptionXMPSidecar, true);
    return options;
}

Orvo::Image* benchPicture(const BenchContext& context)
{
    // An unknown format leaves detection to the loader; the caller owns the returned image.
    return Orvo::LoadFullImage(benchCameraJpeg(context), Orvo::kFileFormatUnknown, openingLoadOptions(), nullptr);
}

Orvo::Dictionary everyCorrection()
{
    Orvo::ValueArray points;
    for (double v : {0.3, 0.25, 0.25, 0.8, 0.8, 0.75, 0.7, 0.2})
        points.Append(Orvo::Value(v));
    Orvo::Dictionary parameters;
    parameters.SetValueForKey(Orvo::Keys::kDistortionActive, true);
    parameters.SetValueForKey(Orvo::Keys::kDistortionType, Orvo::Keys::kDistortionTypeBarrel);
    parameters.SetValueForKey(Orvo::Keys::kDistortionIntensity, 0.5);
    parameters.SetValueForKey(Orvo::Keys::kAnamorphosisActive, true);
    parameters.SetValueForKey(Orvo::Keys::kAnamorphosisType, Orvo::Keys::kAnamorphosisTypeCylindrical);
    parameters.SetValueForKey(Orvo::Keys::kKeystoningActive, true);
    parameters.SetValueForKey(Orvo::Keys::kKeystoningMode, Orvo::Keys::kKeystoningModeRectangle);
    parameters.SetValueForKey(Orvo::Keys::kKeystoningPoints, points);
    parameters.SetValueForKey(Orvo::Keys::kKeystoningHorizon, 3.0);
    parameters.SetValueForKey(Orvo::Keys::kOutputImageMaxSize, 120.0);
    parameters.SetValueForKey(Orvo::Keys::kCropActive, true);
    parameters.SetValueForKey(Orvo::Keys::kCropAuto, true);
    return parameters;
}
