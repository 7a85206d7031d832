// Plane projective transforms: fitting four point pairs, inverting, composing, turning.

#include "geometry/Homography.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvo::Render;

namespace {

// Maps p through h and records a test failure when map refuses the point, as it does on or beyond
// a vanishing line. It then returns q as it stood, so callers still get a value.
Point mapped(const Homography& h, Point p)
{
    Point q;
    EXPECT_TRUE(h.map(p, &q));
    return q;
}

} // namespace

TEST(Homography, FitsFourPointPairsExactly)
{
    const std::array<Point, 4> from{Point{10, 20}, Point{15, 900}, Point{1300, 1000}, Point{1250, 5}};
    const std::array<Point, 4> to{Point{0, 0}, Point{0, 800}, Point{1200, 800}, Point{1200, 0}};
    const auto h = Homography::fromQuad(from, to);
    ASSERT_TRUE(h);
    // Four point pairs fix a homography exactly, so each source corner must land on its paired
    // target within 1e-7 pixels.
    for (int i = 0; i < 4; ++i) {
        const Point q = mapped(*h, from[i]);
        EXPECT_NEAR(q.x, to[i].x, 1e-7);
        EXPECT_NEAR(q.y, to[i].y, 1e-7);
    }
}

TEST(Homography, RefusesCollinearPoints)
{
    const std::array<Point, 4> line{Point{0, 0}, Point{1, 1}, Point{2, 2}, Point{3, 3}};
    const std::array<Point, 4> square{Point{0, 0}, Point{0, 1}, Point{1, 1}, Point{1, 0}};
    // All four source points lie on y = x, so no projective map can send them to the square's
    // corners, and fromQuad must give an empty result.
    EXPECT_FALSE(Homography::fromQuad(line, square));
}

TEST(Homography, InverseUndoesAndCompositionChains)
{
    // The last three entries form the denominator row. Because 1e-4 and -2e-4 are nonzero, this
    // map is truly projective and not affine.
    const Homography h({1.1, 0.05, 12, -0.02, 0.97, -7, 1e-4, -2e-4, 1});
    const auto inverse = h.inverse();
    ASSERT_TRUE(inverse);
    const Homography shift = Homography::translation(5, -3);
    for (Point p : {Point{0, 0}, Point{640, 480}, Point{-30, 1200}}) {
        const Point back = mapped(*inverse, mapped(h, p));
        EXPECT_NEAR(back.x, p.x, 1e-8);
        EXPECT_NEAR(back.y, p.y, 1e-8);
        // shift * h must equal applying h first and shift second, so the product composes right to
        // left, as matrices acting on column vectors do.
        const Point chained = mapped(shift * h, p);
        const Point stepwise = mapped(shift, mapped(h, p));
        EXPECT_NEAR(chained.x, stepwise.x, 1e-9);
        EXPECT_NEAR(chained.y, stepwise.y, 1e-9);
    }
}

TEST(Homography, PositiveRotationTurnsClockwiseOnScreen)
{
    // y grows downwards: the right end of a horizontal segment goes down.
    const Homography turn = Homography::rotation(10.0 * M_PI / 180.0, Point{100, 100});
    const Point right = mapped(turn, Point{200, 100});
    EXPECT_GT(right.y, 100.0);
    // Measured from the centre (100, 100), the turned right end lies at +10 degrees in y-down
    // coordinates.
    EXPECT_NEAR(std::atan2(right.y - 100, right.x - 100) * 180 / M_PI, 10.0, 1e-9);
    const Point centre = mapped(turn, Point{100, 100});
    EXPECT_NEAR(centre.x, 100.0, 1e-12);
    EXPECT_NEAR(centre.y, 100.0, 1e-12);
}

TEST(Homography, PointsBeyondTheVanishingLineDoNotMap)
{
    // The denominator is 1 - 0.01 y. It is 0.5 at y = 50, zero at y = 100 and -0.5 at y = 150; the
    // test requires map to refuse both the zero and the negative case.
    const Homography h({1, 0, 0, 0, 1, 0, 0, -0.01, 1}); // vanishing line y = 100
    Point q;
    EXPECT_TRUE(h.map(Point{0, 50}, &q));
    EXPECT_FALSE(h.map(Point{0, 100}, &q));
    EXPECT_FALSE(h.map(Point{0, 150}, &q));
}

TEST(Homography, AreaScaleOfAScaling)
{
    // A scaling by 2 and 3 multiplies areas by 6 everywhere, so neither the queried point nor the
    // fixed point (7, 7) affects the result.
    EXPECT_NEAR(Homography::scaling(2, 3, Point{7, 7}).areaScale(Point{1, 1}), 6.0, 1e-12);
}
