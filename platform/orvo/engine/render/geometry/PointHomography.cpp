/*
 * Solves the perspective-correction homographies of the point tools. Parallel finds the two lines'
 * vanishing point, turns it into a camera direction through the pinhole intrinsics and builds K R
 * K^-1, rotating that direction onto the vertical or horizontal axis. Rectangle and FourLines
 * reduce to a convex quadrilateral, the latter by intersecting its four lines, which is mapped
 * onto an axis-aligned rectangle of measured aspect. Every result then goes through keepingCentre.
 * On failure the functions return none and write a reason through `failure`, which is written
 * without a null check.
 */
#include "geometry/PointHomography.h"

#include <algorithm>
#include <cmath>

namespace Orvo::Render {

namespace {

// Homogeneous coordinates: the cross product of two points gives the line through them, and that
// of two lines their meeting point.
struct Vec3
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

Vec3 homogeneous(Point p) { return {p.x, p.y, 1.0}; }
Vec3 crossProduct(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dotProduct(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 scaled(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
Vec3 minus(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double norm(Vec3 a) { return std::sqrt(dotProduct(a, a)); }

// The largest absolute coordinate, at least 1, so tolerances follow the picture's size. Points up
// to 4000 px give a scale of 4000 and a shortest accepted segment of 0.004 px.
double pointScale(const std::vector<Point>& points)
{
    double scale = 0.0;
    for (const Point& p : points)
        scale = std::max({scale, std::fabs(p.x), std::fabs(p.y)});
    return std::max(scale, 1.0);
}

bool isSegmentLong(Point a, Point b, double scale)
{
    return length(b - a) > 1e-6 * scale;
}

// True when the open segments a-b and c-d cross each other.
bool segmentsCross(Point a, Point b, Point c, Point d)
{
    // d1 and d2 give the sides of line a-b on which c and d lie; d3 and d4 do the same for line
    // c-d. Strictly negative products are required, so touching or collinear segments do not count
    // as crossing.
    const double d1 = cross(b - a, c - a);
    const double d2 = cross(b - a, d - a);
    const double d3 = cross(d - c, a - c);
    const double d4 = cross(d - c, b - c);
    return d1 * d2 < 0.0 && d3 * d4 < 0.0;
}

// Convex and in the tools' winding (LeftTop, LeftBottom, RightBottom, RightTop on a screen
// whose y grows downwards), so that mapping it to the rectangle neither folds nor mirrors.
bool isUprightConvexQuad(const std::array<Point, 4>& q)
{
    // Every turn a→b→c must be clearly negative, so all four turn the same way. A zero turn (three
    // collinear corners), a positive turn or a NaN fails the negated test.
    const double scale = pointScale({q[0], q[1], q[2], q[3]});
    for (int i = 0; i < 4; ++i) {
        const Point a = q[i];
        const Point b = q[(i + 1) % 4];
        const Point c = q[(i + 2) % 4];
        if (!(cross(b - a, c - b) < -1e-9 * scale * scale))
            return false;
    }
    return true;
}

std::optional<Point> intersect(Point a, Point b, Point c, Point d)
{
    // The threshold grows with scale squared because p.z is a product of two line coefficients,
    // each of the order of the coordinates. Near zero means the lines are parallel and have no
    // finite corner.
    const Vec3 p = crossProduct(crossProduct(homogeneous(a), homogeneous(b)), crossProduct(homogeneous(c), homogeneous(d)));
    const double scale = pointScale({a, b, c, d});
    if (std::fabs(p.z) < 1e-12 * scale * scale)
        return std::nullopt;
    return Point{p.x / p.z, p.y / p.z};
}

// Reads p[0] to p[3], so the caller supplies at least four points. Two lines are the same line
// only when l1 × l2 vanishes, so its norm is compared with the product of theirs, giving a test
// free of scale. Distinct lines that are parallel on the picture pass, since their meeting point
// is at infinity with non-zero x and y.
bool isParallelConfigurationValid(const std::vector<Point>& p)
{
    const double scale = pointScale(p);
    if (!isSegmentLong(p[0], p[1], scale) || !isSegmentLong(p[2], p[3], scale))
        return false;
    if (segmentsCross(p[0], p[1], p[2], p[3]))
        return false;
    // The two lines must not be the same line.
    const Vec3 l1 = crossProduct(homogeneous(p[0]), homogeneous(p[1]));
    const Vec3 l2 = crossProduct(homogeneous(p[2]), homogeneous(p[3]));
    const Vec3 v = crossProduct(l1, l2);
    return norm(v) > 1e-12 * norm(l1) * norm(l2);
}

// The rotation that takes the unit vector `from` onto the unit vector `to` about their
// common perpendicular (Rodrigues), as a row-major 3 x 3 matrix.
std::array<double, 9> rotationBetween(Vec3 from, Vec3 to)
{
    // With the axis left unnormalised, s is the sine and c the cosine of the angle, and the matrix
    // is I + [axis]x + [axis]x² (1 - c) / s². A pair with tiny s gives the identity; the caller
    // flips `direction` to the target's side first, so an opposite pair never arrives here.
    const Vec3 axis = crossProduct(from, to);
    const double s = norm(axis);
    const double c = dotProduct(from, to);
    if (s < 1e-15)
        return {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double k = (1.0 - c) / (s * s);
    const double x = axis.x;
    const double y = axis.y;
    const double z = axis.z;
    return {1 - k * (y * y + z * z), -z + k * x * y, y + k * x * z,
            z + k * x * y, 1 - k * (x * x + z * z), -x + k * y * z,
            -y + k * x * z, x + k * y * z, 1 - k * (x * x + y * y)};
}

std::optional<Homography> parallelHomography(const std::vector<Point>& p, const PinholeCamera& camera,
                                             std::string* failure)
{
    if (!isParallelConfigurationValid(p)) {
        *failure = "the two lines are degenerate or cross each other";
        return std::nullopt;
    }
    Point d1 = p[1] - p[0];
    Point d2 = p[3] - p[2];
    // Orients d2 along d1 so their unit sum is a mean direction rather than a cancellation. d1 =
    // (0,10) and d2 = (1,-10) become (-1,10), giving mean ≈ (-0.1, 2.0), hence vertical; ties also
    // count as vertical.
    if (dot(d1, d2) < 0.0)
        d2 = d2 * -1.0;
    const Point mean = d1 * (1.0 / length(d1)) + d2 * (1.0 / length(d2));
    const bool vertical = std::fabs(mean.y) >= std::fabs(mean.x);

    const Vec3 vanishing = crossProduct(crossProduct(homogeneous(p[0]), homogeneous(p[1])),
                                        crossProduct(homogeneous(p[2]), homogeneous(p[3])));
    const double f = camera.focalPx;
    // K^-1 applied to the homogeneous vanishing point: subtract the principal point times z and
    // divide by the focal length. This gives the lines' 3D direction, and works also for z = 0.
    Vec3 direction{(vanishing.x - camera.principal.x * vanishing.z) / f,
                   (vanishing.y - camera.principal.y * vanishing.z) / f, vanishing.z};
    direction = scaled(direction, 1.0 / norm(direction));
    const Vec3 target = vertical ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    // A homogeneous point has no sign, so the direction is taken on the target's side; otherwise
    // the rotation would turn the picture by up to 180 degrees.
    if (dotProduct(direction, target) < 0.0)
        direction = scaled(direction, -1.0);
    // The camera turned: K * R * K^-1.
    return camera.matrix() * Homography(rotationBetween(direction, target)) * camera.inverseMatrix();
}

// Aspect (width / height) of the real rectangle seen as the quadrilateral, from the camera's
// focal length: the two vanishing directions of its sides, measured through the camera.
double rectangleAspect(const std::array<Point, 4>& q, const PinholeCamera& camera)
{
    const Point lt = q[0];
    const Point lb = q[1];
    const Point rb = q[2];
    const Point rt = q[3];
    // Without a focal length, the ratio of mean opposite side lengths is used. Top 400 and bottom
    // 420 against left 300 and right 310 give 410 / 305 ≈ 1.34.
    if (!camera.focalKnown) {
        const double width = (length(rt - lt) + length(rb - lb)) / 2.0;
        const double height = (length(lb - lt) + length(rb - rt)) / 2.0;
        return width / height;
    }
    const auto centred = [&](Point p) { return Vec3{p.x - camera.principal.x, p.y - camera.principal.y, 1.0}; };
    const Vec3 m1 = centred(lt);
    const Vec3 m2 = centred(rt);
    const Vec3 m3 = centred(lb);
    const Vec3 m4 = centred(rb);
    // Scaling each centred corner by its depth, a rectangle in space satisfies P_lt + P_rb = P_rt
    // + P_lb. With the left-top depth set to 1, triple products with m4 and m3 (or m2) eliminate
    // the other unknowns and leave k2 for right-top and k3 for left-bottom.
    const double k2 = dotProduct(crossProduct(m1, m4), m3) / dotProduct(crossProduct(m2, m4), m3);
    const double k3 = dotProduct(crossProduct(m1, m4), m2) / dotProduct(crossProduct(m3, m4), m2);
    // n2 and n3 are the top and left edges in space with x and y still in pixels. Dividing those
    // squares by f² brings them to z's units, so the ratio is that of true 3D lengths.
    const Vec3 n2 = minus(scaled(m2, k2), m1);
    const Vec3 n3 = minus(scaled(m3, k3), m1);
    const double f2 = camera.focalPx * camera.focalPx;
    const double width2 = (n2.x * n2.x + n2.y * n2.y) / f2 + n2.z * n2.z;
    const double height2 = (n3.x * n3.x + n3.y * n3.y) / f2 + n3.z * n3.z;
    // The result can be NaN or infinite for near-degenerate corners; rectangleHomography rejects
    // those as well as zero.
    return std::sqrt(width2 / height2);
}

std::optional<Homography> rectangleHomography(const std::array<Point, 4>& q, const PinholeCamera& camera,
                                              std::string* failure)
{
    if (!isUprightConvexQuad(q)) {
        *failure = "the quadrilateral is not convex or is folded";
        return std::nullopt;
    }
    const double aspect = rectangleAspect(q, camera);
    if (!(aspect > 0.0) || !std::isfinite(aspect)) {
        *failure = "the rectangle's aspect cannot be measured";
        return std::nullopt;
    }
    // The width is the mean of the top and bottom sides, and the height follows from the aspect;
    // keepingCentre later sets the final scale.
    const double width = (length(q[3] - q[0]) + length(q[2] - q[1])) / 2.0;
    const double height = width / aspect;
    // The targets are listed in the same order as q (left-top at the origin, left-bottom at (0,
    // height)), so each corner maps to its own.
    const auto h = Homography::fromQuad(q, {Point{0, 0}, Point{0, height}, Point{width, height}, Point{width, 0}});
    if (!h)
        *failure = "the quadrilateral is degenerate";
    return h;
}

// The quadrilateral LeftTop, LeftBottom, RightBottom, RightTop as the tools give it, or the
// corners of the four lines of the eight-point tool.
std::optional<std::array<Point, 4>> toolQuadrilateral(KeystoningMode mode, const std::vector<Point>& p)
{
    // Rectangle needs exactly four points and FourLines exactly eight; any other count or mode,
    // None included, gives none.
    if (mode == KeystoningMode::Rectangle && p.size() == 4)
        return std::array<Point, 4>{p[0], p[1], p[2], p[3]};
    if (mode != KeystoningMode::FourLines || p.size() != 8)
        return std::nullopt;
    const double scale = pointScale(p);
    for (int line = 0; line < 4; ++line)
        if (!isSegmentLong(p[2 * line], p[2 * line + 1], scale))
            return std::nullopt;
    // The left line meets the top line at the left-top corner, and likewise for the other corners.
    // A parallel pair has no corner, which gives none.
    const auto leftTop = intersect(p[0], p[1], p[6], p[7]);
    const auto leftBottom = intersect(p[0], p[1], p[4], p[5]);
    const auto rightBottom = intersect(p[2], p[3], p[4], p[5]);
    const auto rightTop = intersect(p[2], p[3], p[6], p[7]);
    if (!leftTop || !leftBottom || !rightBottom || !rightTop)
        return std::nullopt;
    return std::array<Point, 4>{*leftTop, *leftBottom, *rightBottom, *rightTop};
}

} // namespace

// Passing this test does not mean solvePointHomography succeeds: the aspect and picture-centre
// checks happen only there.
bool isPointConfigurationValid(KeystoningMode mode, const std::vector<Point>& points)
{
    switch (mode) {
    case KeystoningMode::Parallel:
        return points.size() == 4 && isParallelConfigurationValid(points);
    case KeystoningMode::Rectangle:
    case KeystoningMode::FourLines: {
        const auto quad = toolQuadrilateral(mode, points);
        return quad && isUprightConvexQuad(*quad);
    }
    case KeystoningMode::None:
        break;
    }
    return false;
}

std::optional<Homography> solvePointHomography(KeystoningMode mode, const std::vector<Point>& points,
                                               const PinholeCamera& camera, std::string* failure)
{
    std::optional<Homography> h;
    // Only Parallel is handled apart; every other mode, None included, goes to toolQuadrilateral,
    // which refuses None.
    if (mode == KeystoningMode::Parallel) {
        if (points.size() != 4) {
            *failure = "the parallel tool needs four points";
            return std::nullopt;
        }
        h = parallelHomography(points, camera, failure);
    } else {
        const auto quad = toolQuadrilateral(mode, points);
        if (!quad) {
            *failure = "the points do not make a quadrilateral";
            return std::nullopt;
        }
        h = rectangleHomography(*quad, camera, failure);
    }
    if (!h)
        return std::nullopt;
    // Every tool's result is re-anchored so the principal point neither moves nor changes its
    // local scale.
    const auto kept = keepingCentre(*h, camera.principal);
    if (!kept)
        *failure = "the picture centre lies beyond the vanishing line";
    return kept;
}

// Maps the centre to `moved`, then composes a translation to the origin, a uniform scale
// 1/sqrt(area) and a translation back to the centre. A local area scale of 4 gives s = 0.5. The
// negated tests also reject NaN areas, and a non-positive area means the transform mirrors or
// folds there.
std::optional<Homography> keepingCentre(const Homography& h, Point centre)
{
    const Homography normalised = h.normalisedAt(centre);
    Point moved;
    if (!normalised.map(centre, &moved))
        return std::nullopt;
    const double area = normalised.areaScale(centre);
    if (!(area > 0.0) || !std::isfinite(area))
        return std::nullopt;
    const double s = 1.0 / std::sqrt(area);
    // Applied right to left: first move `moved` to the origin, then scale about it, then place it
    // on `centre`.
    const Homography back = Homography::translation(centre.x, centre.y) * Homography::scaling(s, s, Point{}) *
                            Homography::translation(-moved.x, -moved.y);
    return (back * normalised).normalisedAt(centre);
}

} // namespace Orvo::Render
