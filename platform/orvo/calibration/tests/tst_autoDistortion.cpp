// The whole road of an automatic distortion correction: a picture file with
// the metadata of a real camera body and lens, made through that lens's own
// distortion, matches its module in the generated list; the module from the
// local collection, set on the picture's agent, straightens the grid in the
// engine's "Auto" render. A picture of an unknown lens matches nothing.

#include "CafModuleFile.h"
#include "CalibratedLensGeometry.h"
#include "support/GridPicture.h"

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

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using namespace Orvo;
using Calibration::GreyPicture;

namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 600;
constexpr double kSpacing = 30.0;
// Grey levels of the grid's paper and ink.
constexpr float kPaper = 255.0f;
constexpr float kInk = 128.0f;
constexpr float kInkTolerance = 4.0f; // resampling may darken the ink a little

struct Lens
{
    const char* make;
    const char* model;
    const char* lensModel;
    double focalLength;
};

// Canon EF 15mm f/2.8 Fisheye on an EOS 5D Mark II: its strong distortion
// comes from the data.
const Lens kFisheye = {"Canon", "Canon EOS 5D Mark II", "EF15mm f/2.8 Fisheye", 15.0};
const char kFisheyeModule[] = "C1576a_000";

std::string sandboxPath(const std::string& name)
{
    const char* dir = std::getenv("TMPDIR");
    return (std::filesystem::path(dir ? dir : "/tmp") / name).string();
}

// Writes the grid as that lens draws it into a TIFF file with the lens's metadata.
std::string writeGridPicture(const Lens& lens, const std::string& moduleId, const std::string& name)
{
    Calibration::CafModuleData module;
    std::string detail;
    EXPECT_EQ(Calibration::readCafModuleFile(std::string(CAF_GENERATED_DIR "/") + moduleId + ".caf", moduleId,
                                             module, detail),
              Calibration::CafStatus::Ok);
    Calibration::CalibratedLensGeometry geometry;
    EXPECT_TRUE(geometry.prepare(module, lens.focalLength, 1.0, kWidth, kHeight, detail)) << detail;
    const GreyPicture grid = Calibration::drawDistortedGrid(geometry, kWidth, kHeight, kSpacing);

    PixelData* block = PixelData::Create(kSampleTypeUInt8, kSampleLayoutRGBInterleaved, kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = static_cast<unsigned char*>(block->Buffer()) + y * block->Stride();
        for (int x = 0; x < kWidth; ++x)
            row[3 * x] = row[3 * x + 1] = row[3 * x + 2] =
                static_cast<unsigned char>(kPaper - (kPaper - kInk) * grid.at(x, y) + 0.5f);
    }
    Image* image = CreateImageFromPixelData(block);
    PixelData::Destroy(block);
    Exif* exif = image->GetExif();
    EXPECT_TRUE(exif->SetValue(Exif::kMetaDataMakerKey, Value(lens.make)));
    EXPECT_TRUE(exif->SetValue(Exif::kMetaDataModelKey, Value(lens.model)));
    EXPECT_TRUE(exif->SetValue(Exif::kMetaDataLensModelKey, Value(lens.lensModel)));
    EXPECT_TRUE(exif->SetValue(Exif::kMetaDataFocalLengthKey, Value(lens.focalLength)));

    const std::string path = sandboxPath(name);
    StatusTemplate status;
    EXPECT_TRUE(image->Save(path, kFileFormatTIFF, Dictionary(), &status)) << status.GetMessage();
    image->Release();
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

// Darker than the ink is the black the renderer puts where the picture ends.
GreyPicture darknessOf(const PixelData& block)
{
    GreyPicture picture{block.Width(), block.Height(), std::vector<float>(size_t(block.Width()) * block.Height())};
    for (int y = 0; y < block.Height(); ++y) {
        const auto* row = static_cast<const unsigned char*>(block.Buffer()) + y * block.Stride();
        for (int x = 0; x < block.Width(); ++x)
            picture.darkness[size_t(y) * block.Width() + x] =
                row[3 * x + 1] < kInk - kInkTolerance ? -1.0f
                                                      : std::min(1.0f, (kPaper - row[3 * x + 1]) / (kPaper - kInk));
    }
    return picture;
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
    Image* picture = loadPicture(writeGridPicture(kFisheye, kFisheyeModule, "fisheye-grid.tif"));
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
        const Calibration::Straightness after = Calibration::measureGridStraightness(darknessOf(*block), kSpacing);
        PixelData::Destroy(block);

        EXPECT_GE(after.lines, 40);
        EXPECT_LT(after.worstDeviation, 0.5);
    }
    module->Release();
    picture->Release();
}

TEST_F(AutoDistortion, AnUnknownLensMatchesNothing)
{
    const Lens unknown = {"Canon", "Canon EOS 5D Mark II", "EF99mm f/9 Imaginary", 15.0};
    Image* picture = loadPicture(writeGridPicture(unknown, kFisheyeModule, "unknown-grid.tif"));
    ASSERT_NE(picture, nullptr);
    std::vector<std::string> ids;
    EXPECT_TRUE(list.GetMatchingModules(picture->GetExif(), &ids));
    EXPECT_TRUE(ids.empty());
    picture->Release();
}
