// The composed geometry: frames, crop, quarter turns, projection both ways, failures.

#include "geometry/CorrectionPipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace Orvo::Render;

namespace {

// The stored picture that every helper builds against; the pixel numbers in the tests come from
// it, e.g. a crop Box of 0.1..0.6 by 0.2..0.9 is pixels 300..1800 by 400..1800.
const Size kInput{3000, 2000};
// Default-constructed, unlike kKnownLens below, whose focal length is 2500 and whose second field
// is true; the tests that need no focal length build with this one.
const CameraGeometry kUnknownLens{};
const CameraGeometry kKnownLens{2500.0, true};

// Builds against kInput and records the failure text through EXPECT_TRUE, so a failed build names
// its reason; the null pointer is still returned so that the caller's ASSERT_TRUE stops the test.
std::shared_ptr<const CorrectionPipeline> build(const CorrectionSettings& settings,
                                                const CameraGeometry& camera = kKnownLens,
                                                std::shared_ptr<const RadialModel> calibrated = nullptr)
{
    std::string failure;
    auto pipeline = CorrectionPipeline::build(settings, kInput, camera, std::move(calibrated), &failure);
    EXPECT_TRUE(pipeline) << failure;
    return pipeline;
}

// The mirror of build(): it expects the build to fail and returns the message written into
// failure. The camera is always kKnownLens, so the failures checked here do not depend on the
// camera.
std::string failureOf(const CorrectionSettings& settings, std::shared_ptr<const RadialModel> calibrated = nullptr)
{
    std::string failure;
    EXPECT_FALSE(CorrectionPipeline::build(settings, kInput, kKnownLens, std::move(calibrated), &failure));
    return failure;
}

// A radial model normalised by 1800, about the half diagonal of 3000 x 2000 (1802.8). At r = 1800,
// n = 1 and it returns 1800 * (1 - 0.04 - 0.01) = 1710. Its slope, 1 - 0.12 n² - 0.05 n⁴, stays
// above 0.8 out to the corners, so the radius keeps rising.
class GentleBarrel : public RadialModel
{
public:
    double sourceRadius(double r) const override
    {
        const double n = r / 1800.0;
        return r * (1.0 - 0.04 * n * n - 0.01 * n * n * n * n);
    }
};

// Every keystoning setting built here caps the output at 120 %, that is 3600 x 2400 for kInput.
// OutputFrameIsBoundedByTheMaximumSize relies on this number.
KeystoningSettings keystoning(KeystoningMode mode, std::vector<Point> points)
{
    KeystoningSettings k;
    k.active = true;
    k.mode = mode;
    k.points = std::move(points);
    k.maxSizePercent = 120.0;
    return k;
}

// Pairs a settings value with a label that is streamed into each assertion message, so a failing
// mode can be told apart.
struct NamedSettings
{
    const char* name;
    CorrectionSettings settings;
};

// Each case starts from a default CorrectionSettings and changes only what its lambda sets, so a
// failure points at that one correction or combination. The "calibrated" case builds only when a
// radial model is passed to build(), as the round-trip test does.
std::vector<NamedSettings> everyMode()
{
    std::vector<NamedSettings> cases;
    const auto add = [&](const char* name, const std::function<void(CorrectionSettings&)>& change) {
        CorrectionSettings s;
        change(s);
        cases.push_back({name, s});
    };
    add("nothing", [](CorrectionSettings&) {});
    add("barrel", [](CorrectionSettings& s) { s.lens = {LensCorrection::Barrel, 0.7}; });
    add("pincushion", [](CorrectionSettings& s) { s.lens = {LensCorrection::Pincushion, 1.0}; });
    add("fisheye", [](CorrectionSettings& s) { s.lens = {LensCorrection::Fisheye, 0.5}; });
    add("calibrated", [](CorrectionSettings& s) { s.lens = {LensCorrection::Calibrated, 1.0}; });
    add("cylindrical", [](CorrectionSettings& s) { s.volume = {VolumeCorrection::Cylindrical, 1.0, 0.5, 1.5}; });
    add("spherical", [](CorrectionSettings& s) { s.volume = {VolumeCorrection::Spherical, 1.0, 0.0, 1.5}; });
    add("parallel", [](CorrectionSettings& s) {
        s.keystoning = keystoning(KeystoningMode::Parallel, {{0.3, 0.2}, {0.25, 0.8}, {0.75, 0.8}, {0.7, 0.2}});
    });
    add("rectangle", [](CorrectionSettings& s) {
        s.keystoning = keystoning(KeystoningMode::Rectangle, {{0.3, 0.25}, {0.25, 0.8}, {0.8, 0.75}, {0.7, 0.2}});
    });
    add("four lines", [](CorrectionSettings& s) {
        // This mode takes eight points, where the other keystoning modes take four.
        s.keystoning = keystoning(KeystoningMode::FourLines, {{0.25, 0.375}, {0.24, 0.625}, {0.75, 0.625}, {0.74, 0.375},
                                                              {0.625, 0.76}, {0.375, 0.75}, {0.625, 0.25}, {0.375, 0.26}});
    });
    add("sliders, horizon, ratio, scale", [](CorrectionSettings& s) {
        s.keystoning = keystoning(KeystoningMode::None, {});
        s.keystoning.upDown = 40;
        s.keystoning.leftRight = -30;
        s.keystoning.horizonDegrees = 3;
        s.keystoning.hvRatio = 20;
        s.keystoning.scale = 110;
        s.keystoning.blendingIntensity = 75;
    });
    add("quarter turn", [](CorrectionSettings& s) { s.quarterTurns = 1; });
    add("mirror and quarter turn", [](CorrectionSettings& s) {
        s.mirrored = true;
        s.quarterTurns = 1;
    });
    add("manual crop and half turn", [](CorrectionSettings& s) {
        // A manual crop: the second field is false and an explicit Box is given. The ratio slot
        // holds -1, as in every manual crop in these tests.
        s.crop = {true, false, Box{0.1, 0.2, 0.7, 0.9}, -1};
        s.quarterTurns = 2;
    });
    add("everything", [](CorrectionSettings& s) {
        s.lens = {LensCorrection::Barrel, 0.5};
        s.volume = {VolumeCorrection::Cylindrical, 1.0, 0.0, 1.5};
        s.keystoning = keystoning(KeystoningMode::Rectangle, {{0.3, 0.25}, {0.25, 0.8}, {0.8, 0.75}, {0.7, 0.2}});
        s.keystoning.horizonDegrees = -3;
        // An automatic crop (second field true, no box) at ratio 1.5, combined with three quarter
        // turns and every other correction.
        s.crop = {true, true, std::nullopt, 1.5};
        s.quarterTurns = 3;
    });
    return cases;
}

} // namespace

// Default settings must leave the geometry untouched. The output keeps the input size, the map
// stays projective, a pixel centre (here one on the last row, y = 1999.5) maps to itself, and the
// automatic crop covers the whole frame.
TEST(CorrectionPipeline, NoCorrectionIsTheIdentity)
{
    const auto pipeline = build({});
    ASSERT_TRUE(pipeline);
    EXPECT_EQ(pipeline->outputSize().width, 3000);
    EXPECT_EQ(pipeline->outputSize().height, 2000);
    EXPECT_TRUE(pipeline->isProjective());
    Point p;
    ASSERT_TRUE(pipeline->toInput({123.5, 1999.5}, &p));
    EXPECT_DOUBLE_EQ(p.x, 123.5);
    EXPECT_DOUBLE_EQ(p.y, 1999.5);
    const PixelRect crop = pipeline->autoCropRect();
    EXPECT_EQ(crop.x, 0);
    EXPECT_EQ(crop.y, 0);
    EXPECT_EQ(crop.width, 3000);
    EXPECT_EQ(crop.height, 2000);
}

// The automatic crop of the picture's own shape on a picture that nothing corrects keeps every
// pixel, whatever the size: odd, prime, very wide or very tall, turned or not, its ratio given
// in double or in single precision.
TEST(CorrectionPipeline, AutomaticCropOfAnUncorrectedPictureKeepsEveryPixel)
{
    struct Case
    {
        int width;
        int height;
        int quarterTurns;
    };
    // Sizes that stress rounding: primes such as 1009 x 757, extreme shapes such as 33 x 4001, and
    // turned cases whose shown ratio is the inverse of the stored one.
    const Case cases[] = {{2000, 1072, 0}, {3120, 4208, 0}, {4608, 600, 0}, {600, 4608, 0}, {278, 374, 0},
                          {1009, 757, 0},  {33, 4001, 0},   {4001, 33, 0},  {2000, 1072, 1}, {278, 374, 3},
                          {3000, 2000, 0}, {1601, 1067, 2}};
    for (const Case& c : cases)
        for (const bool single : {false, true}) {
            // The ratio of the picture as shown: a quarter turn shows it the other way round.
            const double shown = c.quarterTurns % 2 == 0 ? double(c.width) / c.height : double(c.height) / c.width;
            CorrectionSettings s;
            // Passing the ratio through float moves it a little off the exact value. The crop must
            // still come out as the full picture, so the crop has to tolerate that last-bit error.
            s.crop = {true, true, std::nullopt, single ? double(float(shown)) : shown};
            s.quarterTurns = c.quarterTurns;
            std::string failure;
            const auto pipeline = CorrectionPipeline::build(s, {c.width, c.height}, kUnknownLens, nullptr, &failure);
            ASSERT_TRUE(pipeline) << failure;
            // cropRect is given in the unturned frame, which is why the turned cases still expect
            // c.width by c.height.
            const PixelRect crop = pipeline->cropRect();
            const std::string which = std::to_string(c.width) + "x" + std::to_string(c.height) + " turned " +
                                      std::to_string(c.quarterTurns) + (single ? ", single precision" : "");
            EXPECT_EQ(crop.x, 0) << which;
            EXPECT_EQ(crop.y, 0) << which;
            EXPECT_EQ(crop.width, c.width) << which;
            EXPECT_EQ(crop.height, c.height) << which;
        }
}

// Another shape on an uncorrected picture spans the frame one way and is centred the other.
TEST(CorrectionPipeline, AutomaticCropOfAnotherShapeOnAnUncorrectedPictureSpansTheFrame)
{
    struct Case
    {
        double ratio;
        PixelRect expected;
    };
    // Worked on 3000 x 2000. Ratio 1 is limited by the height: it is 2000 wide, at x = (3000 -
    // 2000) / 2 = 500. Ratio 2 spans the width: 3000 / 2 = 1500 high, at y = 250. Ratio 16/9 gives
    // 3000 * 9 / 16 = 1687.5, which is expected as 1688, at y = 156.
    const Case cases[] = {{1.0, {500, 0, 2000, 2000}}, {2.0, {0, 250, 3000, 1500}}, {16.0 / 9.0, {0, 156, 3000, 1688}}};
    for (const Case& c : cases) {
        CorrectionSettings s;
        s.crop = {true, true, std::nullopt, c.ratio};
        const auto pipeline = build(s, kUnknownLens);
        ASSERT_TRUE(pipeline);
        const PixelRect crop = pipeline->cropRect();
        EXPECT_EQ(crop.x, c.expected.x) << c.ratio;
        EXPECT_EQ(crop.y, c.expected.y) << c.ratio;
        EXPECT_EQ(crop.width, c.expected.width) << c.ratio;
        EXPECT_EQ(crop.height, c.expected.height) << c.ratio;
    }
}

// A 7 x 7 grid (x = 150..2850 in steps of 450, y = 100..1900 in steps of 300) is sent forward into
// the output image and back. In every mode each point must come back within 1e-3 px, so the
// forward and inverse maps stay consistent for each correction and combination.
TEST(CorrectionPipeline, ProjectionForwardThenBackwardReturnsInEveryMode)
{
    const auto calibrated = std::make_shared<GentleBarrel>();
    for (const NamedSettings& c : everyMode()) {
        const auto pipeline = build(c.settings, kKnownLens, calibrated);
        ASSERT_TRUE(pipeline) << c.name;
        for (double x = 150; x < 3000; x += 450)
            for (double y = 100; y < 2000; y += 300) {
                Point output;
                ASSERT_TRUE(pipeline->inputToOutputImage({x, y}, &output)) << c.name;
                Point back;
                ASSERT_TRUE(pipeline->outputImageToInput(output, &back)) << c.name;
                EXPECT_NEAR(back.x, x, 1e-3) << c.name;
                EXPECT_NEAR(back.y, y, 1e-3) << c.name;
            }
    }
}

// With no crop, toInput (the map used to render) and inputToOutputImage must agree. A projected
// point that is pulled back through toInput lands on its source within 1e-6 px.
TEST(CorrectionPipeline, RenderMapAgreesWithProjectionWithoutCrop)
{
    CorrectionSettings s;
    s.lens = {LensCorrection::Barrel, 0.8};
    s.keystoning = keystoning(KeystoningMode::Parallel, {{0.3, 0.2}, {0.25, 0.8}, {0.75, 0.8}, {0.7, 0.2}});
    s.quarterTurns = 1;
    const auto pipeline = build(s);
    ASSERT_TRUE(pipeline);
    Point output;
    ASSERT_TRUE(pipeline->inputToOutputImage({700, 400}, &output));
    Point input;
    ASSERT_TRUE(pipeline->toInput(output, &input));
    EXPECT_NEAR(input.x, 700, 1e-6);
    EXPECT_NEAR(input.y, 400, 1e-6);
}

TEST(CorrectionPipeline, CropAndQuarterTurnsPlaceThePixels)
{
    CorrectionSettings s;
    s.crop = {true, false, Box{0.1, 0.2, 0.6, 0.9}, -1}; // pixels 300..1800 x 400..1800
    s.quarterTurns = 1;
    const auto pipeline = build(s);
    ASSERT_TRUE(pipeline);
    // The crop is 1500 wide by 1400 high; one quarter turn swaps these, giving 1400 x 1500.
    EXPECT_EQ(pipeline->outputSize().width, 1400);
    EXPECT_EQ(pipeline->outputSize().height, 1500);
    // Turned clockwise: the top-left of the output is the bottom-left of the crop.
    Point p;
    // The centre of output pixel (0, 0) comes from the centre of the crop's bottom-left pixel: x =
    // 300 + 0.5, y = 1800 - 0.5 = 1799.5.
    ASSERT_TRUE(pipeline->toInput({0.5, 0.5}, &p));
    EXPECT_NEAR(p.x, 300.5, 1e-9);
    EXPECT_NEAR(p.y, 1799.5, 1e-9);
}

// Where the output's first pixel, and the one below it, come from when the picture is mirrored
// and turned: the eight EXIF orientations as the stored picture's pixels they show.
TEST(CorrectionPipeline, MirrorExchangesLeftAndRightBeforeTheTurns)
{
    struct Case
    {
        const char* name;
        bool mirrored;
        int turns;
        Size output;
        Point firstPixel;
        Point belowIt;
    };
    // Odd turn counts swap the output size to 2000 x 3000. For one quarter turn, stepping down one
    // output row moves one pixel right along the stored bottom row: (0.5, 1999.5) becomes (1.5,
    // 1999.5).
    const Case cases[] = {
        {"upright", false, 0, {3000, 2000}, {0.5, 0.5}, {0.5, 1.5}},
        {"mirrored", true, 0, {3000, 2000}, {2999.5, 0.5}, {2999.5, 1.5}},
        {"half turn", false, 2, {3000, 2000}, {2999.5, 1999.5}, {2999.5, 1998.5}},
        {"upside down (mirror and half turn)", true, 2, {3000, 2000}, {0.5, 1999.5}, {0.5, 1998.5}},
        {"transposed (mirror and three turns)", true, 3, {2000, 3000}, {0.5, 0.5}, {1.5, 0.5}},
        {"quarter turn", false, 1, {2000, 3000}, {0.5, 1999.5}, {1.5, 1999.5}},
        {"transversed (mirror and a quarter turn)", true, 1, {2000, 3000}, {2999.5, 1999.5}, {2998.5, 1999.5}},
        {"three turns", false, 3, {2000, 3000}, {2999.5, 0.5}, {2998.5, 0.5}},
    };
    for (const Case& c : cases) {
        CorrectionSettings s;
        s.mirrored = c.mirrored;
        s.quarterTurns = c.turns;
        const auto pipeline = build(s);
        ASSERT_TRUE(pipeline) << c.name;
        EXPECT_EQ(pipeline->outputSize().width, c.output.width) << c.name;
        EXPECT_EQ(pipeline->outputSize().height, c.output.height) << c.name;
        // Each output point is checked both through the render map and through the inverse
        // projection. With no crop, both must name the same stored pixel.
        for (const auto& [output, expected] : {std::pair{Point{0.5, 0.5}, c.firstPixel}, {{0.5, 1.5}, c.belowIt}}) {
            Point rendered;
            ASSERT_TRUE(pipeline->toInput(output, &rendered)) << c.name;
            EXPECT_NEAR(rendered.x, expected.x, 1e-9) << c.name;
            EXPECT_NEAR(rendered.y, expected.y, 1e-9) << c.name;
            Point projected;
            ASSERT_TRUE(pipeline->outputImageToInput(output, &projected)) << c.name;
            EXPECT_NEAR(projected.x, expected.x, 1e-9) << c.name;
            EXPECT_NEAR(projected.y, expected.y, 1e-9) << c.name;
        }
    }
}

TEST(CorrectionPipeline, SlidersAndStretchFollowThePictureAsShown)
{
    // Only odd turns are used, where the axes as shown are the stored axes exchanged; a slider
    // applied to the stored axes would show up on the wrong side.
    for (const auto& [turns, mirrored] : {std::pair{1, false}, {3, false}, {1, true}, {3, true}}) {
        const std::string orientation = std::to_string(turns) + (mirrored ? " turns, mirrored" : " turns");
        CorrectionSettings s;
        s.quarterTurns = turns;
        s.mirrored = mirrored;
        s.keystoning = keystoning(KeystoningMode::None, {});
        s.keystoning.upDown = 60;
        const auto tilted = build(s);
        ASSERT_TRUE(tilted);
        // Projects an input point into the uncropped output image, so that sides can be compared
        // as shown.
        const auto shown = [&](const CorrectionPipeline& p, Point input) {
            Point q;
            EXPECT_TRUE(p.inputToOutputImage(input, &q));
            return q;
        };
        // The four corners as shown, sorted into the top pair and the bottom pair.
        std::vector<Point> corners{shown(*tilted, {0, 0}), shown(*tilted, {3000, 0}), shown(*tilted, {3000, 2000}),
                                   shown(*tilted, {0, 2000})};
        std::sort(corners.begin(), corners.end(), [](Point a, Point b) { return a.y < b.y; });
        // With upDown at 60, the top edge as shown must be more than 5 % longer than the bottom
        // edge, in every orientation.
        EXPECT_GT(std::fabs(corners[1].x - corners[0].x), 1.05 * std::fabs(corners[3].x - corners[2].x))
            << orientation;

        // Left-right makes the right side as shown taller.
        s.keystoning.upDown = 0;
        s.keystoning.leftRight = 60;
        const auto turned = build(s);
        ASSERT_TRUE(turned);
        corners = {shown(*turned, {0, 0}), shown(*turned, {3000, 0}), shown(*turned, {3000, 2000}),
                   shown(*turned, {0, 2000})};
        // Sorted by x, the left pair is [0], [1] and the right pair is [2], [3]. The right side as
        // shown must be more than 5 % taller than the left.
        std::sort(corners.begin(), corners.end(), [](Point a, Point b) { return a.x < b.x; });
        EXPECT_GT(std::fabs(corners[3].y - corners[2].y), 1.05 * std::fabs(corners[1].y - corners[0].y))
            << orientation;
        s.keystoning.leftRight = 0;

        // A line level on screen, turned by the horizon and stretched by the ratio, measures
        // the horizon's angle once the horizon tool's inverse stretch is applied on screen.
        s.keystoning.horizonDegrees = 7;
        s.keystoning.hvRatio = -50; // sx = 1, sy = 1.5
        const auto stretched = build(s);
        ASSERT_TRUE(stretched);
        // These two points lie on a vertical of the stored picture, so after an odd number of
        // turns they lie on a level line as shown.
        const Point a = shown(*stretched, {1500, 600});
        const Point b = shown(*stretched, {1500, 1400});
        const Point left = a.x < b.x ? a : b;
        const Point right = a.x < b.x ? b : a;
        // Multiplying the rise by 1.5 undoes the vertical stretch sy. What remains is the
        // horizon's own rotation, which must measure 7 degrees almost exactly.
        EXPECT_NEAR(std::atan2((right.y - left.y) * 1.5, right.x - left.x) * 180 / M_PI, 7.0, 1e-9) << orientation;
    }
}

// The Rectangle tool moves points unevenly, yet the stored centre (1500, 1000) must land within
// half a pixel of the uncropped frame's centre.
TEST(CorrectionPipeline, KeepCentreHoldsThePictureCentreInTheMiddleOfTheFrame)
{
    CorrectionSettings s;
    s.keystoning = keystoning(KeystoningMode::Rectangle, {{0.3, 0.25}, {0.25, 0.8}, {0.8, 0.75}, {0.7, 0.2}});
    const auto pipeline = build(s);
    ASSERT_TRUE(pipeline);
    Point centre;
    ASSERT_TRUE(pipeline->inputToOutputImage({1500, 1000}, &centre));
    EXPECT_NEAR(centre.x, pipeline->uncroppedSize().width / 2.0, 0.5);
    EXPECT_NEAR(centre.y, pipeline->uncroppedSize().height / 2.0, 0.5);
}

TEST(CorrectionPipeline, OutputFrameIsBoundedByTheMaximumSize)
{
    CorrectionSettings s;
    // Strongly converging verticals: the corrected picture is far wider at the top.
    s.keystoning = keystoning(KeystoningMode::Parallel, {{0.1, 0.05}, {0.3, 0.95}, {0.7, 0.95}, {0.9, 0.05}});
    const auto bounded = build(s);
    ASSERT_TRUE(bounded);
    // The 120 % cap from keystoning() bounds the frame at 3600 x 2400, even though these points
    // would make it far wider.
    EXPECT_LE(bounded->uncroppedSize().width, 3600);
    EXPECT_LE(bounded->uncroppedSize().height, 2400);
    // Raising the cap to 1000 % lets the width pass 3600, which shows that the cap was what held
    // it.
    s.keystoning.maxSizePercent = 1000.0;
    const auto free = build(s);
    ASSERT_TRUE(free);
    EXPECT_GT(free->uncroppedSize().width, 3600);
}

TEST(CorrectionPipeline, LensCorrectionsGrowOrShrinkTheFrame)
{
    CorrectionSettings barrel;
    barrel.lens = {LensCorrection::Barrel, 1.0};
    const auto grown = build(barrel);
    ASSERT_TRUE(grown);
    // The frame that feeds keystoning grows past 3000 under barrel correction and shrinks under
    // pincushion correction. Fisheye correction without a focal length stops at the 6000 bound.
    EXPECT_GT(grown->keystoningInputSize().width, 3000);
    CorrectionSettings pincushion;
    pincushion.lens = {LensCorrection::Pincushion, 1.0};
    const auto shrunk = build(pincushion);
    ASSERT_TRUE(shrunk);
    EXPECT_LT(shrunk->keystoningInputSize().width, 3000);
    CorrectionSettings fisheye;
    fisheye.lens = {LensCorrection::Fisheye, 1.0};
    const auto straightened = build(fisheye, kUnknownLens);
    ASSERT_TRUE(straightened);
    EXPECT_EQ(straightened->keystoningInputSize().width, 6000); // bounded at twice the picture
}

// A calibration that turns back before the picture's corners, kept whole: the frame holds what the
// correction reaches (a disc of the turning radius), and what lies beyond is left empty.
TEST(CorrectionPipeline, ALensModelThatTurnsBackKeepsWhatItReaches)
{
    class TurningBack : public RadialModel
    {
    public:
        // Turns back at r = 1803 / sqrt(1.8) = 1344, where it reaches 896 of the 1803 to the corner.
        double sourceRadius(double r) const override { return r * (1.0 - 0.6 * r * r / (1803.0 * 1803.0)); }
    };
    CorrectionSettings automatic;
    automatic.lens = {LensCorrection::Calibrated, 1.0};
    const auto pipeline = build(automatic, kKnownLens, std::make_shared<TurningBack>());
    ASSERT_TRUE(pipeline);
    // The frame is expected to be the bounding square of the reachable disc: 2 * 1344 = about 2688
    // px each way, within 3 px.
    const double turn = 1803.0 / std::sqrt(1.8);
    EXPECT_NEAR(pipeline->keystoningInputSize().width, 2.0 * turn, 3.0);
    EXPECT_NEAR(pipeline->keystoningInputSize().height, 2.0 * turn, 3.0);

    const Size frame = pipeline->outputSize();
    Point input;
    // The frame centre must map back exactly to the picture centre, (1500, 1000).
    ASSERT_TRUE(pipeline->toInput({frame.width / 2.0, frame.height / 2.0}, &input));
    EXPECT_NEAR(input.x, 1500.0, 1e-6);
    EXPECT_NEAR(input.y, 1000.0, 1e-6);
    // A point 0.6 of the turning radius from the centre lies inside the disc, so it still maps to
    // the input.
    EXPECT_TRUE(pipeline->toInput({frame.width / 2.0 + 0.6 * turn, frame.height / 2.0}, &input));
    EXPECT_FALSE(pipeline->toInput({0.0, 0.0}, &input)); // a corner of the frame lies beyond the reach
    EXPECT_FALSE(pipeline->autoCropRect().isEmpty());
}

TEST(CorrectionPipeline, CorrectionsThatCannotBeAppliedFail)
{
    CorrectionSettings crossing;
    // Verticals that meet inside the picture: straightening them sends its top past the horizon.
    crossing.keystoning = keystoning(KeystoningMode::Parallel, {{0.05, 0.0}, {0.45, 0.6}, {0.55, 0.6}, {0.95, 0.0}});
    EXPECT_EQ(failureOf(crossing), "the vanishing line crosses the picture");

    CorrectionSettings unbounded;
    // Verticals that meet just below the picture: its top corners go almost to infinity.
    unbounded.keystoning = keystoning(KeystoningMode::Parallel, {{0.1, 0.0}, {0.45, 0.9087}, {0.55, 0.9087}, {0.9, 0.0}});
    // The 120 % cap from keystoning() keeps these near-infinite corners within bounds, so the
    // build succeeds.
    EXPECT_TRUE(build(unbounded)); // within "OutputImageMaxSize"
    // Emptying the optional removes the cap, and the same settings then fail with the size-bound
    // message.
    unbounded.keystoning.maxSizePercent.reset();
    EXPECT_EQ(failureOf(unbounded), "the corrected picture exceeds the output size bound");

    CorrectionSettings automatic;
    automatic.lens = {LensCorrection::Calibrated, 1.0};
    // Calibrated correction with no radial model passed must fail, and the message must mention
    // the calibration module.
    EXPECT_NE(failureOf(automatic).find("calibration module"), std::string::npos);

    class Falling : public RadialModel
    {
    public:
        // The source radius falls as r grows, so the mapping runs backwards and the build reports
        // a fold.
        double sourceRadius(double r) const override { return -r; }
    };
    EXPECT_EQ(failureOf(automatic, std::make_shared<Falling>()), "the lens correction folds the picture");

    CorrectionSettings emptyCrop;
    // The Box reads left, top, right, bottom, as the 300..1800 crop above shows. Left and right
    // are both 0.5 here, so the width is zero.
    emptyCrop.crop = {true, false, Box{0.5, 0.5, 0.5, 0.9}, -1};
    EXPECT_EQ(failureOf(emptyCrop), "the crop rectangle is empty");

    CorrectionSettings folded;
    // These are the Rectangle case's four points in reverse order. Only the presence of some
    // failure message is checked, not its wording.
    folded.keystoning = keystoning(KeystoningMode::Rectangle, {{0.7, 0.2}, {0.8, 0.75}, {0.25, 0.8}, {0.3, 0.25}});
    EXPECT_FALSE(failureOf(folded).empty());
}

TEST(CorrectionPipeline, AutomaticCropIsTheLargestRectangleInsideATurnedPicture)
{
    CorrectionSettings s;
    s.keystoning = keystoning(KeystoningMode::None, {});
    s.keystoning.horizonDegrees = 5;
    s.keystoning.maxSizePercent = 200;
    const auto pipeline = build(s);
    ASSERT_TRUE(pipeline);
    const PixelRect crop = pipeline->autoCropRect();
    const double t = 5 * M_PI / 180;
    const double w = 3000, h = 2000;
    // The largest rectangle of the picture's shape inside the picture turned by t. At 5 degrees:
    // 3000 / (2988.6 + 174.3) = 0.948 and 2000 / (261.5 + 1992.4) = 0.887. The smaller, 0.887,
    // means a crop about 2662 px wide.
    const double expected = std::min(w / (w * std::cos(t) + h * std::sin(t)), h / (w * std::sin(t) + h * std::cos(t)));
    EXPECT_NEAR(crop.width / w, expected, 0.005);
    EXPECT_NEAR(double(crop.width) / crop.height, 1.5, 0.01);
    // Every border pixel of the crop comes from inside the picture.
    for (int x = crop.x; x < crop.right(); x += 7)
        for (const int y : {crop.y, crop.bottom() - 1}) {
            Point p;
            ASSERT_TRUE(pipeline->outputImageToInput({x + 0.5, y + 0.5}, &p));
            EXPECT_GE(p.x, 0.5 - 1e-6);
            EXPECT_LE(p.x, 2999.5 + 1e-6);
            EXPECT_GE(p.y, 0.5 - 1e-6);
            EXPECT_LE(p.y, 1999.5 + 1e-6);
        }
}

TEST(CorrectionPipeline, AutomaticCropFollowsTheDisplayedRatio)
{
    CorrectionSettings s;
    s.keystoning = keystoning(KeystoningMode::None, {});
    s.keystoning.horizonDegrees = -2;
    s.crop = {true, true, std::nullopt, 0.5}; // an upright crop as displayed after one quarter turn
    s.quarterTurns = 1;
    const auto pipeline = build(s);
    ASSERT_TRUE(pipeline);
    const PixelRect crop = pipeline->cropRect();
    // cropRect stays in the unturned frame, so a shown ratio of 0.5 reads as 1 / 0.5 = 2 there.
    // After the turn the output's width is the crop's height.
    EXPECT_NEAR(double(crop.width) / crop.height, 2.0, 0.01); // unturned: 1 / 0.5
    EXPECT_EQ(pipeline->outputSize().width, crop.height);
}

// One portrait as shown, stored each way a camera stores it (the stored picture is mirrored,
// then turned clockwise, to be shown), with the same vertical correction on the picture as
// shown: the automatic crop takes the same part of the picture as shown, to the pixel.
TEST(CorrectionPipeline, AutomaticCropTakesTheSamePartOfThePictureAsShownWhateverItsStorage)
{
    // A portrait of 2000 x 3000 as shown. Every storage is compared in these shown coordinates.
    const Size shown{2000, 3000};
    // The vertical tool's two lines on the picture as shown, leaning apart unevenly.
    const std::vector<Point> lines{{0.20, 0.10}, {0.12, 0.92}, {0.80, 0.85}, {0.74, 0.25}};
    // Works on coordinates normalised to 0..1. A clockwise quarter turn sends (x, y) to (1 - y,
    // x), and turnedBack sends (x, y) to (y, 1 - x), its exact inverse.
    const auto turnedClockwise = [](Point p, int turns) {
        for (int i = 0; i < turns; ++i)
            p = {1.0 - p.y, p.x};
        return p;
    };
    const auto turnedBack = [](Point p, int turns) {
        for (int i = 0; i < turns; ++i)
            p = {p.y, 1.0 - p.x};
        return p;
    };
    // Where the pixel at `output` of the cropped picture lies on the picture as shown.
    const auto placeAsShown = [&](const CorrectionPipeline& pipeline, Size stored, int turns, bool mirrored,
                                  Point output) {
        Point input;
        EXPECT_TRUE(pipeline.toInput(output, &input));
        // Normalises by the stored size, then mirrors and turns, in the same order as the
        // pipeline, to reach the shown picture. It then scales by the shown size.
        Point p{input.x / stored.width, input.y / stored.height};
        if (mirrored)
            p.x = 1.0 - p.x;
        p = turnedClockwise(p, turns);
        return Point{p.x * shown.width, p.y * shown.height};
    };

    std::optional<Size> uprightSize;
    std::vector<Point> uprightPlaces;
    for (const bool mirrored : {false, true})
        for (const int turns : {0, 1, 2, 3}) {
            const std::string storage = std::to_string(turns) + (mirrored ? " turns, mirrored" : " turns");
            // Odd turn counts store the portrait as a 3000 x 2000 landscape.
            const Size stored = turns % 2 == 1 ? Size{shown.height, shown.width} : shown;
            std::vector<Point> storedLines;
            // The shown points are carried into storage by undoing the steps in reverse order:
            // turn back first, then mirror.
            for (const Point& p : lines) {
                Point q = turnedBack(p, turns);
                if (mirrored)
                    q.x = 1.0 - q.x;
                storedLines.push_back(q);
            }
            CorrectionSettings s;
            s.keystoning = keystoning(KeystoningMode::Parallel, storedLines);
            s.crop = {true, true, std::nullopt, double(shown.width) / shown.height};
            s.quarterTurns = turns;
            s.mirrored = mirrored;
            std::string failure;
            const auto pipeline = CorrectionPipeline::build(s, stored, kUnknownLens, nullptr, &failure);
            ASSERT_TRUE(pipeline) << storage << ": " << failure;
            const Size size = pipeline->outputSize();
            const std::vector<Point> places{
                placeAsShown(*pipeline, stored, turns, mirrored, {0.5, 0.5}),
                placeAsShown(*pipeline, stored, turns, mirrored, {size.width - 0.5, size.height - 0.5})};
            // The first storage, 0 turns and not mirrored, becomes the reference. Its crop must be
            // narrower than 95 % of 2000 = 1900, or a full-picture crop would pass trivially.
            if (!uprightSize) {
                uprightSize = size;
                uprightPlaces = places;
                EXPECT_LT(size.width, shown.width * 0.95) << "the correction leaves the whole picture";
                continue;
            }
            // Every other storage must give the same output size and place its first and last
            // pixels on the same spot of the shown picture, each within 1 px.
            EXPECT_NEAR(size.width, uprightSize->width, 1) << storage;
            EXPECT_NEAR(size.height, uprightSize->height, 1) << storage;
            for (std::size_t i = 0; i < places.size(); ++i) {
                EXPECT_NEAR(places[i].x, uprightPlaces[i].x, 1.0) << storage << ", corner " << i;
                EXPECT_NEAR(places[i].y, uprightPlaces[i].y, 1.0) << storage << ", corner " << i;
            }
        }
}
