// lmrvDemoPicture: writes the synthetic demo scene as a JPEG file (a TIFF file when the name
// ends in ".tif" or ".tiff") with the EXIF data of its camera, so that a fresh installation has
// a picture to correct.
//
//     lmrvDemoPicture OUTPUT.jpg [--width N] [--height N] [--focal35 MM] [--tilt DEG]
//                     [--roll DEG] [--barrel K] [--make TEXT] [--model TEXT] [--lens TEXT]
//                     [--lens-module FILE]
//
// The camera shoots through the lens of a calibration module file, on the body of --make and
// --model (which the module must serve), at the focal length whose full-frame equivalent
// --focal35 gives: the automatic distortion correction with that module straightens the picture
// exactly. By default the body and lens are a pair of the program's own collection, shot through
// that lens's module; --lens-module names another module. Without --lens-module, a camera named
// by --make, --model or --lens, or given a --barrel, has no module: it shoots through the barrel.

#include "CalibratedLens.h"
#include "DemoScene.h"

#include "Orvo/Framework.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Options
{
    std::string output;
    DemoPicture::DemoCamera camera;
    std::string make = "Canon";
    std::string model = "Canon EOS 5D Mark II";
    std::string lens = "EF17-40mm f/4L USM";
    std::string lensModule = DEMO_LENS_MODULE;
};

bool parse(int argc, char** argv, Options* options)
{
    bool barrelAsked = false;
    bool moduleNamed = false;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name.rfind("--", 0) != 0) {
            if (!options->output.empty())
                return false;
            options->output = name;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const char* value = argv[++i];
        DemoPicture::DemoCamera& c = options->camera;
        if (name == "--width")
            c.width = std::atoi(value);
        else if (name == "--height")
            c.height = std::atoi(value);
        else if (name == "--focal35")
            c.focal35mm = std::atof(value);
        else if (name == "--tilt")
            c.tiltDegrees = std::atof(value);
        else if (name == "--roll")
            c.rollDegrees = std::atof(value);
        else if (name == "--barrel")
            c.barrel = std::atof(value);
        else if (name == "--make")
            options->make = value;
        else if (name == "--model")
            options->model = value;
        else if (name == "--lens")
            options->lens = value;
        else if (name == "--lens-module")
            options->lensModule = value;
        else
            return false;
        barrelAsked = barrelAsked || name == "--make" || name == "--model" || name == "--lens" || name == "--barrel";
        moduleNamed = moduleNamed || name == "--lens-module";
    }
    if (barrelAsked && !moduleNamed)
        options->lensModule.clear();
    const DemoPicture::DemoCamera& c = options->camera;
    return !options->output.empty() && c.width >= 32 && c.height >= 32 && c.width <= 20000 && c.height <= 20000 &&
           c.focal35mm > 1.0 && c.barrel >= 0.0 && c.barrel < 0.3;
}

Orvo::PixelData* render(const DemoPicture::DemoScene& scene)
{
    const DemoPicture::DemoCamera& c = scene.camera();
    Orvo::PixelData* block = Orvo::PixelData::Create(Orvo::kSampleTypeUInt8, Orvo::kSampleLayoutRGBInterleaved, c.width, c.height);
    if (!block || block->IsInvalid())
        return block;
    const int bands = int(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    for (int band = 0; band < bands; ++band) {
        const int first = c.height * band / bands;
        const int end = c.height * (band + 1) / bands;
        workers.emplace_back([&, first, end] {
            scene.renderRows(first, end, block->Row(first), std::ptrdiff_t(block->Stride()));
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    return block;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, &options)) {
        std::fprintf(stderr,
                     "usage: %s OUTPUT.jpg [--width N] [--height N] [--focal35 MM] [--tilt DEG] [--roll DEG] "
                     "[--barrel K] [--make TEXT] [--model TEXT] [--lens TEXT] [--lens-module FILE]\n",
                     argv[0]);
        return 2;
    }
    // Without a module the body has a full-frame sensor: its focal length is its 35 mm equivalent.
    double focalLength = options.camera.focal35mm;
    if (!options.lensModule.empty()) {
        DemoPicture::CalibratedLens lens;
        std::string error;
        if (lens.load(options.lensModule, options.make, options.model, &error)) {
            focalLength = options.camera.focal35mm / lens.bodyCropFactor();
            options.camera.lensRadius = lens.radiusAt(focalLength, options.camera.width, options.camera.height, &error);
        }
        if (!options.camera.lensRadius) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    const DemoPicture::DemoScene scene(options.camera);
    Orvo::PixelData* pixels = render(scene);
    Orvo::Image* image = pixels && !pixels->IsInvalid() ? Orvo::CreateImageFromPixelData(pixels) : nullptr;
    if (pixels)
        Orvo::PixelData::Destroy(pixels);
    if (!image) {
        std::fprintf(stderr, "no memory for a %d x %d picture\n", options.camera.width, options.camera.height);
        return 1;
    }
    Orvo::Exif* exif = new Orvo::Exif;
    const bool described = exif->SetValue(Orvo::Exif::kMetaDataMakerKey, options.make) &&
                           exif->SetValue(Orvo::Exif::kMetaDataModelKey, options.model) &&
                           exif->SetValue(Orvo::Exif::kMetaDataLensModelKey, options.lens) &&
                           exif->SetValue(Orvo::Exif::kMetaDataFocalLengthKey, focalLength) &&
                           exif->SetValue(Orvo::Exif::kMetaDataExifFocalLengthIn35mmFilmKey,
                                          int(std::lround(options.camera.focal35mm))) &&
                           exif->SetValue(Orvo::Exif::kMetaDataApertureKey, 8.0);
    image->SetExif(exif);
    exif->Release();
    const Orvo::FileFormat format =
        Orvo::GetFileFormatFromPath(options.output) == Orvo::kFileFormatTIFF ? Orvo::kFileFormatTIFF : Orvo::kFileFormatJPEG;
    Orvo::Dictionary saveOptions;
    if (format == Orvo::kFileFormatJPEG)
        saveOptions.SetValueForKey(Orvo::kImageSaveOptionJPEGQuality, 92);
    Orvo::StatusTemplate status;
    const bool saved = described && image->Save(options.output, format, saveOptions, &status);
    image->Release();
    if (!saved) {
        std::fprintf(stderr, "cannot write %s: %s\n", options.output.c_str(),
                     described ? status.GetMessage().c_str() : "the metadata was refused");
        return 1;
    }
    return 0;
}
