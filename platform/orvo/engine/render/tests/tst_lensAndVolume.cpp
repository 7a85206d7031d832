// The lens distortion and volume steps: round trips, known projections, the reach of a model
// that turns back.

#include "geometry/LensStage.h"
#include "geometry/ManualLensModels.h"
#include "geometry/VolumeStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Orvo::Render;

namespace {

const Point kCentre{3000, 2000};
const double kHalfDiagonal = std::hypot(3000.0, 2000.0);

template <typename Stage>
void expectRoundTrips(const Stage& stage, const char* what)
{
    for (double x = 0; x <= 6000; x += 750)
        for (double y = 0; y <= 4000; y += 500) {
            Point corrected;
            ASSERT_TRUE(stage.toCorrected({x, y}, &corrected)) << what << " " << x << "," << y;
            Point back;
            ASSERT_TRUE(stage.toSource(corrected, &back)) << what;
            EXPECT_NEAR(back.x, x, 1e-6) << what;
            EXPECT_NEAR(back.y, y, 1e-6) << what;
        }
}

// Along the diagonal and both axes, corrected radius grows with source radius.
template <typename Stage>
void expectMonotonic(const Stage& stage, const char* what)
{
    for (const Point direction : {Point{1, 0}, Point{0, 1}, Point{3000, 2000}}) {
        const double unit = length(direction);
        double previous = -1;
        for (double t = 0; t <= kHalfDiagonal; t += kHalfDiagonal / 200) {
            const Point p = kCentre + direction * (t / unit);
            if (p.x > 6000.001 || p.y > 4000.001)
                break;
            Point q;
            ASSERT_TRUE(stage.toCorrected(p, &q)) << what;
            const double r = length(q - kCentre);
            EXPECT_GT(r, previous) << what << " at " << t;
            previous = r;
        }
    }
}

} // namespace

TEST(LensStage, ManualModelsRoundTripAndStayMonotonic)
{
    struct Case
    {
        const char* name;
        std::shared_ptr<RadialModel> model;
        double intensity;
    };
    const std::vector<Case> cases{
        {"barrel full", std::make_shared<PolynomialLensModel>(-kMaxManualRadialCoefficient, kHalfDiagonal), 1.0},
        {"barrel half", std::make_shared<PolynomialLensModel>(-kMaxManualRadialCoefficient, kHalfDiagonal), 0.5},
        {"pincushion full", std::make_shared<PolynomialLensModel>(kMaxManualRadialCoefficient, kHalfDiagonal), 1.0},
        {"fisheye half", std::make_shared<FisheyeLensModel>(kHalfDiagonal / (M_PI / 2)), 0.5},
        {"fisheye 0.7", std::make_shared<FisheyeLensModel>(kHalfDiagonal / (M_PI / 2)), 0.7},
    };
    for (const Case& c : cases) {
        const LensStage stage(kCentre, c.model, c.intensity, 2.2 * kHalfDiagonal);
        EXPECT_GE(stage.sourceReach(), kHalfDiagonal) << c.name;
        expectRoundTrips(stage, c.name);
        expectMonotonic(stage, c.name);
    }
}

TEST(LensStage, BarrelCorrectionFollowsItsFormula)
{
    const LensStage stage(kCentre, std::make_shared<PolynomialLensModel>(-kMaxManualRadialCoefficient, kHalfDiagonal),
                          0.5, 2.2 * kHalfDiagonal);
    // Corner of the corrected picture at the half diagonal: r_src = r (1 - 0.5 * 0.12).
    Point source;
    ASSERT_TRUE(stage.toSource({6000, 4000}, &source));
    EXPECT_NEAR(length(source - kCentre), kHalfDiagonal * (1 - 0.06), 1e-9);
    // Barrel correction pushes the corners of the picture outwards.
    Point corrected;
    ASSERT_TRUE(stage.toCorrected({6000, 4000}, &corrected));
    EXPECT_GT(corrected.x, 6000.0);
}

// Beyond the radius where the model turns back nothing is shown; the picture's corner is taken at
// the edge of the reach, in its own direction.
TEST(LensStage, ModelThatTurnsBackShowsWhatItReaches)
{
    // r (1 - 0.6 (r/R)^2) turns back at r = R / sqrt(1.8) = 0.745 R, where it reaches 0.497 R.
    const LensStage stage(kCentre, std::make_shared<PolynomialLensModel>(-0.6, kHalfDiagonal), 1.0,
                          2.2 * kHalfDiagonal);
    EXPECT_FALSE(stage.showsNothing());
    const double turn = kHalfDiagonal / std::sqrt(1.8);
    EXPECT_NEAR(stage.sourceReach(), turn * (1.0 - 0.6 / 1.8), 1e-3 * kHalfDiagonal);
    Point source;
    EXPECT_FALSE(stage.toSource(kCentre + Point{kHalfDiagonal, 0}, &source));
    EXPECT_TRUE(stage.toSource(kCentre + Point{0.7 * kHalfDiagonal, 0}, &source));

    const Point corner{6000, 4000};
    Point corrected;
    EXPECT_FALSE(stage.toCorrected(corner, &corrected));
    ASSERT_TRUE(stage.toCorrectedWithinReach(corner, &corrected));
    EXPECT_NEAR(length(corrected - kCentre), turn, 1e-3 * kHalfDiagonal);
    EXPECT_NEAR((corrected.x - kCentre.x) / (corrected.y - kCentre.y), 1.5, 1e-9);
    // Within the reach it is the plain inverse.
    ASSERT_TRUE(stage.toCorrectedWithinReach({3500, 2000}, &corrected));
    ASSERT_TRUE(stage.toSource(corrected, &source));
    EXPECT_NEAR(source.x, 3500, 1e-6);
}

// A model that turns back at once shows nothing.
TEST(LensStage, ModelThatFallsFromTheCentreShowsNothing)
{
    class Falling : public RadialModel
    {
    public:
        double sourceRadius(double r) const override { return -r; }
    };
    const LensStage stage(kCentre, std::make_shared<Falling>(), 1.0, 2.2 * kHalfDiagonal);
    EXPECT_TRUE(stage.showsNothing());
}

TEST(LensStage, FullyStraightenedFisheyeSendsTheCornerToInfinity)
{
    const LensStage stage(kCentre, std::make_shared<FisheyeLensModel>(kHalfDiagonal / (M_PI / 2)), 1.0,
                          2.2 * kHalfDiagonal);
    Point corrected;
    EXPECT_FALSE(stage.toCorrected({6000, 4000}, &corrected));
    // It does not turn back: the corner goes out to infinity rather than to an edge.
    EXPECT_FALSE(stage.toCorrectedWithinReach({6000, 4000}, &corrected));
    EXPECT_TRUE(stage.toCorrected({4000, 2500}, &corrected));
}

TEST(VolumeStage, RoundTripsAndNeverFoldsAtAnyAmount)
{
    const double wideFocal = 2200; // about 110 degrees on the diagonal
    for (const double amount : {0.0, 0.5, 1.0, 1.5, 2.0}) {
        const VolumeStage cylinder(kCentre, wideFocal, VolumeProjection::Cylindrical, amount, amount, 0);
        expectRoundTrips(cylinder, "cylindrical");
        expectMonotonic(cylinder, "cylindrical");
        const VolumeStage sphere(kCentre, wideFocal, VolumeProjection::Spherical, 0, 0, amount);
        expectRoundTrips(sphere, "spherical");
        expectMonotonic(sphere, "spherical");
    }
}

TEST(VolumeStage, FullAmountsAreTheTargetProjections)
{
    const double f = 3000;
    const Point p{5500, 3700};
    const double x = p.x - kCentre.x, y = p.y - kCentre.y;
    Point q;
    const VolumeStage cylinder(kCentre, f, VolumeProjection::Cylindrical, 1.0, 1.0, 0);
    ASSERT_TRUE(cylinder.toCorrected(p, &q));
    EXPECT_NEAR(q.x - kCentre.x, f * std::atan(x / f), 1e-9);
    EXPECT_NEAR(q.y - kCentre.y, f * y / std::hypot(x, f), 1e-9);
    const VolumeStage sphere(kCentre, f, VolumeProjection::Spherical, 0, 0, 1.0);
    ASSERT_TRUE(sphere.toCorrected(p, &q));
    const double r = std::hypot(x, y);
    EXPECT_NEAR(length(q - kCentre), 2 * f * std::tan(std::atan(r / f) / 2), 1e-9);
    const VolumeStage untouched(kCentre, f, VolumeProjection::Cylindrical, 0.0, 0.0, 0);
    ASSERT_TRUE(untouched.toCorrected(p, &q));
    EXPECT_NEAR(q.x, p.x, 1e-9);
    EXPECT_NEAR(q.y, p.y, 1e-9);
}
