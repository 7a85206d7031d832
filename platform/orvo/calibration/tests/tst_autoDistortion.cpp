// The whole road of an automatic distortion correction: a picture file with
// the metadata of a real camera body and lens, made through that lens's own
// distortion, matches its module in the generated list; the module from the
// local collection, set on the picture's agent, straightens the grid in the
// engine's "Auto" render. A picture of an unknown lens matches nothing.

#include "support/LensGridPicture.h"

#include "CafModuleFile.h"

#include "Orvo/Agent.h"
#include "Orvo/CAFList.h"
#include "Orvo/CalibrationModule.h"
#include "Orvo/Corrections.h"
#include "Orvo/Engine.h"
#include "Orvo/Exif.h"
#include "Orvo/Filter.h"
#include "Orvo/Image.h"
#include "Orvo/ImageIO.h"
#include "Orvo/PixelData.h"
#include "Orvo/Target.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

using namespace Orvo;

namespace {

using Calibration::LensGridShot;

// Canon EF 15mm f/2.8 Fisheye on an EOS 5D Mark II: its strong distortion
// comes from the data.
const char kFisheyeModule[] = "C1576a_000";

LensGridShot fisheyeShot(const char* lensModel)
{
    return {"Canon", "Canon EOS 5D Mark II", lensModel, 15.0,
            std::string(CAF_GENERATED_DIR "/") + kFisheyeModule + ".caf", kFisheyeModule};
}

std::string sandboxPath(const std::string& name)
{
    const char* dir = std::getenv("TMPDIR");
    return (std::filesystem::path(dir ? dir : "/tmp") / name).string();
}

// Writes the grid as the shot's lens draws it into a TIFF file with the shot's metadata.
std::string writeGridPicture(const LensGridShot& shot, const std::string& name)
{
    const std::string path = sandboxPath(name);
    std::string error;
    EXPECT_TRUE(Calibration::writeLensGridPicture(path, shot, error)) << error;
    return path;
}

constexpr uint8_t kPlainGrey = 128;

// A plain grey picture whose metadata name a body the module serves and a focal length.
Image* pictureForBody(const std::string& bodyIdentifier, double focalLength, int width, int height)
{
    // An identifier is "<maker key>:<model without the maker>", which these names give back.
    const size_t colon = bodyIdentifier.find(':');
    PixelData* block = PixelData::Create(kSampleTypeUInt8, kSampleLayoutRGBInterleaved, width, height);
    for (int y = 0; y < height; ++y)
        std::memset(static_cast<uint8_t*>(block->Buffer()) + y * block->Stride(), kPlainGrey, 3 * width);
    Image* image = CreateImageFromPixelData(block);
    PixelData::Destroy(block);
    Exif* exif = image->GetExif();
    exif->SetValue(Exif::kMetaDataMakerKey, Value(bodyIdentifier.substr(0, colon)));
    exif->SetValue(Exif::kMetaDataModelKey, Value(bodyIdentifier.substr(colon + 1)));
    exif->SetValue(Exif::kMetaDataFocalLengthKey, Value(focalLength));
    return image;
}

Image* loadPicture(const std::string& path)
{
    Dictionary options;
    options.SetValueForKey(kImageLoadOptionEXIFData, Value(true));
    options.SetValueForKey(kImageLoadOptionEXIFMakerNote, Value(true));
    StatusTemplate status;
    Image* image = LoadFullImage(path, kFileFormatUnknown, options, &status);
    EXPECT_NE(image, nullptr) << status.GetMessage();
    return image;
}

class AutoDistortion : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Engine::Configuration configuration;
        configuration.workerThreadCount = 2;
        ASSERT_TRUE(Engine::Initialize(configuration));
        Engine::RegisterCorrection(DistortionCorrection::CreateV2());
    }
    static void TearDownTestSuite() { Engine::Finalize(); }

    void SetUp() override { ASSERT_TRUE(list.LoadDB(CAF_GENERATED_DIR "/CAFList100.db")); }

    CAFList list{""};
};

// The "Auto" render of `picture` with `module` at `intensity` into a new
// block, or null (with the failure recorded) when it does not render.
PixelData* renderAuto(Image* picture, CalibrationModule* module, double intensity)
{
    Agent agent(picture);
    EXPECT_TRUE(agent.SetProfileWithOrientationCompensation(module, picture->GetExif(), kProfileOrientationFromExif,
                                                            ImageOrientation::kNone));
    Dictionary parameters;
    parameters.SetValueForKey("DistortionActive", Value(true));
    parameters.SetValueForKey("DistortionType", Value("Auto"));
    parameters.SetValueForKey("DistortionIntensity", Value(intensity));
    Filter* filter = new Filter;
    Target* target = agent.AddTarget(kCorrectionModeFinal, parameters, filter);
    filter->Release();
    int width = 0, height = 0;
    if (!target || !target->ComputeScaledOutputSize(0, &width, &height)) {
        ADD_FAILURE() << "no output size at intensity " << intensity;
        return nullptr;
    }
    PixelData* block = PixelData::Create(kSampleTypeUInt8, kSampleLayoutRGBInterleaved, width, height);
    if (!target->ComputeScaledOutputImage(block, 0, nullptr)) {
        ADD_FAILURE() << "no render at intensity " << intensity;
        PixelData::Destroy(block);
        return nullptr;
    }
    return block;
}

// Straightness of the grid after an "Auto" render of `picture` with `module` at `intensity`.
Calibration::Straightness straightnessAfterAuto(Image* picture, CalibrationModule* module, double intensity,
                                                double spacing)
{
    Calibration::Straightness straightness;
    PixelData* block = renderAuto(picture, module, intensity);
    if (!block)
        return straightness;
    straightness = Calibration::measureGridStraightness(Calibration::gridDarkness(*block), spacing);
    PixelData::Destroy(block);
    return straightness;
}

} // namespace

TEST_F(AutoDistortion, StraightensAGridShotThroughARealLens)
{
    const LensGridShot shot = fisheyeShot("EF15mm f/2.8 Fisheye");
    Image* picture = loadPicture(writeGridPicture(shot, "fisheye-grid.tif"));
    ASSERT_NE(picture, nullptr);

    std::vector<std::string> ids;
    ASSERT_TRUE(list.GetMatchingModules(picture->GetExif(), &ids));
    ASSERT_FALSE(ids.empty());
    const std::string cid = list.GetModuleInfo(ids.front()).GetValueForKey("cid").AsString();
    EXPECT_EQ(cid, kFisheyeModule);

    CalibrationModule* module = new CalibrationModule(std::string(CAF_COLLECTION_DIR "/") + cid + ".caf");
    StatusTemplate status;
    ASSERT_TRUE(module->Load(&status)) << status.GetMessage();
    const Calibration::Straightness after = straightnessAfterAuto(picture, module, 1.0, shot.spacing);
    EXPECT_GE(after.lines, 40);
    EXPECT_LT(after.worstDeviation, 0.5);
    module->Release();
    picture->Release();
}

// "DistortionIntensity" blends the calibrated correction with none: the grid
// bends less and less as the intensity rises.
TEST_F(AutoDistortion, IntensityScalesTheCorrection)
{
    const LensGridShot shot = fisheyeShot("EF15mm f/2.8 Fisheye");
    Image* picture = loadPicture(writeGridPicture(shot, "fisheye-grid.tif"));
    ASSERT_NE(picture, nullptr);
    CalibrationModule* module = new CalibrationModule(std::string(CAF_COLLECTION_DIR "/") + kFisheyeModule + ".caf");
    ASSERT_TRUE(module->Load());
    const double none = straightnessAfterAuto(picture, module, 0.0, shot.spacing).worstDeviation;
    const double half = straightnessAfterAuto(picture, module, 0.5, shot.spacing).worstDeviation;
    const double full = straightnessAfterAuto(picture, module, 1.0, shot.spacing).worstDeviation;
    EXPECT_GT(none, 10.0) << "the lens bends the grid";
    EXPECT_LT(half, 0.8 * none);
    EXPECT_GT(half, 5.0 * full);
    EXPECT_LT(full, 0.5);
    module->Release();
    picture->Release();
}

TEST_F(AutoDistortion, AnUnknownLensMatchesNothing)
{
    Image* picture = loadPicture(writeGridPicture(fisheyeShot("EF99mm f/9 Imaginary"), "unknown-grid.tif"));
    ASSERT_NE(picture, nullptr);
    std::vector<std::string> ids;
    EXPECT_TRUE(list.GetMatchingModules(picture->GetExif(), &ids));
    EXPECT_TRUE(ids.empty());
    picture->Release();
}

// Real cameras' JPEGs: two Panasonic DMC-GF1 pictures at 20 mm from Debian's
// gdk-pixbuf test files. The camera names its lens only in its maker note
// ("LUMIX G 20/F1.7"); the picture opens with that lens's module matched,
// and "Auto" changes the render.
TEST_F(AutoDistortion, RealCameraPicturesFindTheirModuleThroughTheMakerNote)
{
    for (const char* name : {"bug725582-testrotate.jpg", "bug143608-comment.jpg"}) {
        SCOPED_TRACE(name);
        Image* picture = loadPicture(std::string("/usr/libexec/installed-tests/gdk-pixbuf/") + name);
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->GetExif()->GetValue(Exif::kMetaDataLensModelKey).AsString().empty());
        std::vector<std::string> ids;
        ASSERT_TRUE(list.GetMatchingModules(picture->GetExif(), &ids));
        ASSERT_EQ(ids.size(), 1u);
        const std::string cid = list.GetModuleInfo(ids.front()).GetValueForKey("cid").AsString();
        EXPECT_EQ(cid, "C55968a_000"); // Lumix G 20mm f/1.7 Asph., not its second generation

        CalibrationModule* module = new CalibrationModule(std::string(CAF_COLLECTION_DIR "/") + cid + ".caf");
        ASSERT_TRUE(module->Load());
        PixelData* untouched = renderAuto(picture, module, 0.0);
        PixelData* corrected = renderAuto(picture, module, 1.0);
        ASSERT_TRUE(untouched && corrected);
        // The lens's barrel distortion is taken out: the picture grows, and its pixels move.
        EXPECT_GE(corrected->Width() * corrected->Height(), untouched->Width() * untouched->Height());
        int differingRows = 0;
        const int width = std::min(untouched->Width(), corrected->Width());
        const int height = std::min(untouched->Height(), corrected->Height());
        for (int y = 0; y < height; ++y)
            differingRows += std::memcmp(static_cast<const uint8_t*>(untouched->Buffer()) + y * untouched->Stride(),
                                         static_cast<const uint8_t*>(corrected->Buffer()) + y * corrected->Stride(),
                                         3 * width) != 0;
        EXPECT_GT(differingRows, height / 2);
        PixelData::Destroy(untouched);
        PixelData::Destroy(corrected);
        module->Release();
        picture->Release();
    }
}

// Every module of the local collection corrects a picture of the first body
// it serves at the shortest and the longest focal length it was calibrated
// at, with the whole picture kept: even the strongest barrel calibrations.
TEST_F(AutoDistortion, EveryCalibratedLensRendersAtBothEndsOfItsRange)
{
    int rendered = 0;
    for (const auto& entry : std::filesystem::directory_iterator(CAF_COLLECTION_DIR)) {
        Calibration::CafModuleData data;
        std::string detail;
        ASSERT_EQ(Calibration::readCafModuleFile(entry.path().string(), std::string(), data, detail),
                  Calibration::CafStatus::Ok)
            << entry.path() << " " << detail;
        CalibrationModule* module = new CalibrationModule(entry.path().string());
        ASSERT_TRUE(module->Load());
        for (double focal : {data.samples.front().focalLength, data.samples.back().focalLength}) {
            Image* picture = pictureForBody(data.bodies.front().identifier, focal, 150, 100);
            SCOPED_TRACE(data.moduleId + " " + data.lensModel + " at " + std::to_string(focal) + " mm");
            PixelData* block = renderAuto(picture, module, 1.0);
            if (block) {
                ++rendered;
                // The middle of the picture stays in the middle of the corrected one.
                const uint8_t* middle = static_cast<const uint8_t*>(block->Buffer()) +
                                        block->Height() / 2 * block->Stride() + block->Width() / 2 * 3;
                EXPECT_EQ(middle[1], kPlainGrey);
                PixelData::Destroy(block);
            }
            picture->Release();
        }
        module->Release();
    }
    std::cout << rendered << " renders of the collection's lenses\n";
    EXPECT_GT(rendered, 2000);
}
