// The whole road of an automatic distortion correction: a picture file with
// the metadata of a real camera body and lens, made through that lens's own
// distortion, matches its module in the generated list; the module from the
// local collection, set on the picture's agent, straightens the grid in the
// engine's "Auto" render. A picture of an unknown lens matches nothing.

#include "support/LensGridPicture.h"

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
#include <filesystem>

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

Image* loadPicture(const std::string& path)
{
    Dictionary options;
    options.SetValueForKey(kImageLoadOptionEXIFData, Value(true));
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

// Straightness of the grid after an "Auto" render of `picture` with `module` at `intensity`.
Calibration::Straightness straightnessAfterAuto(Image* picture, CalibrationModule* module, double intensity,
                                                double spacing)
{
    Calibration::Straightness straightness;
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
    EXPECT_NE(target, nullptr);
    int width = 0, height = 0;
    if (!target || !target->ComputeScaledOutputSize(0, &width, &height)) {
        ADD_FAILURE() << "no output size at intensity " << intensity;
        return straightness;
    }
    PixelData* block = PixelData::Create(kSampleTypeUInt8, kSampleLayoutRGBInterleaved, width, height);
    EXPECT_TRUE(target->ComputeScaledOutputImage(block, 0, nullptr)) << "intensity " << intensity;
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
