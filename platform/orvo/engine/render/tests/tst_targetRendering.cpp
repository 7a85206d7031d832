// The engine's targets, processes and point checks through the public interface, as the
// program calls them: parameter dictionaries in, pixels, sizes, points and output
// parameters out.

#include "Orvo/CorrectionEngine.h"
#include "Orvo/Framework.h"
#include "PublicTypesSupport.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using namespace Orvo;

namespace {

// Size of the pattern picture that each test starts from.
constexpr int kWidth = 320;
constexpr int kHeight = 200;

class TargetRendering : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Engine::Configuration configuration;
        configuration.workerThreadCount = 4;
        ASSERT_TRUE(startEngine(configuration));
    }
    static void TearDownTestSuite() { Engine::Finalize(); }

    // Runs before each test and makes a new picture, agent and filter, so no target carries over
    // between tests.
    void SetUp() override
    {
        image_.reset(patternImage(kWidth, kHeight));
        agent_ = std::make_unique<Agent>(image_.get());
        filter_.reset(new Filter);
    }

    // Uses interactive mode unless another is asked for; every target shares the fixture's filter.
    Target* addTarget(const Dictionary& parameters, int mode = kCorrectionModeInteractive)
    {
        return agent_->AddTarget(mode, parameters, filter_.get());
    }

    // Sizes are checked with EXPECT, so on failure the test goes on and renders into a 0 x 0
    // block.
    Block renderAll(Target* target, int level, int sampleType = kSampleTypeUInt8)
    {
        int width = 0;
        int height = 0;
        EXPECT_TRUE(target->ComputeScaledOutputSize(level, &width, &height));
        Block block = makeBlock(sampleType, width, height);
        EXPECT_TRUE(target->ComputeScaledOutputImage(block.get(), level, nullptr));
        return block;
    }

    // Members are destroyed in reverse order, so the filter and the agent go before the picture
    // the agent was built on.
    std::unique_ptr<Image, ImageReleaser> image_;
    std::unique_ptr<Agent> agent_;
    std::unique_ptr<Filter, ImageReleaser> filter_;
};

// Keystoning by horizon angle with the centre kept, and the output capped by OutputImageMaxSize
// 120.
Dictionary keystoningHorizon(double degrees)
{
    Dictionary parameters;
    parameters.SetValueForKey("KeystoningActive", true);
    parameters.SetValueForKey("KeystoningHorizon", degrees);
    parameters.SetValueForKey("KeystoningKeepCenter", true);
    parameters.SetValueForKey("OutputImageMaxSize", 120.0);
    return parameters;
}

} // namespace

TEST_F(TargetRendering, UncorrectedPictureComesBackUnchangedAtEightAndSixteenBits)
{
    Target* target = addTarget(Dictionary());
    const Block eight = renderAll(target, 0);
    const Block sixteen = renderAll(target, 0, kSampleTypeUInt16);
    const PixelData* input = image_->GetPixelData();
    ASSERT_EQ(eight->Width(), kWidth);
    for (int y = 0; y < kHeight; ++y) {
        // At 8 bits, the output rows equal the input rows byte for byte.
        ASSERT_EQ(0, std::memcmp(eight->Row(y), input->Row(y), kWidth * 3)) << "row " << y;
        const auto* wide = reinterpret_cast<const std::uint16_t*>(sixteen->Row(y));
        // 16-bit samples are the 8-bit ones times 257, so 255 becomes 65535 and 1 becomes 257.
        for (int i = 0; i < kWidth * 3; ++i)
            ASSERT_EQ(wide[i], input->Row(y)[i] * 257);
    }
}

TEST_F(TargetRendering, SubImageIsThePartOfTheFullImage)
{
    Dictionary parameters = keystoningHorizon(4.0);
    parameters.SetValueForKey("DistortionActive", true);
    parameters.SetValueForKey("DistortionType", "Barrel");
    parameters.SetValueForKey("DistortionIntensity", 0.6);
    parameters.SetValueForKey("OutputRotation", 3);
    Target* target = addTarget(parameters);
    // Renders the level-1 output, which is half of level 0 on each side, as the region below
    // shows.
    const Block full = renderAll(target, 1);
    // The region (20, 30, 100, 60) of the level-0 output, at level 1.
    Block part = makeBlock(kSampleTypeUInt8, 50, 30);
    // The region is given in level-0 pixels and comes out halved: (20, 30, 100, 60) becomes 50 x
    // 30 at column 10, row 15 of the level-1 output. The loop reads that column as byte offset 10
    // x 3.
    ASSERT_TRUE(target->ComputeScaledOutputSubImageBitShiftApprox(part.get(), 1, 20, 30, 100, 60, nullptr));
    for (int y = 0; y < 30; ++y)
        ASSERT_EQ(0, std::memcmp(part->Row(y), full->Row(15 + y) + 10 * 3, 50 * 3)) << "row " << y;
}

TEST_F(TargetRendering, PositiveHorizonTurnsAHorizontalLineClockwise)
{
    Target* target = addTarget(keystoningHorizon(5.0));
    float x1, y1, x2, y2;
    // Two input points on row 100, 200 pixels apart, make a horizontal line.
    ASSERT_TRUE(target->ProjectPointCoordinates(0, "InputImage", "OutputImage", 60, 100, &x1, &y1));
    ASSERT_TRUE(target->ProjectPointCoordinates(0, "InputImage", "OutputImage", 260, 100, &x2, &y2));
    // On screen (y downwards) the right end goes down: the horizon tool reads -5 degrees.
    EXPECT_NEAR(std::atan2(y2 - y1, x2 - x1) * 180 / M_PI, 5.0, 1e-3);
    float bx, by;
    // Projecting back to the input must land on the starting point within 1e-3.
    ASSERT_TRUE(target->ProjectPointCoordinates(0, "OutputImage", "InputImage", x2, y2, &bx, &by));
    EXPECT_NEAR(bx, 260, 1e-3);
    EXPECT_NEAR(by, 100, 1e-3);
}

TEST_F(TargetRendering, OutputParametersTellTheHomographyAndTheAutomaticCrop)
{
    // Horizon mode alone gives no updated homography, but it does give an automatic crop of four
    // numbers.
    Target* plain = addTarget(keystoningHorizon(2.0));
    Dictionary output;
    ASSERT_TRUE(plain->CollectPreparedParameters(0, &output));
    EXPECT_EQ(output.GetValueForKey("KeystoningUpdatedHomographyForward").AsValueArray().Count(), 0);
    EXPECT_EQ(output.GetValueForKey("CropRectAuto").AsValueArray().Count(), 4);

    Dictionary tool = keystoningHorizon(0.0);
    tool.SetValueForKey("KeystoningMode", "Rectangle");
    // Eight numbers make four points as x, y pairs in fractions of the picture; the first point is
    // read below as (0.3 x 320, 0.25 x 200) = (96, 50).
    tool.SetValueForKey("KeystoningPoints", numbers({0.3, 0.25, 0.25, 0.8, 0.8, 0.75, 0.7, 0.2}));
    Target* rectangle = addTarget(tool);
    Dictionary withPoints;
    ASSERT_TRUE(rectangle->CollectPreparedParameters(0, &withPoints));
    const ValueArray& forward = withPoints.GetValueForKey("KeystoningUpdatedHomographyForward").AsValueArray();
    const ValueArray& backward = withPoints.GetValueForKey("KeystoningUpdatedHomographyBackward").AsValueArray();
    // Each holds nine numbers, a 3 x 3 matrix stored by rows.
    ASSERT_EQ(forward.Count(), 9);
    ASSERT_EQ(backward.Count(), 9);
    // The forward homography takes the first keystoning point where the projection puts it.
    const double px = 0.3 * kWidth, py = 0.25 * kHeight;
    // The third row, dotted with (x, y, 1), gives the divisor of both coordinates.
    const double w = forward[6].AsDouble() * px + forward[7].AsDouble() * py + forward[8].AsDouble();
    float ox, oy;
    ASSERT_TRUE(rectangle->ProjectPointCoordinates(0, "InputImage", "OutputImage", float(px), float(py), &ox, &oy));
    // The first and second rows, divided by w, give the projected x and y, which must match
    // ProjectPointCoordinates.
    EXPECT_NEAR((forward[0].AsDouble() * px + forward[1].AsDouble() * py + forward[2].AsDouble()) / w, ox, 1e-3);
    EXPECT_NEAR((forward[3].AsDouble() * px + forward[4].AsDouble() * py + forward[5].AsDouble()) / w, oy, 1e-3);

    // After a render the same parameters come back for that level.
    renderAll(rectangle, 1);
    // After the level-1 render, that level's output parameters equal those collected at level 0;
    // level 2 was never rendered and has none.
    EXPECT_EQ(rectangle->GetOutputParams(1, false), withPoints);
    EXPECT_TRUE(rectangle->GetOutputParams(2, false).IsEmpty());
}

TEST_F(TargetRendering, CorrectionsThatCannotBeAppliedFailTheRender)
{
    Dictionary automatic;
    automatic.SetValueForKey("DistortionActive", true);
    automatic.SetValueForKey("DistortionType", "Auto");
    int width = 0, height = 0;
    // Automatic distortion cannot be applied here, so even the size computation fails.
    EXPECT_FALSE(addTarget(automatic)->ComputeScaledOutputSize(0, &width, &height));

    Dictionary crossing = keystoningHorizon(0.0);
    crossing.SetValueForKey("KeystoningMode", "Parallel");
    // Parallel mode with these points fails at every call that needs the correction: size, render
    // and parameter collection.
    crossing.SetValueForKey("KeystoningPoints", numbers({0.05, 0.0, 0.45, 0.6, 0.55, 0.6, 0.95, 0.0}));
    Target* target = addTarget(crossing);
    EXPECT_FALSE(target->ComputeScaledOutputSize(0, &width, &height));
    // Uses a block of the input size, because the failed size computation gives none.
    Block block = makeBlock(kSampleTypeUInt8, kWidth, kHeight);
    EXPECT_FALSE(target->ComputeScaledOutputImage(block.get(), 0, nullptr));
    Dictionary output;
    EXPECT_FALSE(target->CollectPreparedParameters(0, &output));
}

TEST_F(TargetRendering, CropRectangleBeyondTheFrameIsCutToIt)
{
    // Normalised rectangles far outside the frame (a damaged saved state) cut to the frame,
    // or to nothing, and never wrap around in pixel arithmetic.
    struct Case {
        const char* name;
        std::initializer_list<double> rect;
        bool renders;
        int width;
        int height;
    };
    // The first crop keeps x from 0.25 to the frame's edge, giving 240 x 100. The second ends at
    // -1e9 + 1e9 + 0.5 = 0.5, giving 160 x 200. The third has a negative width and no area.
    const Case cases[] = {
        {"reaching far right", {0.25, 0.25, 1e9, 0.5}, true, kWidth * 3 / 4, kHeight / 2},
        {"starting far left", {-1e9, 0.0, 1e9 + 0.5, 1.0}, true, kWidth / 2, kHeight},
        {"far outside on both sides", {6859272.8, 0.0, -3734272.8, 1.0}, false, 0, 0},
    };
    for (const Case& c : cases) {
        Dictionary parameters;
        parameters.SetValueForKey("CropActive", true);
        parameters.SetValueForKey("CropRect", numbers(c.rect));
        int width = 0;
        int height = 0;
        // Sizes are checked only when the crop is expected to render.
        EXPECT_EQ(addTarget(parameters)->ComputeScaledOutputSize(0, &width, &height), c.renders) << c.name;
        if (c.renders) {
            EXPECT_EQ(width, c.width) << c.name;
            EXPECT_EQ(height, c.height) << c.name;
        }
    }
}

TEST_F(TargetRendering, NumbersThatAreNotFiniteCountAsAbsent)
{
    Dictionary plain;
    plain.SetValueForKey("AnamorphosisActive", true);
    plain.SetValueForKey("AnamorphosisType", "Cylindrical");
    // The reference has the same switches, with no strengths and no keystoning.
    plain.SetValueForKey("OutputRotation", 1);
    int expectedWidth = 0;
    int expectedHeight = 0;
    ASSERT_TRUE(addTarget(plain)->ComputeScaledOutputSize(0, &expectedWidth, &expectedHeight));
    // Not a number, and both infinities.
    for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        Dictionary parameters = plain;
        // Each non-finite value must act as if its key were missing: keystoning switched on with a
        // non-finite horizon changes nothing.
        parameters.SetValueForKey("AnamorphosisHorizontal", bad);
        parameters.SetValueForKey("AnamorphosisVertical", bad);
        parameters.SetValueForKey("KeystoningActive", true);
        parameters.SetValueForKey("KeystoningHorizon", bad);
        Target* target = addTarget(parameters);
        int width = 0;
        int height = 0;
        ASSERT_TRUE(target->ComputeScaledOutputSize(0, &width, &height)) << bad;
        EXPECT_EQ(width, expectedWidth) << bad;
        EXPECT_EQ(height, expectedHeight) << bad;
        Block block = makeBlock(kSampleTypeUInt8, width, height);
        ASSERT_TRUE(target->ComputeScaledOutputImage(block.get(), 0, nullptr)) << bad;
        // A new target renders the reference on each pass; this test never removes the targets it
        // adds.
        Block expected = renderAll(addTarget(plain), 0);
        EXPECT_TRUE(samePixels(*block, *expected)) << bad;
    }
}

TEST_F(TargetRendering, BlockOfTheWrongSizeIsRefused)
{
    Target* target = addTarget(Dictionary());
    // The block is one pixel narrower than the level-0 output; a null block is refused as well.
    Block block = makeBlock(kSampleTypeUInt8, kWidth - 1, kHeight);
    EXPECT_FALSE(target->ComputeScaledOutputImage(block.get(), 0, nullptr));
    EXPECT_FALSE(target->ComputeScaledOutputImage(nullptr, 0, nullptr));
}

TEST_F(TargetRendering, HistogramComesFromTheScheduledProcess)
{
    Dictionary parameters;
    // The histogram target is added with HistogramActive false, yet the histogram below still
    // comes from the scheduled process.
    parameters.SetValueForKey("HistogramActive", false);
    ASSERT_TRUE(agent_->AddTarget("TestHisto", kCorrectionModeInteractive, parameters, filter_.get()));
    ThreadGraph graph;
    Progress progress;
    ASSERT_TRUE(agent_->ScheduleProcess("TestHisto", 1, nullptr, "", &graph, &progress));
    ASSERT_TRUE(graph.Run(&progress, ""));
    const Dictionary output = agent_->GetOutputParameters("TestHisto", 1);
    const Dictionary& histogram = output.GetValueForKey("HistogramData").AsDictionary();
    ASSERT_EQ(histogram.Count(), 4);
    for (const char* channel : {"Red", "Green", "Blue", "Luminance"}) {
        const ValueArray& bins = histogram.GetValueForKey(channel).AsValueArray();
        ASSERT_EQ(bins.Count(), 256);
        long long total = 0;
        for (int i = 0; i < 256; ++i)
            total += bins[i].AsInt64();
        // At level 1 each side is halved to 160 x 100, so every channel's bins add up to 16000
        // pixels.
        EXPECT_EQ(total, (kWidth / 2) * (kHeight / 2)) << channel;
    }
    // A target name that does not exist fails to schedule.
    EXPECT_FALSE(agent_->ScheduleProcess("NoSuchTarget", 1, nullptr, "", &graph, &progress));
}

TEST_F(TargetRendering, OutputProfileConvertsFromThePictureProfile)
{
    // A picture in a wide-gamut profile, shown in sRGB: colours change; "AsShot" keeps them.
    cmsCIExyY white{0.3127, 0.3290, 1.0};
    cmsCIExyYTRIPLE primaries{{0.68, 0.32, 1.0}, {0.265, 0.69, 1.0}, {0.15, 0.06, 1.0}};
    // Gamma 2.2 for all three channels; the same curve pointer is used three times and freed once.
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE wide = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsUInt32Number size = 0;
    // LittleCMS reports the needed size when given no buffer; the second call fills a buffer of
    // that size.
    cmsSaveProfileToMem(wide, nullptr, &size);
    std::vector<unsigned char> bytes(size);
    cmsSaveProfileToMem(wide, bytes.data(), &size);
    // The profile and the curve are freed once their bytes are in the vector.
    cmsCloseProfile(wide);
    cmsFreeToneCurve(gamma);
    ColorSpace* space = new ColorSpace(bytes);
    image_->SetColorSpace(space);
    // The test's own reference is dropped right after the image is given the colour space, which
    // the renders below go on using.
    space->Release();

    Dictionary asShot;
    asShot.SetValueForKey("OutputICCProfile", "AsShot");
    Dictionary srgb;
    srgb.SetValueForKey("OutputICCProfile", "sRGB");
    const Block kept = renderAll(addTarget(asShot), 0);
    const Block converted = renderAll(addTarget(srgb), 0);
    // AsShot leaves the first row equal to the input, while sRGB changes it.
    EXPECT_EQ(0, std::memcmp(kept->Row(0), image_->GetPixelData()->Row(0), kWidth * 3));
    EXPECT_NE(0, std::memcmp(converted->Row(0), kept->Row(0), kWidth * 3));

    Dictionary missing;
    missing.SetValueForKey("OutputICCProfile", "/no/such/profile.icc");
    Block block = makeBlock(kSampleTypeUInt8, kWidth, kHeight);
    // A profile path that does not exist fails the render.
    EXPECT_FALSE(addTarget(missing)->ComputeScaledOutputImage(block.get(), 0, nullptr));
}

// Previews are rendered in the format screens show, one 0xffRRGGBB word per pixel: the same
// colours as three samples, converted to the output profile first, and opaque black where a
// region reaches beyond the output. The format holds 8-bit samples and is never a picture's.
TEST_F(TargetRendering, ScreenFormatHoldsTheSamePixelsAsThreeSamples)
{
    Dictionary parameters = keystoningHorizon(4.0);
    parameters.SetValueForKey("OutputICCProfile", "sRGB");
    cmsHPROFILE adobeLike = nullptr;
    {
        cmsCIExyY white{0.3127, 0.3290, 1.0};
        cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
        cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
        cmsToneCurve* curves[3] = {gamma, gamma, gamma};
        adobeLike = cmsCreateRGBProfile(&white, &primaries, curves);
        // The curve is freed once the profile has been built from it.
        cmsFreeToneCurve(gamma);
    }
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(adobeLike, nullptr, &size);
    std::vector<unsigned char> bytes(size);
    cmsSaveProfileToMem(adobeLike, bytes.data(), &size);
    cmsCloseProfile(adobeLike);
    ColorSpace* space = new ColorSpace(bytes);
    image_->SetColorSpace(space);
    space->Release();
    Target* target = addTarget(parameters);

    const auto screenBlock = [](int width, int height) {
        // Holds 8-bit samples in the RGB32 layout, four bytes per pixel, as the check below
        // asserts.
        return Block(PixelData::Create(kSampleTypeUInt8, kSampleLayoutRGB32, width, height), &PixelData::Destroy);
    };
    const auto word = [](const unsigned char* rgb) {
        // Alpha 0xff goes in the top byte, then red, green and blue: (1, 2, 3) gives 0xff010203.
        return 0xff000000u | std::uint32_t(rgb[0]) << 16 | std::uint32_t(rgb[1]) << 8 | rgb[2];
    };
    // The three-sample reference at level 1, rendered by the same target.
    const Block samples = renderAll(target, 1);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(target->ComputeScaledOutputSize(1, &width, &height));
    Block screen = screenBlock(width, height);
    ASSERT_EQ(screen->BytesPerPixel(), 4u);
    ASSERT_TRUE(target->ComputeScaledOutputImage(screen.get(), 1, nullptr));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(reinterpret_cast<const std::uint32_t*>(screen->Row(y))[x], word(samples->Row(y) + 3 * x))
                << x << ", " << y;

    // The region's right half lies beyond the output.
    const int regionWidth = 40;
    Block part = screenBlock(regionWidth, 30);
    // The region is given in level-0 pixels: x 2 x (width - 20) and width 80 become, at level 1,
    // 40 columns starting at width - 20, so the last 20 lie beyond the output. Row 20 becomes row
    // 10.
    ASSERT_TRUE(target->ComputeScaledOutputSubImageBitShiftApprox(part.get(), 1, 2 * (width - regionWidth / 2), 20,
                                                                  2 * regionWidth, 60, nullptr));
    for (int y = 0; y < 30; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(part->Row(y));
        for (int x = 0; x < regionWidth; ++x) {
            const int outputX = width - regionWidth / 2 + x;
            // Columns past the output must be opaque black, 0xff000000.
            ASSERT_EQ(row[x], outputX < width ? word(samples->Row(10 + y) + 3 * outputX) : 0xff000000u)
                << x << ", " << y;
        }
    }

    // 16-bit samples in the screen layout make an invalid block.
    const Block wide(PixelData::Create(kSampleTypeUInt16, kSampleLayoutRGB32, kWidth, kHeight), &PixelData::Destroy);
    EXPECT_TRUE(wide->IsInvalid());
    // A screen-format block cannot become a picture.
    const std::unique_ptr<Image, ImageReleaser> notAPicture(CreateImageFromPixelData(screen.get()));
    EXPECT_EQ(notAPicture, nullptr);
}

// The program renders a target on its worker thread while the GUI thread adds, changes,
// renders and removes other targets of the same picture: every render of the busy target
// comes out the same.
TEST_F(TargetRendering, TargetsComeAndGoWhileAnotherRenders)
{
    Dictionary busyParameters = keystoningHorizon(3.0);
    busyParameters.SetValueForKey("DistortionActive", true);
    busyParameters.SetValueForKey("DistortionType", "Barrel");
    Target* busy = addTarget(busyParameters);
    // The reference is rendered before the worker starts, so it cannot see another thread's
    // changes.
    const Block expected = renderAll(busy, 1);
    constexpr int kRenders = 20;
    // Counts the renders that succeed with the reference's pixels; the count must reach kRenders.
    std::atomic<int> same{0};
    std::thread worker([&] {
        for (int i = 0; i < kRenders; ++i) {
            Block block = makeBlock(kSampleTypeUInt8, expected->Width(), expected->Height());
            if (busy->ComputeScaledOutputImage(block.get(), 1, nullptr) && samePixels(*block, *expected))
                ++same;
        }
    });
    for (int i = 0; i < kRenders; ++i) {
        // Horizons run from -1 to -20, with final mode for odd i and interactive mode for even i,
        // so both kinds come and go.
        Target* other = addTarget(keystoningHorizon(-1.0 - i), i % 2 ? kCorrectionModeFinal : kCorrectionModeInteractive);
        ASSERT_NE(other, nullptr);
        // The parameters are changed by name before the other target renders.
        EXPECT_TRUE(agent_->UpdateParameters(other->Name(), keystoningHorizon(2.0 + i)));
        renderAll(other, 2);
        ThreadGraph graph;
        ASSERT_TRUE(agent_->ScheduleProcess(other->Name(), 2, nullptr, "", &graph, nullptr));
        EXPECT_TRUE(graph.Run(nullptr, ""));
        // The target is removed by name, and other is not used afterwards.
        EXPECT_TRUE(agent_->RemoveTarget(other->Name()));
    }
    // Joined before the count is read and before the fixture destroys the agent that the worker
    // renders through.
    worker.join();
    EXPECT_EQ(same.load(), kRenders);
}

TEST(KeystoningPoints, ToolNumbersChooseTheCheck)
{
    // Eight numbers make four points, (100, 100), (100, 300), (300, 300) and (300, 100), in order
    // around a square.
    const std::vector<double> square{100, 100, 100, 300, 300, 300, 300, 100};
    EXPECT_TRUE(Keystoning::IsPointsConfigurationValid(Keystoning::kToolRectangle, square));
    EXPECT_TRUE(Keystoning::IsPointsConfigurationValid(Keystoning::kToolParallel, square));
    // The four-line tool refuses the same square, so the tool number picks the check.
    EXPECT_FALSE(Keystoning::IsPointsConfigurationValid(Keystoning::kToolFourLines, square));
    // The same corners in crossing order form a bow tie whose sides cross.
    const std::vector<double> bowTie{100, 100, 300, 300, 100, 300, 300, 100};
    EXPECT_FALSE(Keystoning::IsPointsConfigurationValid(Keystoning::kToolRectangle, bowTie));
    // An odd count of numbers is refused.
    EXPECT_FALSE(Keystoning::IsPointsConfigurationValid(Keystoning::kToolRectangle, {1, 2, 3}));
}
