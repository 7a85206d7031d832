#include "raster/Renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <vector>

namespace Orvo::Render {

namespace {

// The part of the request's region that lies on the scaled output.
PixelRect renderedArea(const RenderRequest& request)
{
    const Size scaled = scaledSize(request.pipeline->outputSize(), request.level);
    return intersected(request.region, {0, 0, scaled.width, scaled.height});
}

// One pixel of three 8-bit samples as a native 32-bit word 0xffRRGGBB.
void packRgb32(const std::uint8_t* rgb, int count, std::uint8_t* target)
{
    auto* words = reinterpret_cast<std::uint32_t*>(target);
    for (int i = 0; i < count; ++i, rgb += 3)
        words[i] = 0xff000000u | std::uint32_t(rgb[0]) << 16 | std::uint32_t(rgb[1]) << 8 | rgb[2];
}

struct Knot
{
    double x = 0.0;
    double y = 0.0;
    bool valid = false;
};

// Renders the tiles of one request. The map from an output pixel to the sampled level is
// evaluated exactly at the corners of square cells and interpolated inside a cell only when
// the midpoints of its sides and its centre agree with the exact map within the tolerance;
// otherwise the cell splits in four, down to single pixels. Homographies are evaluated
// exactly at every pixel.
class RegionRenderer
{
public:
    explicit RegionRenderer(const RenderRequest& request)
        : r_(request),
          area_(renderedArea(request)),
          outputScale_(std::ldexp(1.0, request.level)),
          sampleBytes_(3 * bytesPerSample(request.target.depth)),
          packed_(request.target.channels == 4)
    {
        if (area_.isEmpty())
            return;
        firstTileX_ = area_.x / kTileSize;
        firstTileY_ = area_.y / kTileSize;
        tilesAcross_ = (area_.right() - 1) / kTileSize - firstTileX_ + 1;
        tilesDown_ = (area_.bottom() - 1) / kTileSize - firstTileY_ + 1;
        tileLevels_.assign(std::size_t(tilesAcross_) * tilesDown_, 0);
    }

    bool isEmpty() const { return area_.isEmpty(); }
    int tileCount() const { return tilesAcross_ * tilesDown_; }
    int deepestLevel() const { return *std::max_element(tileLevels_.begin(), tileLevels_.end()); }

    void chooseLevel(int tile)
    {
        const int tx = firstTileX_ + tile % tilesAcross_;
        const int ty = firstTileY_ + tile / tilesAcross_;
        tileLevels_[tile] = levelAround(tx * kTileSize + kTileSize / 2.0, ty * kTileSize + kTileSize / 2.0);
    }

    // The levels the tiles sample, held until the render ends.
    bool prepareLevels(WorkerPool& pool)
    {
        if (!r_.source->prepare(deepestLevel(), pool, r_.cancelled, &levels_))
            return false;
        sampler_ = rowSamplerFor(levels_.level(levels_.firstLevel()), r_.target.depth, r_.interpolation);
        return true;
    }

    void renderTile(int tile)
    {
        const int tx = firstTileX_ + tile % tilesAcross_;
        const int ty = firstTileY_ + tile / tilesAcross_;
        const int level = tileLevels_[tile];
        const PixelRect tileRect{tx * kTileSize, ty * kTileSize, kTileSize, kTileSize};
        const PixelRect part = intersected(tileRect, area_);
        // A packed target gets the tile's samples once they are finished, from a tile of the
        // rendering thread's own.
        thread_local std::uint8_t samples[kTileSize * kTileSize * 3];
        const TileSamples out = packed_ ? TileSamples{samples, kTileSize * 3, part.x, part.y}
                                        : TileSamples{r_.target.data, r_.target.stride, r_.region.x, r_.region.y};
        TileContext context{level, levels_.level(level), part, out};
        if (r_.pipeline->isProjective()) {
            renderProjective(context);
        } else {
            const Knot k00 = exactKnot(tileRect.x, tileRect.y, level);
            const Knot k10 = exactKnot(tileRect.right(), tileRect.y, level);
            const Knot k01 = exactKnot(tileRect.x, tileRect.bottom(), level);
            const Knot k11 = exactKnot(tileRect.right(), tileRect.bottom(), level);
            renderCell(context, tileRect.x, tileRect.y, kTileSize, k00, k10, k01, k11);
        }
        if (r_.color)
            for (int v = part.y; v < part.bottom(); ++v)
                r_.color->apply(sampleAt(out, part.x, v), part.width);
        if (packed_)
            for (int v = part.y; v < part.bottom(); ++v)
                packRgb32(sampleAt(out, part.x, v), part.width,
                          r_.target.row(v - r_.region.y) + std::ptrdiff_t(part.x - r_.region.x) * 4);
    }

    // See sampledSourceRows.
    int sampledRows()
    {
        const int wholeBase = r_.source->base().height;
        for (int tile = 0; tile < tileCount(); ++tile)
            chooseLevel(tile);
        if (deepestLevel() > r_.source->baseLevel())
            return wholeBase;
        double lowest = -std::numeric_limits<double>::infinity();
        bool mapped = true;
        const auto reach = [&](int u, int v) {
            const Knot knot = exactKnot(u, v, r_.source->baseLevel());
            mapped = mapped && knot.valid && std::isfinite(knot.y);
            if (mapped)
                lowest = std::max(lowest, knot.y);
        };
        const int right = area_.right() - 1;
        const int bottom = area_.bottom() - 1;
        for (int u = area_.x; u < right; u += kEdgeStep) {
            reach(u, area_.y);
            reach(u, bottom);
        }
        for (int v = area_.y; v < bottom; v += kEdgeStep) {
            reach(area_.x, v);
            reach(right, v);
        }
        reach(right, area_.y);
        reach(right, bottom);
        if (!mapped)
            return wholeBase;
        // Between two edge points the map moves by less than kEdgeStep rows, the positions the
        // cells interpolate lie within the tolerance of the map, and a bicubic sample reads two
        // rows below its position's.
        const double end = std::floor(lowest) + 3 + kEdgeStep + 1;
        return int(std::clamp(end, 0.0, double(wholeBase)));
    }

private:
    // Pixels between the points of a region's edges that bound the rows it samples.
    static constexpr int kEdgeStep = 4;

    // Where a tile's samples are rendered: interleaved, pixel (x0, y0) at `origin`.
    struct TileSamples
    {
        std::uint8_t* origin;
        std::ptrdiff_t stride;
        int x0;
        int y0;
    };

    struct TileContext
    {
        int level;
        const ConstRaster& source;
        PixelRect part;
        TileSamples out;
    };

    std::uint8_t* sampleAt(const TileSamples& out, int u, int v) const
    {
        return out.origin + std::ptrdiff_t(v - out.y0) * out.stride + std::ptrdiff_t(u - out.x0) * sampleBytes_;
    }

    bool exactInput(double u, double v, Point* input) const
    {
        return r_.pipeline->toInput({(u + 0.5) * outputScale_, (v + 0.5) * outputScale_}, input);
    }

    // Index coordinates in the sampled level of the output pixel (u, v).
    Knot exactKnot(int u, int v, int level) const
    {
        Point p;
        if (!exactInput(u, v, &p))
            return {};
        const double scale = std::ldexp(1.0, -level);
        return {p.x * scale - 0.5, p.y * scale - 0.5, true};
    }

    // The pyramid level whose pixels are about as large as the map's footprint of one output
    // pixel near (u, v): round(log2(sqrt(|det J|))).
    int levelAround(double u, double v) const
    {
        const double offsets[][2] = {{0, 0}, {-16, -16}, {16, -16}, {-16, 16}, {16, 16}};
        for (const auto& offset : offsets) {
            Point p;
            Point px;
            Point py;
            if (!exactInput(u + offset[0], v + offset[1], &p) || !exactInput(u + offset[0] + 1, v + offset[1], &px) ||
                !exactInput(u + offset[0], v + offset[1] + 1, &py))
                continue;
            const double area = std::fabs((px.x - p.x) * (py.y - p.y) - (px.y - p.y) * (py.x - p.x));
            if (!(area > 0.0) || !std::isfinite(area))
                continue;
            const int level = int(std::floor(std::log2(std::sqrt(area)) + 0.5));
            return std::clamp(level, r_.source->baseLevel(), SourcePyramid::kMaxLevel);
        }
        return std::clamp(r_.level, r_.source->baseLevel(), SourcePyramid::kMaxLevel);
    }

    void renderProjective(const TileContext& context) const
    {
        // Output pixel index -> level-0 output -> input -> index in the sampled level.
        const double s = outputScale_;
        const double toLevel = std::ldexp(1.0, -context.level);
        const Homography pixelToOutput({s, 0, s / 2, 0, s, s / 2, 0, 0, 1});
        const Homography inputToIndex({toLevel, 0, -0.5, 0, toLevel, -0.5, 0, 0, 1});
        const Homography map = inputToIndex * r_.pipeline->outputToStages() * pixelToOutput;
        const auto& h = map.rowMajor();
        std::int64_t xs[kTileSize];
        std::int64_t ys[kTileSize];
        const PixelRect& part = context.part;
        for (int v = part.y; v < part.bottom(); ++v) {
            const double dv = v;
            const double rowX = h[1] * dv + h[2];
            const double rowY = h[4] * dv + h[5];
            const double rowW = h[7] * dv + h[8];
            for (int i = 0; i < part.width; ++i) {
                const double du = part.x + i;
                const double w = h[6] * du + rowW;
                if (w > 0.0) {
                    const double inverse = 1.0 / w;
                    xs[i] = toFixed((h[0] * du + rowX) * inverse);
                    ys[i] = toFixed((h[3] * du + rowY) * inverse);
                } else {
                    xs[i] = ys[i] = kNowhere;
                }
            }
            sampler_(context.source, xs, ys, part.width, sampleAt(context.out, part.x, v));
        }
    }

    static double deviation(const Knot& exact, const Knot& a, const Knot& b)
    {
        return std::max(std::fabs(exact.x - (a.x + b.x) / 2), std::fabs(exact.y - (a.y + b.y) / 2));
    }

    void renderCell(const TileContext& context, int u0, int v0, int n, const Knot& k00, const Knot& k10,
                    const Knot& k01, const Knot& k11) const
    {
        const PixelRect cell{u0, v0, n, n};
        if (intersected(cell, context.part).isEmpty())
            return;
        if (n == 1) {
            std::int64_t x = k00.valid ? toFixed(k00.x) : kNowhere;
            std::int64_t y = k00.valid ? toFixed(k00.y) : kNowhere;
            sampler_(context.source, &x, &y, 1, sampleAt(context.out, u0, v0));
            return;
        }
        const int h = n / 2;
        const Knot top = exactKnot(u0 + h, v0, context.level);
        const Knot bottom = exactKnot(u0 + h, v0 + n, context.level);
        const Knot left = exactKnot(u0, v0 + h, context.level);
        const Knot right = exactKnot(u0 + n, v0 + h, context.level);
        const Knot centre = exactKnot(u0 + h, v0 + h, context.level);
        const bool allValid = k00.valid && k10.valid && k01.valid && k11.valid && top.valid && bottom.valid &&
                              left.valid && right.valid && centre.valid;
        if (allValid) {
            const double error = std::max({deviation(top, k00, k10), deviation(bottom, k01, k11),
                                           deviation(left, k00, k01), deviation(right, k10, k11),
                                           std::max(std::fabs(centre.x - (k00.x + k10.x + k01.x + k11.x) / 4),
                                                    std::fabs(centre.y - (k00.y + k10.y + k01.y + k11.y) / 4))});
            if (error <= kMapTolerance) {
                interpolateCell(context, u0, v0, n, k00, k10, k01, k11);
                return;
            }
        }
        renderCell(context, u0, v0, h, k00, top, left, centre);
        renderCell(context, u0 + h, v0, h, top, k10, centre, right);
        renderCell(context, u0, v0 + h, h, left, centre, k01, bottom);
        renderCell(context, u0 + h, v0 + h, h, centre, right, bottom, k11);
    }

    // Bilinear interpolation of the corner knots in integer fixed point: the same pixel gets
    // the same position whichever part of the cell is rendered. Sums are scaled to the tile's
    // size so that every cell divides by the same power of two.
    void interpolateCell(const TileContext& context, int u0, int v0, int n, const Knot& k00, const Knot& k10,
                         const Knot& k01, const Knot& k11) const
    {
        constexpr int kShift = 2 * kTileSizeBits;
        const std::int64_t k2 = std::int64_t(kTileSize / n) * (kTileSize / n);
        const std::int64_t x00 = toFixed(k00.x), x10 = toFixed(k10.x), x01 = toFixed(k01.x), x11 = toFixed(k11.x);
        const std::int64_t y00 = toFixed(k00.y), y10 = toFixed(k10.y), y01 = toFixed(k01.y), y11 = toFixed(k11.y);
        const PixelRect part = intersected({u0, v0, n, n}, context.part);
        std::int64_t xs[kTileSize];
        std::int64_t ys[kTileSize];
        for (int v = part.y; v < part.bottom(); ++v) {
            const std::int64_t j = v - v0;
            const std::int64_t leftX = x00 * (n - j) + x01 * j;
            const std::int64_t rightX = x10 * (n - j) + x11 * j;
            const std::int64_t leftY = y00 * (n - j) + y01 * j;
            const std::int64_t rightY = y10 * (n - j) + y11 * j;
            const std::int64_t i0 = part.x - u0;
            const std::int64_t stepX = (rightX - leftX) * k2;
            const std::int64_t stepY = (rightY - leftY) * k2;
            std::int64_t numX = (leftX * n + i0 * (rightX - leftX)) * k2;
            std::int64_t numY = (leftY * n + i0 * (rightY - leftY)) * k2;
            for (int i = 0; i < part.width; ++i) {
                xs[i] = numX >> kShift;
                ys[i] = numY >> kShift;
                numX += stepX;
                numY += stepY;
            }
            sampler_(context.source, xs, ys, part.width, sampleAt(context.out, part.x, v));
        }
    }

    const RenderRequest& r_;
    PixelRect area_;
    double outputScale_;
    // Bytes of one pixel's rendered samples.
    int sampleBytes_;
    bool packed_;
    int firstTileX_ = 0;
    int firstTileY_ = 0;
    int tilesAcross_ = 0;
    int tilesDown_ = 0;
    std::vector<int> tileLevels_;
    PyramidLevels levels_;
    RowSampler sampler_ = nullptr;
};

} // namespace

Size scaledSize(Size size, int level)
{
    return {std::max(1, size.width >> level), std::max(1, size.height >> level)};
}

bool render(const RenderRequest& request, WorkerPool& pool)
{
    const bool packed = request.target.channels == 4 && request.target.depth == SampleDepth::Eight;
    if (!request.pipeline || !request.source || request.level < 0 || (request.target.channels != 3 && !packed))
        return false;
    RegionRenderer renderer(request);
    if (renderer.isEmpty())
        return false;
    const std::size_t tiles = std::size_t(renderer.tileCount());
    pool.ParallelFor(tiles, [&](std::size_t tile) { renderer.chooseLevel(int(tile)); });
    if (!renderer.prepareLevels(pool))
        return false;
    std::atomic<std::size_t> rendered{0};
    return pool.ParallelForUntilCancelled(tiles, request.cancelled, [&](std::size_t tile) {
        renderer.renderTile(int(tile));
        const std::size_t done = rendered.fetch_add(1, std::memory_order_relaxed) + 1;
        if (request.progress)
            request.progress(double(done) / double(tiles));
    });
}

int sampledSourceRows(const RenderRequest& request)
{
    if (!request.pipeline || !request.source || request.level < 0)
        return 0;
    RegionRenderer renderer(request);
    return renderer.isEmpty() ? 0 : renderer.sampledRows();
}

} // namespace Orvo::Render
