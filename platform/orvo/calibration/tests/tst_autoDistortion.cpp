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
    {
        Agent agent(picture);
        ASSERT_TRUE(agent.SetProfileWithOrientationCompensation(module, picture->GetExif(),
                                                                kProfileOrientationFromExif, ImageOrientation::kNone));
        Dictionary parameters;
        parameters.SetValueForKey("DistortionActive", Value(true));
        parameters.SetValueForKey("DistortionType", Value("Auto"));
        parameters.SetValueForKey("DistortionIntensity", Value(1.0));
        Filter* filter = new Filter;
        Target* target = agent.AddTarget(kCorrectionModeFinal, parameters, filter);
        filter->Release();
        ASSERT_NE(target, nullptr);

        int width = 0, height = 0;
        ASSERT_TRUE(target->ComputeScaledOutputSize(0, &width, &height));
        PixelData* block = PixelData::Create(kSampleTypeUInt8, kSampleLayoutRGBInterleaved, width, height);
        ASSERT_TRUE(target->ComputeScaledOutputImage(block, 0, nullptr));
        const Calibration::Straightness after =
            Calibration::measureGridStraightness(Calibration::gridDarkness(*block), shot.spacing);
        PixelData::Destroy(block);

        EXPECT_GE(after.lines, 40);
        EXPECT_LT(after.worstDeviation, 0.5);
    }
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
