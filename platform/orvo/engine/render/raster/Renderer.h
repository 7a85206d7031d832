#pragma once

#include "geometry/CorrectionPipeline.h"
#include "raster/PixelTransform.h"
#include "raster/Raster.h"
#include "raster/Samplers.h"
#include "raster/SourcePyramid.h"
#include "WorkerPool.h"

#include <functional>

namespace Orvo::Render {

// Edge of the square tiles the output is rendered in; tiles are anchored at the origin of
// the scaled output, so any region renders exactly the pixels of a full render.
constexpr int kTileSizeBits = 6;
constexpr int kTileSize = 1 << kTileSizeBits;
// Largest distance allowed between the interpolated and the exact map, in pixels of the
// sampled level.
constexpr double kMapTolerance = 0.05;

// Size of the output at a power-of-two reduction: max(1, size >> level) per axis.
Size scaledSize(Size size, int level);

struct RenderRequest
{
    const CorrectionPipeline* pipeline = nullptr;
    SourcePyramid* source = nullptr;
    int level = 0;          // output pixel u covers [u * 2^level, (u + 1) * 2^level) of level 0
    PixelRect region;       // in pixels of the scaled output
    // Region-sized: 3 channels, or 4 for one native 32-bit word 0xffRRGGBB per pixel (8-bit
    // only), which each tile is packed into once rendered and converted.
    Raster target;
    Interpolation interpolation = Interpolation::Bilinear;
    const PixelTransform* color = nullptr; // applied to each finished tile, or none
    // Asked before each tile and each strip of a reduced level the render builds; once it
    // answers true the render stops and leaves the rest of the region as it was.
    std::function<bool()> cancelled;
    // Told the fraction of tiles rendered, from the threads that render them.
    std::function<void(double)> progress;
};

// Renders the region of the corrected picture on the pool's threads. The result depends
// neither on the region's placement nor on the number of threads. False for an empty or
// outside region, and for a render that was cancelled.
bool render(const RenderRequest& request, WorkerPool& pool);

// The rows of the source's base that render(request) samples: rows 0 .. the result - 1 (the
// request's target, colour and callbacks play no part). The map takes the inside of the region to
// the inside of the image of its edges, so the edges bound the rows; the whole base when the map
// fails on an edge or a tile samples a reduced level, which is built from the whole base.
int sampledSourceRows(const RenderRequest& request);

} // namespace Orvo::Render
