#include "FrontEdges.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace DemoPicture {

namespace {

// Rows at each end of an edge where the front's corners blur it.
constexpr int kCornerRows = 3;
// Most an edge moves from one row to the next; a larger step is another part of the scene.
constexpr double kLargestStep = 1.5;
// Rows on each side over which an edge's position is averaged: the few levels of the scene's
// antialiasing place an edge on one row only to about a third of a pixel, while the bend of a
// lens spreads over hundreds of rows.
constexpr int kSmoothingRows = 8;

struct EdgePoint
{
    double y;
    double x;
};

class Raster
{
public:
    Raster(const std::uint8_t* rgb, int width, std::ptrdiff_t stride) : rgb_(rgb), width_(width), stride_(stride) {}

    int width() const { return width_; }
    int red(int x, int y) const { return rgb_[y * stride_ + 3 * x]; }
    int blue(int x, int y) const { return rgb_[y * stride_ + 3 * x + 2]; }
    // The sky is light and blue; the front's corner stones are brown.
    bool isSky(int x, int y) const { return blue(x, y) >= 200 && blue(x, y) > red(x, y) + 20; }
    bool isStone(int x, int y) const { return blue(x, y) < 140 && red(x, y) > blue(x, y) + 25; }

private:
    const std::uint8_t* rgb_;
    int width_;
    std::ptrdiff_t stride_;
};

// Where on row `y` the sky, met first from the picture's side at `outer` going in `step` (+1 or
// -1), gives way to the front: the column where the blue passes halfway between the two. False
// when the row starts elsewhere than in the sky or the sky meets something else.
bool edgeOnRow(const Raster& raster, int y, int outer, int step, double* x)
{
    if (!raster.isSky(outer, y))
        return false;
    int column = outer;
    while (column >= 0 && column < raster.width() && raster.isSky(column, y))
        column += step;
    const int sky = column - 2 * step;
    const int stone = column + 2 * step;
    if (std::min(sky, stone) < 0 || std::max(sky, stone) >= raster.width() || !raster.isStone(stone, y))
        return false;
    const double half = (raster.blue(sky, y) + raster.blue(stone, y)) / 2.0;
    for (int c = sky; c != stone; c += step) {
        const int here = raster.blue(c, y);
        const int next = raster.blue(c + step, y);
        if (here >= half && next < half) {
            // Pixel centres lie at c + 0.5.
            *x = c + 0.5 + step * (here - half) / (here - next);
            return true;
        }
    }
    return false;
}

// The longest run of rows on which the edge moves smoothly, less its ends.
std::vector<EdgePoint> longestRun(const std::vector<EdgePoint>& points)
{
    std::size_t bestStart = 0;
    std::size_t bestLength = 0;
    for (std::size_t start = 0; start < points.size();) {
        std::size_t end = start + 1;
        while (end < points.size() && points[end].y - points[end - 1].y == 1.0 &&
               std::fabs(points[end].x - points[end - 1].x) <= kLargestStep)
            ++end;
        if (end - start > bestLength) {
            bestStart = start;
            bestLength = end - start;
        }
        start = end;
    }
    if (bestLength <= 2 * kCornerRows)
        return {};
    return std::vector<EdgePoint>(points.begin() + std::ptrdiff_t(bestStart + kCornerRows),
                                  points.begin() + std::ptrdiff_t(bestStart + bestLength - kCornerRows));
}

// Each point's position averaged with its neighbours along the edge, less those without
// neighbours enough on either side.
std::vector<EdgePoint> smoothed(const std::vector<EdgePoint>& points)
{
    std::vector<EdgePoint> result;
    for (std::size_t i = kSmoothingRows; i + kSmoothingRows < points.size(); ++i) {
        double sum = 0.0;
        for (std::size_t j = i - kSmoothingRows; j <= i + kSmoothingRows; ++j)
            sum += points[j].x;
        result.push_back({points[i].y, sum / (2 * kSmoothingRows + 1)});
    }
    return result;
}

// The largest distance of a point from the line x = a + b y fitted through them all.
double worstDeviationFromLine(const std::vector<EdgePoint>& points)
{
    double sy = 0, sx = 0, syy = 0, sxy = 0;
    for (const EdgePoint& p : points) {
        sy += p.y;
        sx += p.x;
        syy += p.y * p.y;
        sxy += p.x * p.y;
    }
    const double n = double(points.size());
    const double slope = (n * sxy - sx * sy) / (n * syy - sy * sy);
    const double offset = (sx - slope * sy) / n;
    double worst = 0.0;
    for (const EdgePoint& p : points)
        worst = std::max(worst, std::fabs(p.x - (offset + slope * p.y)) / std::hypot(1.0, slope));
    return worst;
}

} // namespace

EdgeStraightness frontEdgeStraightness(const std::uint8_t* rgb, int width, int height, std::ptrdiff_t stride)
{
    const Raster raster(rgb, width, stride);
    EdgeStraightness straightness;
    straightness.rows = height;
    double worst = 0.0;
    for (const int step : {1, -1}) {
        std::vector<EdgePoint> points;
        for (int y = 0; y < height; ++y) {
            double x = 0.0;
            if (edgeOnRow(raster, y, step > 0 ? 0 : width - 1, step, &x))
                points.push_back({y + 0.5, x});
        }
        const std::vector<EdgePoint> edge = smoothed(longestRun(points));
        straightness.rows = std::min(straightness.rows, int(edge.size()));
        if (!edge.empty())
            worst = std::max(worst, worstDeviationFromLine(edge));
    }
    if (straightness.rows >= height / 4)
        straightness.worstDeviation = worst;
    return straightness;
}

} // namespace DemoPicture
