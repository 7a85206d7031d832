/*
 * Shrinks a picture by a power of two, averaging each factor-by-factor block of source pixels into
 * one target pixel per channel, for 8- or 16-bit samples.
 */
#include "codec/PixelReduction.h"

#include <cstdint>
#include <vector>

namespace Orvo {

namespace {

template <typename Sample>
void reduceRows(const PixelData& source, PixelData& target, int level)
{
    const int channels = source.ChannelCount();
    const int factor = 1 << level;
    // 64-bit sums hold a whole block without overflow; counts are kept per target column and
    // shared by its channels.
    std::vector<std::uint64_t> sums(std::size_t(target.Width()) * std::size_t(channels));
    std::vector<std::uint32_t> counts(std::size_t(target.Width()));
    for (int ty = 0; ty < target.Height(); ++ty) {
        std::fill(sums.begin(), sums.end(), 0);
        std::fill(counts.begin(), counts.end(), 0);
        // The last target row may cover fewer source rows when the height is not a multiple of the
        // factor.
        const int lastRow = std::min(source.Height(), (ty + 1) * factor);
        for (int sy = ty * factor; sy < lastRow; ++sy) {
            const auto* row = reinterpret_cast<const Sample*>(source.Row(sy));
            for (int sx = 0; sx < source.Width(); ++sx) {
                const std::size_t tx = std::size_t(sx >> level);
                for (int c = 0; c < channels; ++c)
                    sums[tx * std::size_t(channels) + std::size_t(c)] += row[std::size_t(sx) * std::size_t(channels) + std::size_t(c)];
                ++counts[tx];
            }
        }
        auto* out = reinterpret_cast<Sample*>(target.Row(ty));
        for (std::size_t tx = 0; tx < counts.size(); ++tx) {
            for (int c = 0; c < channels; ++c) {
                const std::size_t i = tx * std::size_t(channels) + std::size_t(c);
                // Rounds to nearest. For example, level 2 on a width of 10 gives 3 columns, and
                // the last averages only source columns 8 and 9, so its count is half the others'.
                out[i] = static_cast<Sample>((sums[i] + counts[tx] / 2) / counts[tx]);
            }
        }
    }
}

} // namespace

PixelData* reducePixels(const PixelData& source, int level)
{
    const int factor = 1 << level;
    const int width = (source.Width() + factor - 1) / factor;
    const int height = (source.Height() + factor - 1) / factor;
    PixelData* target = PixelData::Create(source.SampleType(), source.SampleLayout(), width, height);
    // An invalid target is released and null is returned.
    if (!target || target->IsInvalid()) {
        PixelData::Destroy(target);
        return nullptr;
    }
    if (source.BytesPerSample() == 1)
        reduceRows<std::uint8_t>(source, *target, level);
    else
        reduceRows<std::uint16_t>(source, *target, level);
    return target;
}

} // namespace Orvo
