#pragma once

#include "raster/LevelCache.h"
#include "raster/Raster.h"
#include "WorkerPool.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Orvo::Render {

// Levels 0 .. n of a pyramid as one render samples them, held for as long as the render
// keeps this: the cache may drop them meanwhile without freeing them under the render.
class PyramidLevels
{
public:
    // Levels firstLevel() .. n are there.
    const ConstRaster& level(int p) const { return views_[std::size_t(p)]; }
    int firstLevel() const { return first_; }

private:
    friend class SourcePyramid;
    int first_ = 0;
    std::vector<ConstRaster> views_;
    std::vector<std::shared_ptr<const LevelPixels>> held_;
};

// The input picture and its box-filtered reductions: level p is max(1, size >> p) pixels,
// each the mean of the 2 x 2 pixels it covers one level down, so pixel j of level p covers
// [j * 2^p, (j + 1) * 2^p) of level 0. Reduced levels are built when a render needs them
// and kept in a level cache, which may drop them again; a dropped level is built anew.
//
// A pyramid may start above level 0, from a picture decoded at a reduced size: its base is
// then level `baseLevel` (each pixel covering 2^baseLevel pixels of the whole picture) and
// there is nothing finer.
class SourcePyramid
{
public:
    static constexpr int kMaxLevel = 14;

    // The base pixels are the caller's and must outlive the pyramid, and so must `cache`.
    // Without a cache the pyramid keeps every level it builds.
    explicit SourcePyramid(ConstRaster level0, LevelCache* cache = nullptr);
    SourcePyramid(ConstRaster base, int baseLevel, LevelCache* cache);
    ~SourcePyramid();
    SourcePyramid(const SourcePyramid&) = delete;
    SourcePyramid& operator=(const SourcePyramid&) = delete;

    // Levels baseLevel() .. `level` for one render (thread-safe): kept levels are reused,
    // missing ones built. False when `cancelled` answered true before they were all there; a
    // level cut short is not kept.
    bool prepare(int level, WorkerPool& pool, const std::function<bool()>& cancelled, PyramidLevels* levels);
    const ConstRaster& base() const { return level0_; }
    int baseLevel() const { return baseLevel_; }
    // Levels kept for this picture, level 0 included.
    int preparedLevels() const;

private:
    std::shared_ptr<const LevelPixels> reduced(const ConstRaster& from, WorkerPool& pool,
                                               const std::function<bool()>& cancelled) const;

    const ConstRaster level0_;
    const int baseLevel_;
    std::unique_ptr<LevelCache> ownCache_;
    LevelCache& cache_;
    const std::uint64_t owner_;
    // Held while levels are built, so that two renders never build the same one.
    std::mutex buildMutex_;
};

} // namespace Orvo::Render
