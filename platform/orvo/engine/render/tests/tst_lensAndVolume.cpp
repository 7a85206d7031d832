// The lens distortion and volume steps: round trips, known projections, no folding.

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
        EXPECT_FALSE(stage.foldsBefore(kHalfDiagonal)) << c.name;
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

TEST(LensStage, ModelThatTurnsBackFolds)
{
    // r (1 - 0.6 (r/R)^2) turns back at r = 0.745 R, before it reaches the picture corner.
    const LensStage stage(kCentre, std::make_shared<PolynomialLensModel>(-0.6, kHalfDiagonal), 1.0,
                          2.2 * kHalfDiagonal);
    EXPECT_TRUE(stage.foldsBefore(kHalfDiagonal));
    Point source;
    EXPECT_FALSE(stage.toSource(kCentre + Point{kHalfDiagonal, 0}, &source));
}

TEST(LensStage, FullyStraightenedFisheyeSendsTheCornerToInfinity)
{
    const LensStage stage(kCentre, std::make_shared<FisheyeLensModel>(kHalfDiagonal / (M_PI / 2)), 1.0,
                          2.2 * kHalfDiagonal);
    EXPECT_FALSE(stage.foldsBefore(kHalfDiagonal));
    Point corrected;
    EXPECT_FALSE(stage.toCorrected({6000, 4000}, &corrected));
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
