/*
 * Builds the power-of-two reductions of a source picture and keeps them in a level cache. Each
 * level above the base averages 2 x 2 blocks of the level below it, with strips of rows shared out
 * over the worker pool. prepare climbs from the base to the asked level, takes each level from the
 * cache under this pyramid's owner key or builds it and adds it, and hands back views together
 * with shared pointers that keep those pixels alive. Without a given cache the pyramid owns an
 * unbounded one; the destructor drops its owner's entries.
 */
#include "raster/SourcePyramid.h"

#include <algorithm>
#include <limits>

namespace Orvo::Render {

namespace {

template <typename Sample>
void reduceRows(const ConstRaster& from, const Raster& to, int firstRow, int endRow)
{
    const int channels = from.channels;
    for (int y = firstRow; y < endRow; ++y) {
        // Clamping to the last row and column averages an odd edge with itself; (sum + 2) >> 2
        // rounds halves up, so 10, 11, 11, 11 (sum 43) gives 45 >> 2 = 11.
        const auto* top = reinterpret_cast<const Sample*>(from.row(std::min(2 * y, from.height - 1)));
        const auto* bottom = reinterpret_cast<const Sample*>(from.row(std::min(2 * y + 1, from.height - 1)));
        auto* out = reinterpret_cast<Sample*>(to.row(y));
        for (int x = 0; x < to.width; ++x) {
            const int left = std::min(2 * x, from.width - 1) * channels;
            const int right = std::min(2 * x + 1, from.width - 1) * channels;
            for (int c = 0; c < channels; ++c) {
                const unsigned sum = unsigned(top[left + c]) + top[right + c] + bottom[left + c] + bottom[right + c];
                out[x * channels + c] = Sample((sum + 2) >> 2);
            }
        }
    }
}

LevelCache& cacheOf(LevelCache* given, std::unique_ptr<LevelCache>& own)
{
    if (given)
        return *given;
    // A size limit of the largest size_t, so levels kept here are never evicted for size.
    own = std::make_unique<LevelCache>(std::numeric_limits<std::size_t>::max());
    return *own;
}

} // namespace

SourcePyramid::SourcePyramid(ConstRaster level0, LevelCache* cache) : SourcePyramid(level0, 0, cache) {}

SourcePyramid::SourcePyramid(ConstRaster base, int baseLevel, LevelCache* cache)
    : level0_(base),
      baseLevel_(std::clamp(baseLevel, 0, kMaxLevel)),
      cache_(cacheOf(cache, ownCache_)),
      owner_(cache_.newOwner())
{
}

SourcePyramid::~SourcePyramid()
{
    cache_.forget(owner_);
}

int SourcePyramid::preparedLevels() const
{
    // The base always counts as one level; the cache reports the reduced levels it still holds.
    return 1 + cache_.keptLevels(owner_);
}

std::shared_ptr<const LevelPixels> SourcePyramid::reduced(const ConstRaster& from, WorkerPool& pool,
                                                          const std::function<bool()>& cancelled) const
{
    // Halves by floor with at least one pixel: width 5 gives 2, whose pixels read columns 0 to 3,
    // so column 4 plays no part.
    auto to = std::make_shared<LevelPixels>(std::max(1, from.width / 2), std::max(1, from.height / 2),
                                            from.channels, from.depth);
    const Raster& raster = to->raster();
    constexpr int kRowsPerTask = 32;
    // Rounds up: height 100 gives 4 tasks, the last covering rows 96 to 99.
    const std::size_t tasks = std::size_t(raster.height + kRowsPerTask - 1) / kRowsPerTask;
    const bool finished = pool.ParallelForUntilCancelled(tasks, cancelled, [&](std::size_t task) {
        const int first = int(task) * kRowsPerTask;
        const int end = std::min(raster.height, first + kRowsPerTask);
        if (from.depth == SampleDepth::Eight)
            reduceRows<std::uint8_t>(from, raster, first, end);
        else
            reduceRows<std::uint16_t>(from, raster, first, end);
    });
    // A cancelled build discards its partly written pixels.
    return finished ? to : nullptr;
}

bool SourcePyramid::prepare(int level, WorkerPool& pool, const std::function<bool()>& cancelled,
                            PyramidLevels* levels)
{
    // Serialises builds, so two callers asking for the same level do not both reduce it.
    std::lock_guard<std::mutex> lock(buildMutex_);
    level = std::clamp(level, baseLevel_, kMaxLevel);
    levels->first_ = baseLevel_;
    // The base view fills slots 0 to baseLevel, so the index of a view equals its level and back()
    // is always the level below the next one.
    levels->views_.assign(std::size_t(baseLevel_) + 1, level0_);
    levels->held_.clear();
    for (int p = baseLevel_ + 1; p <= level; ++p) {
        std::shared_ptr<const LevelPixels> pixels = cache_.find({owner_, p});
        if (!pixels) {
            pixels = reduced(levels->views_.back(), pool, cancelled);
            // On cancellation, levels built earlier in this call stay in the cache, and levels is
            // left only partly filled.
            if (!pixels)
                return false;
            cache_.add({owner_, p}, pixels);
        }
        levels->views_.push_back(constView(pixels->raster()));
        levels->held_.push_back(std::move(pixels));
    }
    return true;
}

} // namespace Orvo::Render
