// The demo scene, corrected: its lens distortion removed, the building front stood upright
// by the vertical tool, the horizon levelled; checked on the geometry and on the rendered
// picture.

#include "DemoScene.h"
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Orvo::Render;
using DemoPicture::DemoCamera;
using DemoPicture::DemoScene;
using DemoPicture::PicturePoint;

namespace {

// The exact inverse of the demo lens: the distorted radius of an ideal one.
class DemoLens : public RadialModel
{
public:
    // Normalises the corrected radius by the half diagonal, passes it through the demo's
    // distortion with the given barrel amount, and scales the result back to pixels.
    DemoLens(double barrel, double halfDiagonal) : barrel_(barrel), halfDiagonal_(halfDiagonal) {}

    double sourceRadius(double correctedRadius) const override
    {
        return DemoPicture::distortedRadius(correctedRadius / halfDiagonal_, barrel_) * halfDiagonal_;
    }

private:
    double barrel_;
    double halfDiagonal_;
};

class DemoSceneCorrection : public ::testing::Test
{
protected:
    DemoSceneCorrection() : scene_(cameraOf())
    {
        // The half diagonal of 1200 x 800 is hypot(1200, 800) / 2 = 721.1. The barrel amount comes
        // from the scene's camera, so the correction matches how the scene was drawn.
        lens_ = std::make_shared<DemoLens>(scene_.camera().barrel, std::hypot(1200.0, 800.0) / 2);
    }

    static DemoCamera cameraOf()
    {
        DemoCamera camera;
        camera.width = 1200;
        camera.height = 800;
        return camera;
    }

    std::shared_ptr<const CorrectionPipeline> build(const CorrectionSettings& settings) const
    {
        std::string failure;
        // Builds with the scene's own focal length, second field true, and the demo lens as the
        // calibrated model, always at 1200 x 800.
        auto pipeline = CorrectionPipeline::build(settings, {1200, 800}, CameraGeometry{scene_.focalPx(), true}, lens_,
                                                  &failure);
        EXPECT_TRUE(pipeline) << failure;
        return pipeline;
    }

    // Where a point of the scene appears after the corrections (uncropped output).
    Point corrected(const CorrectionPipeline& pipeline, double x, double y) const
    {
        PicturePoint p;
        // Projects the front point (x, y) at the front's distance into the distorted picture, then
        // carries it forward into the uncropped output.
        EXPECT_TRUE(scene_.project(x, y, DemoScene::kFrontDistance, &p));
        Point q;
        EXPECT_TRUE(pipeline.inputToOutputImage({p.x, p.y}, &q));
        return q;
    }

    // The lens correction and the vertical tool on the front's two side edges.
    CorrectionSettings upright() const
    {
        CorrectionSettings lensOnly;
        lensOnly.lens = {LensCorrection::Calibrated, 1.0};
        // Points are placed in the frame that keystoning receives, not in the stored picture. They
        // are found by first building with the lens correction alone and reading its
        // keystoningInputSize.
        const auto straightened = build(lensOnly);
        const Size frame = straightened->keystoningInputSize();
        CorrectionSettings settings = lensOnly;
        settings.keystoning.active = true;
        settings.keystoning.mode = KeystoningMode::Parallel;
        settings.keystoning.maxSizePercent = 150;
        // The two side edges of the front, from 14 m down to 2 m at x = -12 and from 2 m up to 14
        // m at x = 12, normalised to that frame.
        for (const auto& [x, y] : {std::pair{-12.0, 14.0}, {-12.0, 2.0}, {12.0, 2.0}, {12.0, 14.0}}) {
            const Point p = corrected(*straightened, x, y);
            settings.keystoning.points.push_back({p.x / frame.width, p.y / frame.height});
        }
        return settings;
    }

    DemoScene scene_;
    std::shared_ptr<const RadialModel> lens_;
};

} // namespace

TEST_F(DemoSceneCorrection, VerticalToolStandsTheFrontUpright)
{
    const auto pipeline = build(upright());
    ASSERT_TRUE(pipeline);
    // The heights checked, 1 m and 16 m, reach beyond the 2..14 m used to set the tool. Even the
    // middle line at x = 0.25 must stand within 0.01 degree of vertical.
    for (const double side : {-12.0, 0.25, 12.0}) {
        const Point low = corrected(*pipeline, side, 1.0);
        const Point high = corrected(*pipeline, side, 16.0);
        EXPECT_NEAR(std::atan2(high.x - low.x, low.y - high.y) * 180 / M_PI, 0.0, 0.01) << "x = " << side;
    }

    // On the rendered picture: the front's left edge against the sky, found on each row.
    std::vector<std::uint8_t> input(1200 * 800 * 3);
    // All 800 rows are rendered at 3 bytes per pixel, with a row stride of 1200 * 3.
    scene_.renderRows(0, 800, input.data(), 1200 * 3);
    SourcePyramid source({input.data(), 1200, 800, 1200 * 3, 3, SampleDepth::Eight});
    Orvo::WorkerPool pool(4);
    const Picture out = renderAll(*pipeline, source, 0, Interpolation::Bilinear, pool);
    const auto blue = [&](int x, int y) { return double(out.sample(x, y, 2)); };
    const Point top = corrected(*pipeline, -12, 13);
    const Point bottom = corrected(*pipeline, -12, 3);
    std::vector<Point> edge;
    for (int y = int(top.y); y <= int(bottom.y); y += 4) {
        const int x0 = int(top.x) - 6;
        // The threshold is midway between the blue channel at the two ends of a 12 px window
        // around the predicted edge.
        const double threshold = (blue(x0, y) + blue(x0 + 12, y)) / 2;
        for (int x = x0; x < x0 + 12; ++x)
            if ((blue(x, y) - threshold) * (blue(x + 1, y) - threshold) <= 0 && blue(x, y) != blue(x + 1, y)) {
                edge.push_back({x + 0.5 + (blue(x, y) - threshold) / (blue(x, y) - blue(x + 1, y)), y + 0.5});
                break;
            }
    }
    // Rows are taken every 4 px between the predicted top and bottom. Fewer than 41 hits would
    // make the fit unreliable.
    ASSERT_GT(edge.size(), 40u);
    double sy = 0, sx = 0, syy = 0, sxy = 0;
    for (const Point& p : edge) {
        sy += p.y;
        sx += p.x;
        syy += p.y * p.y;
        sxy += p.x * p.y;
    }
    const double n = double(edge.size());
    // A least-squares fit of x against y, so the slope is dx/dy and its arctangent is the lean
    // from vertical.
    const double slope = (n * sxy - sx * sy) / (n * syy - sy * sy);
    EXPECT_NEAR(std::atan(slope) * 180 / M_PI, 0.0, 0.05);
    // An upright edge has constant x, so the mean crossing must sit within half a pixel of where
    // the geometry puts it.
    EXPECT_NEAR(sx / n, top.x, 0.5); // where the geometry puts it
}

TEST_F(DemoSceneCorrection, NegativeHorizonLevelsTheLeaningPicture)
{
    CorrectionSettings settings;
    settings.lens = {LensCorrection::Calibrated, 1.0};
    settings.keystoning.active = true;
    // Turning by the opposite of the camera's roll must level a horizontal line of the front at x
    // = -11..11 to within 0.01 degree, at 0, 8 and 16 m.
    settings.keystoning.horizonDegrees = -scene_.camera().rollDegrees;
    settings.keystoning.maxSizePercent = 150;
    const auto pipeline = build(settings);
    ASSERT_TRUE(pipeline);
    for (const double height : {0.0, 8.0, 16.0}) {
        const Point left = corrected(*pipeline, -11, height);
        const Point right = corrected(*pipeline, 11, height);
        EXPECT_NEAR(std::atan2(right.y - left.y, right.x - left.x) * 180 / M_PI, 0.0, 0.01) << "at " << height << " m";
    }
}
