// Opening a picture from a reduced decode first: the agent made with the reduced pixels has
// the geometry of the whole picture, its previews match those of the whole picture, and the
// whole picture takes over once it is given.

#include "DemoScene.h"
#include "Orvo/CorrectionEngine.h"
#include "Orvo/Framework.h"
#include "PublicTypesSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Orvo;

namespace {

// Odd sizes, so that the decoder's rounding up and the pyramid's rounding down differ.
constexpr int kWidth = 1601;
constexpr int kHeight = 1067;
constexpr int kPreviewLevel = 2;

using ImagePtr = std::unique_ptr<Image, ImageReleaser>;

Dictionary loadOptions()
{
    Dictionary options;
    options.SetValueForKey(kImageLoadOptionEXIFData, true);
    return options;
}

// Mean of the absolute differences of all samples of two 8-bit blocks of one size.
double meanAbsoluteDifference(const PixelData& a, const PixelData& b)
{
    double sum = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int i = 0; i < a.Width() * 3; ++i)
            sum += std::abs(int(a.Row(y)[i]) - int(b.Row(y)[i]));
    return sum / (double(a.Width()) * a.Height() * 3);
}

class ReducedOpening : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Engine::Configuration configuration;
        configuration.workerThreadCount = 4;
        ASSERT_TRUE(startEngine(configuration));
        path_ = new std::string(::testing::TempDir() + "/reduced-opening.jpg");
        writeCameraPicture(*path_);
    }
    static void TearDownTestSuite()
    {
        if (path_)
            std::filesystem::remove(*path_);
        delete path_;
        path_ = nullptr;
        Engine::Finalize();
    }

    // The demo scene as a camera JPEG: 4:2:0 chroma and the EXIF of a 24 mm full-frame lens,
    // which the volume correction needs.
    static void writeCameraPicture(const std::string& path)
    {
        DemoPicture::DemoCamera camera;
        camera.width = kWidth;
        camera.height = kHeight;
        const DemoPicture::DemoScene scene(camera);
        Block pixels = makeBlock(kSampleTypeUInt8, kWidth, kHeight);
        scene.renderRows(0, kHeight, pixels->Row(0), std::ptrdiff_t(pixels->Stride()));
        ImagePtr image(CreateImageFromPixelData(pixels.get()));
        Exif* exif = new Exif;
        exif->SetValue(Exif::kMetaDataMakerKey, "Lumaro");
        exif->SetValue(Exif::kMetaDataModelKey, "Demo Camera");
        exif->SetValue(Exif::kMetaDataFocalLengthKey, camera.focal35mm);
        exif->SetValue(Exif::kMetaDataExifFocalLengthIn35mmFilmKey, int(camera.focal35mm));
        image->SetExif(exif);
        exif->Release();
        Dictionary options;
        options.SetValueForKey(kImageSaveOptionJPEGQuality, 85);
        ASSERT_TRUE(image->Save(path, kFileFormatJPEG, options, nullptr));
    }

    static ImagePtr reducedPicture()
    {
        // The smallest reduction whose longer side stays at least a quarter of the picture's.
        ImagePtr image(LoadSmallImage(*path_, kFileFormatUnknown, (kWidth + 3) / 4, loadOptions(), nullptr));
        EXPECT_TRUE(image && image->Width() == (kWidth + 3) / 4 && image->Height() == (kHeight + 3) / 4);
        return image;
    }
    static ImagePtr wholePicture()
    {
        ImagePtr image(LoadFullImage(*path_, kFileFormatUnknown, loadOptions(), nullptr));
        EXPECT_TRUE(image);
        return image;
    }

    static Dictionary corrections()
    {
        Dictionary parameters = everyCorrection();
        parameters.SetValueForKey("AnamorphosisActive", true);
        parameters.SetValueForKey("AnamorphosisType", "Cylindrical");
        parameters.SetValueForKey("KeystoningHorizon", 3.0);
        parameters.SetValueForKey("CropActive", true);
        parameters.SetValueForKey("CropAuto", true);
        return parameters;
    }

    Block render(Agent& agent, int mode, int level, bool expectRendered = true)
    {
        Target* target = agent.AddTarget(mode, corrections(), filter_.get());
        EXPECT_TRUE(target);
        int width = 0;
        int height = 0;
        EXPECT_TRUE(target->ComputeScaledOutputSize(level, &width, &height));
        Block block = makeBlock(kSampleTypeUInt8, width, height);
        EXPECT_EQ(target->ComputeScaledOutputImage(block.get(), level, nullptr), expectRendered);
        agent.RemoveTarget(target->Name());
        return block;
    }

    std::unique_ptr<Filter, ImageReleaser> filter_{new Filter};
    static std::string* path_;
};

std::string* ReducedOpening::path_ = nullptr;

TEST_F(ReducedOpening, PreviewOfTheReducedDecodeMatchesTheWholePicture)
{
    const ImagePtr reduced = reducedPicture();
    const ImagePtr whole = wholePicture();
    Agent early(reduced.get());
    Agent opened(whole.get());

    // The geometry is the whole picture's at every level.
    for (int level : {0, 1, kPreviewLevel, 4}) {
        Target* a = early.AddTarget(kCorrectionModeInteractive, corrections(), filter_.get());
        Target* b = opened.AddTarget(kCorrectionModeInteractive, corrections(), filter_.get());
        int widths[2] = {};
        int heights[2] = {};
        ASSERT_TRUE(a->ComputeScaledOutputSize(level, &widths[0], &heights[0]));
        ASSERT_TRUE(b->ComputeScaledOutputSize(level, &widths[1], &heights[1]));
        EXPECT_EQ(widths[0], widths[1]) << "level " << level;
        EXPECT_EQ(heights[0], heights[1]) << "level " << level;
        EXPECT_EQ(a->GetOutputParams(level, true).StringRepr(), b->GetOutputParams(level, true).StringRepr());
    }

    const Block fromReduced = render(early, kCorrectionModeInteractive, kPreviewLevel);
    const Block fromWhole = render(opened, kCorrectionModeInteractive, kPreviewLevel);
    ASSERT_EQ(fromReduced->Width(), fromWhole->Width());
    ASSERT_EQ(fromReduced->Height(), fromWhole->Height());
    const double difference = meanAbsoluteDifference(*fromReduced, *fromWhole);
    EXPECT_LE(difference, 2.0);
    // Two decodes of one file are never identical: the reduced pixels were the ones sampled.
    EXPECT_GT(difference, 0.0);
}

TEST_F(ReducedOpening, WholePictureTakesOverOnceGiven)
{
    const ImagePtr reduced = reducedPicture();
    const ImagePtr whole = wholePicture();
    Agent early(reduced.get());
    Agent opened(whole.get());

    // Saved pictures never come from the reduced pixels.
    render(early, kCorrectionModeFinal, 0, false);
    EXPECT_EQ(early.GetImage(), reduced.get());

    // Completed while another thread renders previews of the reduced pixels.
    std::thread previews([&] {
        for (int i = 0; i < 4; ++i)
            render(early, kCorrectionModeInteractive, kPreviewLevel);
    });
    ASSERT_TRUE(early.CompleteImage(whole.get()));
    previews.join();
    EXPECT_EQ(early.GetImage(), whole.get());

    for (int mode : {kCorrectionModeInteractive, kCorrectionModeFinal})
        for (int level : {0, kPreviewLevel})
            EXPECT_TRUE(samePixels(*render(early, mode, level), *render(opened, mode, level)))
                << "mode " << mode << " level " << level;
}

TEST_F(ReducedOpening, OnlyTheWholePictureOfAReducedOneCompletesIt)
{
    const ImagePtr reduced = reducedPicture();
    const ImagePtr whole = wholePicture();
    const ImagePtr other(patternImage(kWidth - 1, kHeight));

    Agent alreadyWhole(whole.get());
    EXPECT_FALSE(alreadyWhole.CompleteImage(whole.get()));

    Agent early(reduced.get());
    EXPECT_FALSE(early.CompleteImage(nullptr));
    EXPECT_FALSE(early.CompleteImage(other.get()));
    EXPECT_FALSE(early.CompleteImage(reduced.get()));
    EXPECT_EQ(early.GetImage(), reduced.get());
    EXPECT_TRUE(early.CompleteImage(whole.get()));
    EXPECT_FALSE(early.CompleteImage(whole.get()));
}

} // namespace
