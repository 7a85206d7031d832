/*
 * Accumulates red, green, blue and luminance counts over rendered RGB blocks. It exports them as
 * four arrays of 256 counts in a dictionary.
 */
#include "Histogram.h"

#include "Orvo/ParameterKeys.h"
#include "Orvo/PixelData.h"
#include "Orvo/ValueArray.h"

#include <array>
#include <cstdint>

namespace Orvo {

namespace {

using Bins = std::array<std::int64_t, 256>;

ValueArray arrayOf(const Bins& bins)
{
    ValueArray array;
    for (std::int64_t count : bins)
        array.Append(Value(static_cast<long long>(count)));
    return array;
}

// Shift maps samples into 0..255: 0 for 8-bit samples, and 8 for 16-bit samples so that the high
// byte is kept.
template <typename Sample, int Shift>
void countBlock(const PixelData& block, Bins& red, Bins& green, Bins& blue, Bins& luminance)
{
    for (int y = 0; y < block.Height(); ++y) {
        const auto* row = reinterpret_cast<const Sample*>(block.Row(y));
        for (int x = 0; x < block.Width(); ++x) {
            const unsigned r = row[3 * x] >> Shift;
            const unsigned g = row[3 * x + 1] >> Shift;
            const unsigned b = row[3 * x + 2] >> Shift;
            ++red[r];
            ++green[g];
            ++blue[b];
            // Fixed point with 16 fraction bits, where the weights sum to 65536 and adding 32768
            // rounds, so the index stays in 0..255; for example, white (255,255,255) gives
            // (255·65536+32768)>>16 = 255.
            ++luminance[(r * 19595u + g * 38470u + b * 7471u + 32768u) >> 16];
        }
    }
}

} // namespace

void Histogram::count(const PixelData& block)
{
    // Invalid blocks and layouts other than interleaved RGB are skipped silently, and any sample
    // type other than 8-bit is read as 16-bit.
    if (block.IsInvalid() || block.SampleLayout() != kSampleLayoutRGBInterleaved)
        return;
    if (block.SampleType() == kSampleTypeUInt8)
        countBlock<std::uint8_t, 0>(block, red_, green_, blue_, luminance_);
    else
        countBlock<std::uint16_t, 8>(block, red_, green_, blue_, luminance_);
}

Dictionary Histogram::data() const
{
    Dictionary histogram;
    histogram.SetValueForKey(Keys::kHistogramRed, arrayOf(red_));
    histogram.SetValueForKey(Keys::kHistogramGreen, arrayOf(green_));
    histogram.SetValueForKey(Keys::kHistogramBlue, arrayOf(blue_));
    histogram.SetValueForKey(Keys::kHistogramLuminance, arrayOf(luminance_));
    return histogram;
}

} // namespace Orvo
