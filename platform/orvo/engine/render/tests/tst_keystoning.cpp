// The perspective tools, the sliders, the horizon and the H/V ratio as homographies.

#include "geometry/KeystoningTransform.h"
#include "geometry/PointHomography.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvo::Render;

namespace {

constexpr double kDeg = M_PI / 180.0;
// Shared 2000 x 1500 frame. kCamera puts its principal point at the frame centre with focal 1200,
// the same values SceneCamera uses by default.
const Size kFrame{2000, 1500};
const PinholeCamera kCamera{Point{1000, 750}, 1200.0, true};

// A pinhole camera turned by tilt (about x), pan (about y) and roll (about z), looking at the
// scene; returns the picture position of a 3D point.
struct SceneCamera
{
    // Angles are in radians. The tests pass degree values multiplied by kDeg.
    double tilt = 0;
    double pan = 0;
    double roll = 0;
    double focal = 1200;
    Point principal{1000, 750};

    // Turns the point about y by pan, then about x by tilt, then about z by roll, then divides by
    // the depth z2. For example, with all angles zero, (3, 0, 12) goes to (1000 + 1200 * 3 / 12,
    // 750) = (1300, 750). Depth must stay positive for the picture position to be meaningful.
    Point project(double x, double y, double z) const
    {
        // world -> camera: Rz * Rx * Ry
        const double cp = std::cos(pan), sp = std::sin(pan);
        double x1 = cp * x + sp * z, y1 = y, z1 = -sp * x + cp * z;
        const double ct = std::cos(tilt), st = std::sin(tilt);
        double x2 = x1, y2 = ct * y1 - st * z1, z2 = st * y1 + ct * z1;
        const double cr = std::cos(roll), sr = std::sin(roll);
        const double x3 = cr * x2 - sr * y2, y3 = sr * x2 + cr * y2;
        // Perspective division by depth, scaled by focal and offset by the principal point.
        return {principal.x + focal * x3 / z2, principal.y + focal * y3 / z2};
    }
};

// Settings hold tool points as fractions of the frame, so pixels are divided by its size: (1000,
// 750) becomes (0.5, 0.5).
std::vector<Point> normalised(const std::vector<Point>& pixels)
{
    std::vector<Point> result;
    for (const Point& p : pixels)
        result.push_back({p.x / kFrame.width, p.y / kFrame.height});
    return result;
}

// The settings of a point tool with its points in pixels of the frame.
KeystoningSettings toolSettings(KeystoningMode mode, const std::vector<Point>& pixels)
{
    KeystoningSettings settings;
    settings.active = true;
    settings.mode = mode;
    settings.points = normalised(pixels);
    return settings;
}

Point mapped(const Homography& h, Point p)
{
    Point q;
    EXPECT_TRUE(h.map(p, &q));
    return q;
}

double degreesFromVertical(Point a, Point b)
{
    // atan2(dx, dy) measures lean from the vertical. A segment going straight down gives 0, and a
    // = (0, 0), b = (1, 1) gives 45.
    return std::atan2(b.x - a.x, b.y - a.y) / kDeg;
}

// The angle measure of the horizon tool: horizontal tool, points ordered by x,
// negative when the right end is lower on screen.
double horizonToolAngle(Point p1, Point p2)
{
    // Ordering by x makes the measure independent of which end the tool received first.
    if (p1.x > p2.x)
        std::swap(p1, p2);
    const double dx = p2.x - p1.x;
    const double dy = p2.y - p1.y;
    // The unsigned angle from the horizontal, from 0 to 90 degrees.
    const double a = std::acos(std::fabs(dx) / std::hypot(dx, dy)) / kDeg;
    // With y growing downwards, dy > 0 means the right end is lower. So (0, 0) to (100, 100) gives
    // acos(0.707) = 45, returned as -45.
    return dy > 0 ? -a : a;
}

// Fails the test with composeKeystoning's message when composition is refused. It then returns a
// default KeystoningTransform so the calling test can carry on.
KeystoningTransform compose(const KeystoningSettings& settings, const PinholeCamera& camera = kCamera)
{
    std::string failure;
    const auto result = composeKeystoning(settings, kFrame, camera, 0, false, &failure);
    EXPECT_TRUE(result) << failure;
    return result ? *result : KeystoningTransform{};
}

} // namespace

TEST(Keystoning, VerticalToolMakesConvergingLinesVertical)
{
    const SceneCamera camera{12 * kDeg, 4 * kDeg, 2 * kDeg};
    // Two vertical edges of a facade, the tool's order: LeftTop, LeftBottom, RightBottom, RightTop.
    const Point leftTop = camera.project(-3, -4, 12), leftBottom = camera.project(-3, 3, 12);
    const Point rightBottom = camera.project(4, 3, 14), rightTop = camera.project(4, -4, 14);
    // The vertical tool must straighten the edges both with the default lens and with a focal of
    // 900 and the flag off.
    for (const PinholeCamera& lens : {kCamera, PinholeCamera{Point{1000, 750}, 900.0, false}}) {
        const KeystoningSettings settings =
            toolSettings(KeystoningMode::Parallel, {leftTop, leftBottom, rightBottom, rightTop});
        const Homography h = compose(settings, lens).transform;
        EXPECT_NEAR(degreesFromVertical(mapped(h, leftTop), mapped(h, leftBottom)), 0.0, 0.01);
        EXPECT_NEAR(degreesFromVertical(mapped(h, rightTop), mapped(h, rightBottom)), 0.0, 0.01);
        // The picture centre stays where it was.
        const Point centre = mapped(h, kCamera.principal);
        EXPECT_NEAR(centre.x, 1000, 1e-6);
        EXPECT_NEAR(centre.y, 750, 1e-6);
    }
}

TEST(Keystoning, HorizontalToolMakesConvergingLinesHorizontal)
{
    // The 18 degree pan dominates, so the top and bottom edges of the scene rectangle converge in
    // the picture.
    const SceneCamera camera{1 * kDeg, 18 * kDeg, -3 * kDeg};
    // Tool order: LeftTop, RightTop, RightBottom, LeftBottom (top line first).
    const Point leftTop = camera.project(-5, -2, 12), rightTop = camera.project(5, -2, 12);
    const Point rightBottom = camera.project(5, 2, 12), leftBottom = camera.project(-5, 2, 12);
    const Homography h =
        compose(toolSettings(KeystoningMode::Parallel, {leftTop, rightTop, rightBottom, leftBottom})).transform;
    // Angle from the horizontal, in degrees, of the segment after mapping.
    const auto slope = [&](Point a, Point b) {
        const Point p = mapped(h, a), q = mapped(h, b);
        return std::atan2(q.y - p.y, q.x - p.x) / kDeg;
    };
    EXPECT_NEAR(slope(leftTop, rightTop), 0.0, 0.01);
    EXPECT_NEAR(slope(leftBottom, rightBottom), 0.0, 0.01);
}

TEST(Keystoning, RectangleToolRecoversTheRealAspectWithAKnownFocalLength)
{
    const SceneCamera camera{10 * kDeg, 15 * kDeg, 3 * kDeg};
    // A 6 x 4 rectangle (aspect 1.5) in the scene.
    const std::vector<Point> quad{camera.project(-3, -2, 11), camera.project(-3, 2, 11), camera.project(3, 2, 11),
                                  camera.project(3, -2, 11)};
    // The default lens matches SceneCamera's focal and principal point, so the tool can recover
    // the true 6 x 4 aspect.
    const Homography h = compose(toolSettings(KeystoningMode::Rectangle, quad)).transform;
    const Point lt = mapped(h, quad[0]), lb = mapped(h, quad[1]), rb = mapped(h, quad[2]), rt = mapped(h, quad[3]);
    // The four mapped corners must form an axis-aligned rectangle.
    EXPECT_NEAR(lt.x, lb.x, 1e-6);
    EXPECT_NEAR(rt.x, rb.x, 1e-6);
    EXPECT_NEAR(lt.y, rt.y, 1e-6);
    EXPECT_NEAR(lb.y, rb.y, 1e-6);
    // Width over height must be 6 / 4 = 1.5.
    EXPECT_NEAR((rt.x - lt.x) / (lb.y - lt.y), 1.5, 1e-6);
}

TEST(Keystoning, RectangleToolWithoutFocalLengthTakesTheMeanSides)
{
    // An arbitrary quad with the lens flag off. Here the expected aspect is the mean of the
    // opposite sides: widths 1101.1 and 1104.5, heights 905.5 and 756.6, giving about 1102.8 /
    // 831.1 = 1.33.
    const std::vector<Point> quad{{400, 300}, {500, 1200}, {1600, 1100}, {1500, 350}};
    const Homography h =
        compose(toolSettings(KeystoningMode::Rectangle, quad), PinholeCamera{Point{1000, 750}, 2000, false}).transform;
    const Point lt = mapped(h, quad[0]), lb = mapped(h, quad[1]), rt = mapped(h, quad[3]);
    const double meanWidth = (length(quad[3] - quad[0]) + length(quad[2] - quad[1])) / 2;
    const double meanHeight = (length(quad[1] - quad[0]) + length(quad[2] - quad[3])) / 2;
    EXPECT_NEAR((rt.x - lt.x) / (lb.y - lt.y), meanWidth / meanHeight, 1e-6);
}

TEST(Keystoning, FourLinesToolCornersAreTheLinesIntersections)
{
    const SceneCamera camera{-8 * kDeg, 10 * kDeg, 0};
    // Interpolates from (x0, y0) towards (x1, y1) by t in the scene plane z = 10 and projects the
    // result.
    const auto along = [&](double x0, double y0, double x1, double y1, double t) {
        return camera.project(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, 10);
    };
    // Eight points, two on each edge of a 6 x 4 rectangle: left, right, bottom, top.
    const std::vector<Point> eight{along(-3, -2, -3, 2, 0.2),  along(-3, -2, -3, 2, 0.7),
                                   along(3, 2, 3, -2, 0.3),    along(3, 2, 3, -2, 0.9),
                                   along(3, 2, -3, 2, 0.25),   along(3, 2, -3, 2, 0.6),
                                   along(3, -2, -3, -2, 0.1),  along(3, -2, -3, -2, 0.8)};
    // The rectangle's true corners. Lines through two points on each edge meet at these corners,
    // so the FourLines tool on the eight points must give the same map as the Rectangle tool on
    // the corners.
    const std::vector<Point> corners{camera.project(-3, -2, 10), camera.project(-3, 2, 10), camera.project(3, 2, 10),
                                     camera.project(3, -2, 10)};
    const Homography a = compose(toolSettings(KeystoningMode::FourLines, eight)).transform;
    const Homography b = compose(toolSettings(KeystoningMode::Rectangle, corners)).transform;
    for (const Point& p : corners) {
        EXPECT_NEAR(mapped(a, p).x, mapped(b, p).x, 1e-6);
        EXPECT_NEAR(mapped(a, p).y, mapped(b, p).y, 1e-6);
    }
}

TEST(Keystoning, DegeneratePointSetsFail)
{
    struct Case
    {
        const char* name;
        KeystoningMode mode;
        std::vector<Point> points;
    };
    // Each case must be refused by both the configuration check and composition. In "mirrored",
    // left and right are swapped. In "parallel opposite lines", the first two pairs both lie on x
    // = 100.
    const std::vector<Case> cases{
        {"zero-length line", KeystoningMode::Parallel, {{100, 100}, {100, 100}, {900, 100}, {900, 800}}},
        {"lines crossing", KeystoningMode::Parallel, {{100, 100}, {900, 800}, {900, 100}, {100, 800}}},
        {"same line twice", KeystoningMode::Parallel, {{100, 100}, {100, 500}, {100, 900}, {100, 1300}}},
        {"bow tie", KeystoningMode::Rectangle, {{100, 100}, {900, 800}, {100, 800}, {900, 100}}},
        {"mirrored", KeystoningMode::Rectangle, {{900, 100}, {900, 800}, {100, 800}, {100, 100}}},
        {"non-convex", KeystoningMode::Rectangle, {{100, 100}, {100, 800}, {300, 300}, {900, 100}}},
        {"three collinear", KeystoningMode::Rectangle, {{100, 100}, {100, 800}, {100, 1200}, {900, 100}}},
        {"too few points", KeystoningMode::Rectangle, {{100, 100}, {100, 800}, {900, 800}}},
        {"parallel opposite lines", KeystoningMode::FourLines,
         {{100, 100}, {100, 800}, {100, 200}, {100, 900}, {900, 800}, {100, 800}, {900, 100}, {100, 100}}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(isPointConfigurationValid(c.mode, c.points)) << c.name;
        std::string failure;
        EXPECT_FALSE(composeKeystoning(toolSettings(c.mode, c.points), kFrame, kCamera, 0, false, &failure)) << c.name;
        // Every refusal must come with a non-empty message.
        EXPECT_FALSE(failure.empty()) << c.name;
    }
}

TEST(Keystoning, ValidPointSetsPassTheConfigurationTest)
{
    // A rectangle at the quarter points of the frame: 500 = 2000 / 4 and 375 = 1500 / 4.
    EXPECT_TRUE(isPointConfigurationValid(KeystoningMode::Parallel, {{500, 375}, {500, 1125}, {1500, 1125}, {1500, 375}}));
    EXPECT_TRUE(isPointConfigurationValid(KeystoningMode::Rectangle, {{500, 375}, {500, 1125}, {1500, 1125}, {1500, 375}}));
    // Eight points, two on each edge of a centred rectangle.
    EXPECT_TRUE(isPointConfigurationValid(
        KeystoningMode::FourLines,
        {{500, 562}, {500, 937}, {1500, 937}, {1500, 562}, {1250, 1125}, {750, 1125}, {1250, 375}, {750, 375}}));
}

TEST(Keystoning, PositiveHorizonTurnsALevelLineToMinusThatAngleOnScreen)
{
    // No tool points are set, so only the horizon turn applies.
    KeystoningSettings settings;
    settings.active = true;
    settings.horizonDegrees = 5.0;
    const Homography h = compose(settings).transform;
    // A horizon of +5 leaves the level line's right end lower on screen, which horizonToolAngle
    // reports as -5.
    EXPECT_NEAR(horizonToolAngle(mapped(h, {300, 900}), mapped(h, {1700, 900})), -5.0, 1e-9);
}

TEST(Keystoning, HorizonToolMeasuresTheTurnThroughTheRatioStretch)
{
    // The horizon tool multiplies output points by (sx, sy) before measuring; the stretch the
    // engine applies must be the exact inverse, so the measured angle is the applied turn.
    for (const double ratio : {-50.0, 35.0}) {
        KeystoningSettings settings;
        settings.active = true;
        settings.horizonDegrees = 7.0;
        settings.hvRatio = ratio;
        settings.scale = 120.0;
        settings.blendingIntensity = 80.0;
        const Homography h = compose(settings).transform;
        // m is blendingIntensity / 100 = 0.8.
        const double m = 0.8;
        // Ratio 35 gives l = 1.35. Ratio -50 gives 1.5, inverted to 0.667.
        double l = 1 + std::fabs(ratio) / 100;
        if (ratio < 0)
            l = 1 / l;
        // sx = 0.8 * 100 / 120 + 0.2 = 0.867. sy is 1.2 for ratio -50 (the denominator is 80) and
        // about 0.694 for ratio 35.
        const double sx = m * 100 / 120.0 + 1 - m;
        const double sy = m * 100 / (120.0 * l) + 1 - m;
        const auto unstretched = [&](Point p) { return Point{p.x * sx, p.y * sy}; };
        const Point a = unstretched(mapped(h, {300, 900})), b = unstretched(mapped(h, {1700, 900}));
        EXPECT_NEAR(horizonToolAngle(a, b), -7.0, 1e-9) << ratio;
    }
}

TEST(Keystoning, RatioMinusFiftyDividesTheHeightByOneAndAHalf)
{
    // The horizon tool multiplies heights by 1.5 for this ratio to measure the picture as it
    // was; the engine applies the inverse.
    KeystoningSettings settings;
    settings.active = true;
    settings.hvRatio = -50;
    const Homography h = compose(settings).transform;
    // a is the frame centre and b lies 300 pixels right and 300 pixels down. Widths are kept while
    // heights are divided by 1.5, so 300 becomes 200.
    const Point a = mapped(h, {1000, 750}), b = mapped(h, {1300, 1050});
    EXPECT_NEAR(b.x - a.x, 300.0, 1e-9);
    EXPECT_NEAR(b.y - a.y, 300.0 / 1.5, 1e-9);
}

TEST(Keystoning, SlidersTiltTheVirtualCamera)
{
    // Returns the top, bottom, left and right edge lengths of the mapped frame, in that order.
    const auto edgeLengths = [&](double upDown, double leftRight) {
        KeystoningSettings settings;
        settings.active = true;
        settings.upDown = upDown;
        settings.leftRight = leftRight;
        const Homography h = compose(settings).transform;
        const Point lt = mapped(h, {0, 0}), rt = mapped(h, {2000, 0});
        const Point lb = mapped(h, {0, 1500}), rb = mapped(h, {2000, 1500});
        return std::array<double, 4>{length(rt - lt), length(rb - lb), length(lb - lt), length(rb - rt)};
    };
    const auto still = edgeLengths(0, 0);
    // With both sliders at zero, the frame keeps its size.
    EXPECT_NEAR(still[0], 2000, 1e-9);
    EXPECT_NEAR(still[2], 1500, 1e-9);
    // Raising upDown must widen the top edge by more than 5 percent over the bottom edge.
    const auto up = edgeLengths(60, 0);
    EXPECT_GT(up[0], up[1] * 1.05); // top wider
    const auto right = edgeLengths(0, 60);
    EXPECT_GT(right[3], right[2] * 1.05); // right side taller
}

TEST(Keystoning, BlendingMovesTheCornersPartOfTheirWay)
{
    // A tilt alone makes the facade's verticals converge.
    const SceneCamera camera{12 * kDeg, 0, 0};
    const Point leftTop = camera.project(-3, -4, 12), leftBottom = camera.project(-3, 3, 12);
    const Point rightBottom = camera.project(3, 3, 12), rightTop = camera.project(3, -4, 12);
    KeystoningSettings settings = toolSettings(KeystoningMode::Parallel, {leftTop, leftBottom, rightBottom, rightTop});
    // Changes settings in place through the reference capture and returns the left edge's lean
    // after composition.
    const auto leftLean = [&](double intensity) {
        settings.blendingIntensity = intensity;
        const Homography h = compose(settings).transform;
        return degreesFromVertical(mapped(h, leftTop), mapped(h, leftBottom));
    };
    const double untouched = degreesFromVertical(leftTop, leftBottom);
    // Intensity 0 leaves the lean untouched, 100 removes it, and 50 must leave between 20 and 80
    // percent of it.
    EXPECT_NEAR(leftLean(0), untouched, 1e-9);
    EXPECT_NEAR(leftLean(100), 0.0, 0.01);
    const double half = leftLean(50);
    EXPECT_GT(std::fabs(half), 0.2 * std::fabs(untouched));
    EXPECT_LT(std::fabs(half), 0.8 * std::fabs(untouched));
}
