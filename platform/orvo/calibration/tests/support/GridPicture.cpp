#include "GridPicture.h"

#include "CalibratedLensGeometry.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Orvo {
namespace Calibration {

namespace {

constexpr double kLineSigma = 1.2;
// A line is followed where it stands out of its neighbourhood this much.
constexpr float kLineContrast = 0.5f;
// Rows where a crossing line darkens the whole window say nothing about the line.
constexpr float kCrossingLevel = 0.02f;
// Pixels on either side of a line's darkest pixel that belong to its profile.
constexpr int kProfileHalfWidth = 3;
// Pixels near the picture's end are blends of picture and nothing.
constexpr int kBorderMargin = 3;

double lineDarkness(double coordinate, double spacing)
{
    const double distance = coordinate - std::round(coordinate / spacing) * spacing;
    return std::exp(-(distance * distance) / (kLineSigma * kLineSigma));
}

// The corrected radius that the lens shows at `sourceRadius`, on the rising
// part of the lens's curve; negative where the lens shows nothing.
double correctedRadiusOf(const CalibratedLensGeometry& lens, double sourceRadius)
{
    double low = 0.0;
    double high = std::max(sourceRadius, 1.0);
    while (lens.sourceRadius(high) < sourceRadius) {
        const double next = high * 1.05;
        if (!(lens.sourceRadius(next) > lens.sourceRadius(high)))
            return -1.0;
        low = high;
        high = next;
    }
    for (int i = 0; i < 50; ++i) {
        const double middle = (low + high) / 2.0;
        (lens.sourceRadius(middle) < sourceRadius ? low : high) = middle;
    }
    return (low + high) / 2.0;
}

struct Fit
{
    int points = 0;
    double worst = 0.0;
};

// Least-squares line u = a + b v through the points, and the largest distance from it.
Fit fitLine(const std::vector<std::pair<double, double>>& points)
{
    Fit fit;
    fit.points = static_cast<int>(points.size());
    if (fit.points < 3)
        return fit;
    double sv = 0, su = 0, svv = 0, svu = 0;
    for (const auto& [v, u] : points) {
        sv += v;
        su += u;
        svv += v * v;
        svu += v * u;
    }
    const double n = fit.points;
    const double b = (n * svu - sv * su) / (n * svv - sv * sv);
    const double a = (su - b * sv) / n;
    for (const auto& [v, u] : points)
        fit.worst = std::max(fit.worst, std::fabs(u - (a + b * v)) / std::sqrt(1.0 + b * b));
    return fit;
}

// Centre of the line near `guess` along u at position v; false where there
// is no clear line there.
bool lineCentre(const std::function<float(int, int)>& darkness, int uSize, int v, double guess, double halfWindow,
                double& centre)
{
    const int first = static_cast<int>(std::floor(guess - halfWindow));
    const int last = static_cast<int>(std::ceil(guess + halfWindow));
    if (first - kBorderMargin < 0 || last + kBorderMargin >= uSize)
        return false;
    for (int u = first - kBorderMargin; u <= last + kBorderMargin; ++u)
        if (darkness(u, v) < 0.0f)
            return false;
    float lowest = 1.0f, highest = 0.0f;
    int peak = first;
    for (int u = first; u <= last; ++u) {
        const float value = darkness(u, v);
        lowest = std::min(lowest, value);
        if (value > highest) {
            highest = value;
            peak = u;
        }
    }
    if (lowest > kCrossingLevel || highest - lowest < kLineContrast)
        return false;
    // The centroid of the line's own profile only, so that the faint tail of
    // a nearby crossing line weighs nothing.
    const int from = std::max(first, peak - kProfileHalfWidth), to = std::min(last, peak + kProfileHalfWidth);
    float base = 1.0f;
    for (int u = from; u <= to; ++u)
        base = std::min(base, darkness(u, v));
    double weights = 0, moment = 0;
    for (int u = from; u <= to; ++u) {
        const double weight = darkness(u, v) - base;
        weights += weight;
        moment += weight * (u + 0.5);
    }
    centre = moment / weights;
    return std::fabs(centre - guess) < halfWindow / 2.0;
}

// Lines crossing the middle of the v axis, each followed along v; u is the
// coordinate across the lines.
void measureLines(const std::function<float(int, int)>& darkness, int uSize, int vSize, double spacing,
                  Straightness& result)
{
    const int middle = vSize / 2 + static_cast<int>(spacing / 2); // between two crossing lines
    const double halfWindow = spacing / 3.0;
    for (int u = 1; u + 1 < uSize; ++u) {
        const float here = darkness(u, middle);
        if (here < kLineContrast || here < darkness(u - 1, middle) || here < darkness(u + 1, middle))
            continue;
        std::vector<std::pair<double, double>> centres;
        for (int direction : {-1, 1}) {
            double guess = u + 0.5;
            for (int v = middle; v >= 0 && v < vSize; v += direction) {
                double centre = 0;
                if (lineCentre(darkness, uSize, v, guess, halfWindow, centre)) {
                    centres.emplace_back(v + 0.5, centre);
                    guess = centre;
                }
            }
        }
        const Fit fit = fitLine(centres);
        if (fit.points < vSize / 2)
            continue;
        ++result.lines;
        result.worstDeviation = std::max(result.worstDeviation, fit.worst);
        u += static_cast<int>(halfWindow);
    }
}

} // namespace

float GreyPicture::sample(double x, double y) const
{
    const double fx = x - 0.5, fy = y - 0.5;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const double tx = fx - x0, ty = fy - y0;
    const auto value = [this](int px, int py) {
        return px < 0 || py < 0 || px >= width || py >= height ? 0.0f : at(px, py);
    };
    return static_cast<float>((1 - ty) * ((1 - tx) * value(x0, y0) + tx * value(x0 + 1, y0)) +
                              ty * ((1 - tx) * value(x0, y0 + 1) + tx * value(x0 + 1, y0 + 1)));
}

GreyPicture drawDistortedGrid(const CalibratedLensGeometry& lens, int width, int height, double spacing)
{
    // Corrected radius per source radius, tabulated finely enough that
    // interpolating it costs nothing measurable.
    constexpr double kStep = 0.05;
    const double cx = width / 2.0, cy = height / 2.0;
    std::vector<double> corrected(static_cast<size_t>(std::hypot(cx, cy) / kStep) + 3);
    for (size_t i = 0; i < corrected.size(); ++i)
        corrected[i] = correctedRadiusOf(lens, i * kStep);

    // Each pixel averages 4 x 4 points of the grid, as a sensor does.
    constexpr int kSubsamples = 4;
    GreyPicture picture{width, height, std::vector<float>(static_cast<size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double sum = 0.0;
            for (int sy = 0; sy < kSubsamples; ++sy) {
                for (int sx = 0; sx < kSubsamples; ++sx) {
                    const double dx = x + (sx + 0.5) / kSubsamples - cx, dy = y + (sy + 0.5) / kSubsamples - cy;
                    const double radius = std::hypot(dx, dy);
                    const size_t index = static_cast<size_t>(radius / kStep);
                    const double t = radius / kStep - index;
                    const double low = corrected[index], high = corrected[index + 1];
                    if (low < 0.0 || high < 0.0)
                        continue; // the lens shows nothing there
                    const double scale = radius > 0.0 ? ((1.0 - t) * low + t * high) / radius : 1.0;
                    sum += std::max(lineDarkness(dx * scale, spacing), lineDarkness(dy * scale, spacing));
                }
            }
            picture.darkness[static_cast<size_t>(y) * width + x] = static_cast<float>(sum / (kSubsamples * kSubsamples));
        }
    }
    return picture;
}

GreyPicture correctThroughLens(const GreyPicture& distorted, const CalibratedLensGeometry& lens)
{
    GreyPicture corrected{distorted.width, distorted.height, std::vector<float>(distorted.darkness.size())};
    const double cx = distorted.width / 2.0, cy = distorted.height / 2.0;
    for (int y = 0; y < distorted.height; ++y) {
        for (int x = 0; x < distorted.width; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double radius = std::hypot(dx, dy);
            const double scale = radius > 0.0 ? lens.sourceRadius(radius) / radius : 1.0;
            corrected.darkness[static_cast<size_t>(y) * distorted.width + x] =
                distorted.sample(cx + dx * scale, cy + dy * scale);
        }
    }
    return corrected;
}

Straightness measureGridStraightness(const GreyPicture& picture, double spacing)
{
    Straightness result;
    measureLines([&](int u, int v) { return picture.at(u, v); }, picture.width, picture.height, spacing, result);
    measureLines([&](int u, int v) { return picture.at(v, u); }, picture.height, picture.width, spacing, result);
    return result;
}

} // namespace Calibration
} // namespace Orvo
