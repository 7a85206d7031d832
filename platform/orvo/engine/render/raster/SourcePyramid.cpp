#include "raster/SourcePyramid.h"

#include <algorithm>

namespace Orvo::Render {

namespace {

template <typename Sample>
void reduceRows(const ConstRaster& from, const Raster& to, int firstRow, int endRow)
{
    const int channels = from.channels;
    for (int y = firstRow; y < endRow; ++y) {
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

} // namespace

SourcePyramid::SourcePyramid(ConstRaster level0)
{
    // Readers index prepared levels without the lock: the vector never reallocates.
    levels_.reserve(kMaxLevel + 1);
    levels_.push_back(level0);
}

int SourcePyramid::preparedLevels() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return int(levels_.size());
}

void SourcePyramid::prepare(int level, WorkerPool& pool)
{
    std::lock_guard<std::mutex> lock(mutex_);
    level = std::min(level, kMaxLevel);
    while (int(levels_.size()) <= level) {
        const ConstRaster from = levels_.back();
        Raster to;
        to.width = std::max(1, from.width / 2);
        to.height = std::max(1, from.height / 2);
        to.channels = from.channels;
        to.depth = from.depth;
        to.stride = std::ptrdiff_t(to.width) * to.pixelBytes();
        storage_.emplace_back(new std::uint8_t[std::size_t(to.stride) * to.height]);
        to.data = storage_.back().get();
        constexpr int kRowsPerTask = 32;
        const std::size_t tasks = std::size_t(to.height + kRowsPerTask - 1) / kRowsPerTask;
        pool.ParallelFor(tasks, [&](std::size_t task) {
            const int first = int(task) * kRowsPerTask;
            const int end = std::min(to.height, first + kRowsPerTask);
            if (from.depth == SampleDepth::Eight)
                reduceRows<std::uint8_t>(from, to, first, end);
            else
                reduceRows<std::uint16_t>(from, to, first, end);
        });
        levels_.push_back(constView(to));
    }
}

} // namespace Orvo::Render
