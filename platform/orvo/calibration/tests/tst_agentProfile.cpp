// The agent's calibration profile: which modules it applies to a picture.

#include "Orvo/Agent.h"
#include "Orvo/CalibrationModule.h"
#include "Orvo/Corrections.h"
#include "Orvo/Engine.h"
#include "Orvo/Exif.h"
#include "Orvo/Filter.h"
#include "Orvo/Image.h"
#include "Orvo/ImageIO.h"
#include "Orvo/PixelData.h"
#include "Orvo/Target.h"

#include "AgentPrivate.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

using namespace Orvo;

namespace {

const std::string kGeneratedDir = CAF_GENERATED_DIR;

Image* pictureFrom(const char* make, const char* model, double focalLength, int width = 90, int height = 60)
{
    PixelData* block = PixelData::Create(kSampleTypeUInt8, kSampleLayoutRGBInterleaved, width, height);
    Image* image = CreateImageFromPixelData(block);
    PixelData::Destroy(block);
    Exif* exif = image->GetExif();
    EXPECT_TRUE(exif->SetValue(Exif::kMetaDataMakerKey, Value(make)));
    EXPECT_TRUE(exif->SetValue(Exif::kMetaDataModelKey, Value(model)));
    if (focalLength > 0.0) {
        EXPECT_TRUE(exif->SetValue(Exif::kMetaDataFocalLengthKey, Value(focalLength)));
    }
    return image;
}

CalibrationModule* loadedModule(const std::string& id)
{
    CalibrationModule* module = new CalibrationModule(kGeneratedDir + "/" + id + ".caf");
    EXPECT_TRUE(module->Load());
    return module;
}

Dictionary distortionOfType(const char* type)
{
    Dictionary parameters;
    parameters.SetValueForKey("DistortionActive", Value(true));
    parameters.SetValueForKey("DistortionType", Value(type));
    return parameters;
}

// A running engine with the distortion correction, a module of a Canon
// wide-angle lens and a filter.
class AgentProfileRendering : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Engine::Configuration configuration;
        configuration.workerThreadCount = 1;
        ASSERT_TRUE(Engine::Initialize(configuration));
        Engine::RegisterCorrection(DistortionCorrection::CreateV2());
        module = loadedModule("C15515a_000");
        filter = new Filter;
    }
    void TearDown() override
    {
        if (filter)
            filter->Release();
        if (module)
            module->Release();
        Engine::Finalize();
    }

    CalibrationModule* module = nullptr;
    Filter* filter = nullptr;
};

} // namespace

TEST(AgentProfile, AppliesAModuleOnlyToTheBodiesItServes)
{
    CalibrationModule* module = loadedModule("C15515a_000");
    struct Case
    {
        const char* what;
        const char* make;
        const char* model;
        double focalLength;
        bool usable;
    };
    const Case cases[] = {
        {"its body", "Canon", "Canon EOS 5D Mark III", 14.0, true},
        {"another body of the mount", "Canon", "Canon EOS 6D", 14.0, true},
        {"a body of another maker", "NIKON CORPORATION", "NIKON D800", 14.0, false},
        {"no focal length", "Canon", "Canon EOS 5D Mark III", 0.0, false},
    };
    for (const Case& c : cases) {
        Image* image = pictureFrom(c.make, c.model, c.focalLength);
        {
            Agent agent(image);
            EXPECT_TRUE(agent.SetProfileWithOrientationCompensation(module, image->GetExif(),
                                                                    kProfileOrientationFromExif,
                                                                    ImageOrientation::kNone));
            EXPECT_EQ(agent.GetProfile(), module) << c.what;
            const auto profile = agent.GetPrivate().profile.current();
            ASSERT_TRUE(profile) << c.what;
            EXPECT_EQ(profile->geometry != nullptr, c.usable) << c.what;
            EXPECT_EQ(profile->unusableReason.empty(), c.usable) << c.what << ": " << profile->unusableReason;
        }
        image->Release();
    }
    EXPECT_EQ(module->RetainCount(), 1);
    module->Release();
}

// A render keeps the profile it took even when the agent is given another.
TEST(AgentProfile, ARenderKeepsItsProfileWhenTheAgentChangesIt)
{
    CalibrationModule* module = loadedModule("C1576a_000");
    Image* image = pictureFrom("Canon", "Canon EOS 5D Mark II", 15.0);
    {
        Agent agent(image);
        ASSERT_TRUE(agent.SetProfile(module));
        const auto taken = agent.GetPrivate().profile.current();
        ASSERT_TRUE(taken && taken->geometry);
        EXPECT_TRUE(agent.SetProfile(nullptr));
        EXPECT_EQ(agent.GetProfile(), nullptr);
        EXPECT_EQ(module->RetainCount(), 2); // held by the render's profile only
        EXPECT_GT(taken->geometry->sourceRadius(50.0), 0.0);
    }
    EXPECT_EQ(module->RetainCount(), 1);
    image->Release();
    module->Release();
}

// A picture that tells its focal length but not its sensor size gets its
// field of view from the crop factor of its calibration module, and only
// from a module that serves its camera: the sensor of another body says
// nothing about this one. The manual fisheye correction uses that field of
// view when it is known.
TEST_F(AgentProfileRendering, OnlyAModuleOfThePicturesCameraTellsItsFieldOfView)
{
    const Dictionary fisheye = distortionOfType("Fisheye");

    // Output size of the fisheye correction without and with the module.
    const auto outputSizes = [&](const char* make, const char* model) {
        Image* image = pictureFrom(make, model, 14.0, 300, 200);
        std::pair<int, int> sizes[2] = {};
        {
            Agent agent(image);
            for (std::pair<int, int>& size : sizes) {
                Target* target = agent.AddTarget(kCorrectionModeInteractive, fisheye, filter);
                EXPECT_TRUE(target && target->ComputeScaledOutputSize(0, &size.first, &size.second));
                if (target)
                    agent.RemoveTarget(target->Name());
                agent.SetProfile(module);
            }
        }
        image->Release();
        return std::make_pair(sizes[0], sizes[1]);
    };

    const auto otherBody = outputSizes("NIKON CORPORATION", "NIKON D800");
    EXPECT_EQ(otherBody.first, otherBody.second) << "a module of another camera changed the field of view";
    const auto servedBody = outputSizes("Canon", "Canon EOS 5D Mark III");
    EXPECT_NE(servedBody.first, servedBody.second) << "the module's crop factor gave no field of view";
}

// The automatic correction renders only with a module that serves the
// picture's camera; with another camera's module the render fails, and it
// draws nothing through that calibration.
TEST_F(AgentProfileRendering, AutomaticRenderFailsWithAModuleOfAnotherCamera)
{
    const Dictionary automatic = distortionOfType("Auto");

    struct Case
    {
        const char* make;
        const char* model;
        bool renders;
    };
    const Case cases[] = {{"Canon", "Canon EOS 5D Mark III", true}, {"NIKON CORPORATION", "NIKON D800", false}};
    for (const Case& c : cases) {
        Image* image = pictureFrom(c.make, c.model, 14.0, 300, 200);
        {
            Agent agent(image);
            agent.SetProfile(module);
            Target* target = agent.AddTarget(kCorrectionModeFinal, automatic, filter);
            ASSERT_NE(target, nullptr) << c.model;
            int width = 0, height = 0;
            EXPECT_EQ(target->ComputeScaledOutputSize(0, &width, &height), c.renders) << c.model;
            PixelData* block = PixelData::Create(kSampleTypeUInt8, kSampleLayoutRGBInterleaved,
                                                 c.renders ? width : 300, c.renders ? height : 200);
            EXPECT_EQ(target->ComputeScaledOutputImage(block, 0, nullptr), c.renders) << c.model;
            PixelData::Destroy(block);
        }
        image->Release();
    }
}

// A JPEG opens from a decode reduced by a power of two; the automatic correction of that
// decode has the geometry of the whole picture, as the same picture decoded whole has.
TEST_F(AgentProfileRendering, AReducedDecodeIsCorrectedAsTheWholePicture)
{
    const std::string path = ::testing::TempDir() + "/reduced-auto-distortion.jpg";
    Image* made = pictureFrom("Canon", "Canon EOS 5D Mark III", 14.0, 3000, 2000);
    StatusTemplate status;
    ASSERT_TRUE(made->Save(path, kFileFormatJPEG, Dictionary(), &status)) << status.GetMessage();
    made->Release();

    Dictionary options;
    options.SetValueForKey(kImageLoadOptionEXIFData, true);
    const auto outputSize = [&](Image* image) {
        std::pair<int, int> size;
        Agent agent(image);
        agent.SetProfile(module);
        Target* target = agent.AddTarget(kCorrectionModeInteractive, distortionOfType("Auto"), filter);
        EXPECT_TRUE(target && target->ComputeScaledOutputSize(0, &size.first, &size.second));
        image->Release();
        return size;
    };
    for (const unsigned int longSide : {1500u, 750u}) {
        Image* reduced = LoadSmallImage(path, kFileFormatJPEG, longSide, options, &status);
        ASSERT_TRUE(reduced) << status.GetMessage();
        ASSERT_EQ(reduced->Width(), longSide);
        Image* whole = LoadFullImage(path, kFileFormatJPEG, options, &status);
        ASSERT_TRUE(whole) << status.GetMessage();
        const std::pair<int, int> wholeSize = outputSize(whole);
        EXPECT_NE(wholeSize, std::make_pair(3000, 2000)) << "the module corrected nothing";
        EXPECT_EQ(outputSize(reduced), wholeSize) << "decoded at " << longSide;
    }
    std::remove(path.c_str());
}
