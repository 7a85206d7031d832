#include "CalibratedLensGeometry.h"
#include "FocalInterpolation.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvo::Calibration;

namespace {

DistortionSample ptlens(double focal, double a, double b, double c)
{
    DistortionSample sample;
    sample.focalLength = focal;
    sample.model = DistortionModelKind::PtLens;
    sample.coefficients[0] = a;
    sample.coefficients[1] = b;
    sample.coefficients[2] = c;
    return sample;
}

CafModuleData zoomModule()
{
    CafModuleData module;
    module.moduleId = "C1a_000";
    module.lensModel = "Zoom";
    module.cropFactor = 1.0;
    module.aspectRatio = 1.5;
    module.bodies = {{"acme:one", 1.0}};
    DistortionSample barrel;
    barrel.focalLength = 20.0;
    barrel.model = DistortionModelKind::Poly3;
    barrel.coefficients[0] = -0.05;
    DistortionSample pincushion = barrel;
    pincushion.focalLength = 40.0;
    pincushion.coefficients[0] = 0.03;
    module.samples = {barrel, pincushion};
    return module;
}

} // namespace

// A 3:2 picture of the calibration's own sensor: the normalising radius is
// half its short side, measured between the centres of the outer pixels as
// the calibrations measure it, and the model's radii come back scaled by it.
TEST(CalibratedLensGeometry, UsesTheCalibrationFrameOnTheSameSensor)
{
    CafModuleData module = zoomModule();
    module.samples = {ptlens(14.0, 0.00829, -0.02079, 0.00394)};
    CalibratedLensGeometry geometry;
    std::string reason;
    ASSERT_TRUE(geometry.prepare(module, 14.0, 1.0, 3001, 2001, reason)) << reason;
    EXPECT_NEAR(geometry.normalisingRadius(), 1000.0, 1e-9);
    EXPECT_EQ(geometry.sourceRadius(0.0), 0.0);
    EXPECT_NEAR(geometry.sourceRadius(1000.0), 1000.0, 1e-9); // every ptlens model keeps r = 1
    const double corner = std::hypot(1500.0, 1000.0) / 1000.0;
    EXPECT_NEAR(geometry.sourceRadius(corner * 1000.0),
                1000.0 * corner * (0.00829 * std::pow(corner, 3) - 0.02079 * corner * corner + 0.00394 * corner +
                                   1.0 - 0.00829 + 0.02079 - 0.00394),
                1e-9);
}

// The same calibration on a smaller sensor covers fewer millimetres per
// pixel: its unit radius spans more pixels of that picture.
TEST(CalibratedLensGeometry, ConvertsToTheBodysSensor)
{
    CalibratedLensGeometry fullFrame;
    CalibratedLensGeometry cropped;
    std::string reason;
    ASSERT_TRUE(fullFrame.prepare(zoomModule(), 20.0, 1.0, 3000, 2000, reason));
    ASSERT_TRUE(cropped.prepare(zoomModule(), 20.0, 1.6, 3000, 2000, reason));
    EXPECT_NEAR(cropped.normalisingRadius(), 1.6 * fullFrame.normalisingRadius(), 1e-9);
    // Distortion at the corner of the smaller sensor is that of an inner circle of the larger one.
    EXPECT_LT(std::fabs(cropped.sourceRadius(1800.0) - 1800.0), std::fabs(fullFrame.sourceRadius(1800.0) - 1800.0));
}

// Between two samples the focal-weighted coefficient moves in a straight
// line: at 30 mm, (20 x -0.05 + 40 x 0.03) / 2 / 30.
TEST(CalibratedLensGeometry, InterpolatesBetweenFocalLengthsAndHoldsTheEnds)
{
    std::string reason;
    const auto radiusAt = [&](double focal) {
        CalibratedLensGeometry geometry;
        EXPECT_TRUE(geometry.prepare(zoomModule(), focal, 1.0, 3000, 2000, reason));
        return geometry.distortedRadius(1.5);
    };
    const auto poly3 = [](double k, double r) { return r * (1.0 - k + k * r * r); };
    EXPECT_NEAR(radiusAt(20.0), poly3(-0.05, 1.5), 1e-12);
    EXPECT_NEAR(radiusAt(40.0), poly3(0.03, 1.5), 1e-12);
    EXPECT_NEAR(radiusAt(30.0), poly3((20.0 * -0.05 + 40.0 * 0.03) / 2.0 / 30.0, 1.5), 1e-12);
    EXPECT_NEAR(radiusAt(10.0), poly3(-0.05, 1.5), 1e-12);
    EXPECT_NEAR(radiusAt(200.0), poly3(0.03, 1.5), 1e-12);
}

// With samples beyond the bracketing pair the curve bends through them. The
// expected coefficients were read from the lens data's own library for the
// same samples (10, 20, 40 and 80 mm with k1 = 0, 1, 3 and 2).
TEST(FocalInterpolation, FollowsTheReferenceCurveThroughFourSamples)
{
    std::vector<DistortionSample> samples;
    const double focals[] = {10.0, 20.0, 40.0, 80.0};
    const double k1[] = {0.0, 1.0, 3.0, 2.0};
    for (int i = 0; i < 4; ++i) {
        DistortionSample sample;
        sample.focalLength = focals[i];
        sample.model = DistortionModelKind::Poly3;
        sample.coefficients[0] = k1[i];
        samples.push_back(sample);
    }
    const struct {
        double focal;
        double k1;
    } cases[] = {{5.0, 0.0},       {10.0, 0.0},      {12.0, 0.226667}, {15.0, 0.333333}, {18.0, 0.604445},
                 {20.0, 1.0},      {25.0, 1.63125},  {30.0, 2.291667}, {35.0, 2.78125},  {50.0, 2.684375},
                 {60.0, 2.395833}, {80.0, 2.0},      {90.0, 2.0}};
    for (const auto& c : cases) {
        const DistortionSample at = distortionAtFocalLength(samples, c.focal);
        EXPECT_NEAR(at.coefficients[0], c.k1, 2e-6) << c.focal << " mm";
        EXPECT_EQ(at.model, DistortionModelKind::Poly3);
    }
}

// A sample of another model than the first is left out, not blended in.
TEST(FocalInterpolation, LeavesOutSamplesOfAnotherModel)
{
    CafModuleData module = zoomModule();
    DistortionSample other = ptlens(30.0, 0.5, 0.5, 0.5);
    module.samples.insert(module.samples.begin() + 1, other);
    const DistortionSample at = distortionAtFocalLength(module.samples, 30.0);
    EXPECT_EQ(at.model, DistortionModelKind::Poly3);
    EXPECT_NEAR(at.coefficients[0], (20.0 * -0.05 + 40.0 * 0.03) / 2.0 / 30.0, 1e-12);
}

// A fisheye is turned into the rectilinear picture of the same focal length.
TEST(CalibratedLensGeometry, TurnsFisheyeProjectionsRectilinear)
{
    struct Case
    {
        LensProjection projection;
        double (*fisheyeRadius)(double f, double theta);
    };
    const Case cases[] = {
        {LensProjection::FisheyeEquidistant, [](double f, double t) { return f * t; }},
        {LensProjection::FisheyeEquisolid, [](double f, double t) { return 2 * f * std::sin(t / 2); }},
        {LensProjection::FisheyeStereographic, [](double f, double t) { return 2 * f * std::tan(t / 2); }},
        {LensProjection::FisheyeOrthographic, [](double f, double t) { return f * std::sin(t); }},
    };
    for (const Case& c : cases) {
        CafModuleData module = zoomModule();
        module.projection = c.projection;
        module.samples = {ptlens(15.0, 0.0, 0.0, 0.0)}; // no distortion beyond the projection
        CalibratedLensGeometry geometry;
        std::string reason;
        ASSERT_TRUE(geometry.prepare(module, 15.0, 1.0, 3601, 2401, reason));
        const double pixelsPerMm = std::hypot(3600.0, 2400.0) / 43.266615305567875;
        const double f = 15.0 * pixelsPerMm;
        for (double r : {10.0, 500.0, 2000.0})
            EXPECT_NEAR(geometry.sourceRadius(r), c.fisheyeRadius(f, std::atan(r / f)), 1e-6);
        EXPECT_NEAR(geometry.sourceRadius(1.0), 1.0, 1e-6); // same scale at the centre
    }
}

TEST(CalibratedLensGeometry, RefusesWhatItCannotServe)
{
    CafModuleData empty = zoomModule();
    empty.samples.clear();
    struct Case
    {
        const char* what;
        CafModuleData module;
        double focal;
        double crop;
        int width;
        int height;
    };
    const Case cases[] = {
        {"no samples", empty, 20.0, 1.0, 100, 100},
        {"no focal length", zoomModule(), 0.0, 1.0, 100, 100},
        {"focal length not a number", zoomModule(), std::nan(""), 1.0, 100, 100},
        {"no picture", zoomModule(), 20.0, 1.0, 0, 100},
        {"no crop factor", zoomModule(), 20.0, 0.0, 100, 100},
    };
    for (const Case& c : cases) {
        CalibratedLensGeometry geometry;
        std::string reason;
        EXPECT_FALSE(geometry.prepare(c.module, c.focal, c.crop, c.width, c.height, reason)) << c.what;
        EXPECT_FALSE(reason.empty()) << c.what;
    }
}
