#pragma once

#include "raster/Raster.h"
#include "WorkerPool.h"

#include <memory>
#include <mutex>
#include <vector>

namespace Orvo::Render {

// The input picture and its box-filtered reductions: level p is max(1, size >> p) pixels,
// each the mean of the 2 x 2 pixels it covers one level down, so pixel j of level p covers
// [j * 2^p, (j + 1) * 2^p) of level 0. Levels are built on demand and kept.
class SourcePyramid
{
public:
    static constexpr int kMaxLevel = 14;

    // The level-0 pixels are the caller's and must outlive the pyramid.
    explicit SourcePyramid(ConstRaster level0);

    // Builds every level up to `level` that is missing (thread-safe).
    void prepare(int level, WorkerPool& pool);
    // A prepared level.
    const ConstRaster& level(int p) const { return levels_[p]; }
    int preparedLevels() const;

private:
    mutable std::mutex mutex_;
    std::vector<ConstRaster> levels_;
    std::vector<std::unique_ptr<std::uint8_t[]>> storage_;
};

} // namespace Orvo::Render
