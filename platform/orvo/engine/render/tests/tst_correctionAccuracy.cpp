// End-to-end accuracy: a picture of a rectangle seen at an angle, corrected with the
// rectangle tool, shows the rectangle where the correction puts it.

#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using namespace Orvo::Render;
using Orvo::WorkerPool;

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 900;
constexpr double kDark = 30;
constexpr double kBright = 220;

// Area of the unit pixel at (x, y) inside a convex quadrilateral (clipping the pixel square
// by each side of the quadrilateral).
double coverage(int x, int y, const std::array<Point, 4>& quad)
{
    std::vector<Point> polygon{{double(x), double(y)}, {x + 1.0, double(y)}, {x + 1.0, y + 1.0}, {double(x), y + 1.0}};
    double orientation = 0;
    for (int i = 0; i < 4; ++i)
        orientation += cross(quad[i], quad[(i + 1) % 4]);
    for (int i = 0; i < 4 && !polygon.empty(); ++i) {
        const Point a = quad[i];
        const Point b = quad[(i + 1) % 4];
        const auto side = [&](Point p) { return cross(b - a, p - a) * (orientation > 0 ? 1 : -1); };
        std::vector<Point> clipped;
        for (size_t k = 0; k < polygon.size(); ++k) {
            const Point p = polygon[k];
            const Point q = polygon[(k + 1) % polygon.size()];
            const double sp = side(p);
            const double sq = side(q);
            if (sp >= 0)
                clipped.push_back(p);
            if ((sp >= 0) != (sq >= 0))
                clipped.push_back(p + (q - p) * (sp / (sp - sq)));
        }
        polygon.swap(clipped);
    }
    double area = 0;
    for (size_t k = 0; k < polygon.size(); ++k)
        area += cross(polygon[k], polygon[(k + 1) % polygon.size()]);
    return std::fabs(area) / 2;
}

// Position along a line of samples where the values cross half-way between dark and bright;
// the samples are at pixel centres starting at `first`.
double halfwayCrossing(const std::vector<double>& values, double first)
{
    const double half = (kDark + kBright) / 2;
    for (size_t i = 0; i + 1 < values.size(); ++i) {
        const double a = values[i] - half;
        const double b = values[i + 1] - half;
        if ((a < 0) != (b < 0))
            return first + i + a / (a - b);
    }
    return NAN;
}

struct Line
{
    // x = a + b * y for the near-vertical sides, y = a + b * x for the near-horizontal ones
    double a = 0;
    double b = 0;
};

Line fit(const std::vector<Point>& samples)
{
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const Point& p : samples) {
        sx += p.x;
        sy += p.y;
        sxx += p.x * p.x;
        sxy += p.x * p.y;
    }
    const double n = samples.size();
    const double b = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    return {(sy - b * sx) / n, b};
}

} // namespace

TEST(CorrectionAccuracy, RectangleToolBringsBackTheRectangleWithinATenthOfAPixel)
{
    // The picture: a rectangle seen by a camera turned about all three axes (a homography).
    const double f = 1100;
    const auto project = [&](double x, double y) {
        const double t = 0.12, p = -0.15, r = 0.05;
        const double z = 14;
        const double x1 = std::cos(p) * x + std::sin(p) * z, z1 = -std::sin(p) * x + std::cos(p) * z;
        const double y2 = std::cos(t) * y - std::sin(t) * z1, z2 = std::sin(t) * y + std::cos(t) * z1;
        const double x3 = std::cos(r) * x1 - std::sin(r) * y2, y3 = std::sin(r) * x1 + std::cos(r) * y2;
        return Point{kWidth / 2.0 + f * x3 / z2, kHeight / 2.0 + f * y3 / z2};
    };
    const std::array<Point, 4> quad{project(-3, -2), project(-3, 2), project(3, 2), project(3, -2)};
    std::vector<std::uint8_t> pixels(std::size_t(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double v = kDark + (kBright - kDark) * coverage(x, y, quad);
            for (int c = 0; c < 3; ++c)
                pixels[(std::size_t(y) * kWidth + x) * 3 + c] = std::uint8_t(std::lround(v));
        }

    CorrectionSettings settings;
    settings.keystoning.active = true;
    settings.keystoning.mode = KeystoningMode::Rectangle;
    for (const Point& p : quad)
        settings.keystoning.points.push_back({p.x / kWidth, p.y / kHeight});
    settings.keystoning.maxSizePercent = 150;
    std::string failure;
    const auto pipeline =
        CorrectionPipeline::build(settings, {kWidth, kHeight}, CameraGeometry{f, true}, nullptr, &failure);
    ASSERT_TRUE(pipeline) << failure;

    std::array<Point, 4> expected{};
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(pipeline->inputToOutputImage(quad[i], &expected[i]));
    // The correction makes a 3:2 rectangle of it.
    EXPECT_NEAR(expected[0].x, expected[1].x, 1e-6);
    EXPECT_NEAR(expected[0].y, expected[3].y, 1e-6);
    EXPECT_NEAR((expected[3].x - expected[0].x) / (expected[1].y - expected[0].y), 1.5, 1e-6);

    WorkerPool pool(8);
    SourcePyramid source({pixels.data(), kWidth, kHeight, kWidth * 3, 3, SampleDepth::Eight});
    for (const Interpolation interpolation : {Interpolation::Bilinear, Interpolation::Bicubic}) {
        const Picture out = renderAll(*pipeline, source, 0, interpolation, pool);
        const auto at = [&](int x, int y) { return double(out.sample(x, y, 1)); };
        // Where a side near `edge` is crossed by a profile of nine pixels along row (or column) `line`.
        const auto crossing = [&](double edge, int line, bool alongRow) {
            const int first = int(edge) - 4;
            std::vector<double> across;
            for (int k = first; k <= first + 8; ++k)
                across.push_back(alongRow ? at(k, line) : at(line, k));
            return halfwayCrossing(across, first + 0.5);
        };

        // Sides measured on profiles across them, over the middle of each side.
        const double left = expected[0].x, right = expected[3].x, top = expected[0].y, bottom = expected[1].y;
        std::vector<Point> leftSide, rightSide, topSide, bottomSide;
        for (double t = 0.2; t <= 0.8; t += 0.02) {
            const int row = int(top + (bottom - top) * t);
            const int column = int(left + (right - left) * t);
            leftSide.push_back({row + 0.5, crossing(left, row, true)});
            rightSide.push_back({row + 0.5, crossing(right, row, true)});
            topSide.push_back({column + 0.5, crossing(top, column, false)});
            bottomSide.push_back({column + 0.5, crossing(bottom, column, false)});
        }
        const Line l = fit(leftSide), r = fit(rightSide), t = fit(topSide), b = fit(bottomSide);
        const auto corner = [](const Line& vertical, const Line& horizontal) {
            // x = va + vb * y, y = ha + hb * x
            const double y = (horizontal.a + horizontal.b * vertical.a) / (1 - horizontal.b * vertical.b);
            return Point{vertical.a + vertical.b * y, y};
        };
        const std::array<Point, 4> measured{corner(l, t), corner(l, b), corner(r, b), corner(r, t)};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(measured[i].x, expected[i].x, 0.1) << "corner " << i;
            EXPECT_NEAR(measured[i].y, expected[i].y, 0.1) << "corner " << i;
        }
    }
}
