#include "raster/Samplers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Orvo::Render {

namespace {

constexpr int kWeightBits = 8; // fraction steps of 1/256 pixel
constexpr int kWeightOne = 1 << kWeightBits;

template <typename In, typename Out>
struct Conversion;

template <>
struct Conversion<std::uint8_t, std::uint8_t>
{
    // `sum` is a sample weighted by a total of 2^16.
    static std::uint8_t fromWeighted(std::uint32_t sum) { return std::uint8_t((sum + 32768u) >> 16); }
    static std::uint8_t fromReal(float v) { return std::uint8_t(v + 0.5f); }
};
template <>
struct Conversion<std::uint8_t, std::uint16_t>
{
    static std::uint16_t fromWeighted(std::uint32_t sum) { return std::uint16_t((std::uint64_t(sum) * 257u + 32768u) >> 16); }
    static std::uint16_t fromReal(float v) { return std::uint16_t(v * 257.0f + 0.5f); }
};
template <>
struct Conversion<std::uint16_t, std::uint16_t>
{
    static std::uint16_t fromWeighted(std::uint32_t sum) { return std::uint16_t((std::uint64_t(sum) + 32768u) >> 16); }
    static std::uint16_t fromReal(float v) { return std::uint16_t(v + 0.5f); }
};
template <>
struct Conversion<std::uint16_t, std::uint8_t>
{
    static std::uint8_t fromWeighted(std::uint32_t sum)
    {
        const unsigned v = unsigned((std::uint64_t(sum) + 32768u) >> 16);
        return std::uint8_t((v + 128u) / 257u);
    }
    static std::uint8_t fromReal(float v) { return std::uint8_t(v / 257.0f + 0.5f); }
};

template <typename In, int Channels>
const In* pixelAt(const ConstRaster& s, int x, int y)
{
    return reinterpret_cast<const In*>(s.row(y)) + std::ptrdiff_t(x) * Channels;
}

template <typename Out>
void writeBlack(Out* out)
{
    out[0] = out[1] = out[2] = 0;
}

template <typename In, int Channels, typename Out>
void bilinearRow(const ConstRaster& s, const std::int64_t* xs, const std::int64_t* ys, int count, std::uint8_t* bytes)
{
    using Convert = Conversion<In, Out>;
    Out* out = reinterpret_cast<Out*>(bytes);
    const std::int64_t lastX = s.width - 1;
    const std::int64_t lastY = s.height - 1;
    for (int i = 0; i < count; ++i, out += 3) {
        const std::int64_t ix = xs[i] >> kFixedFractionBits;
        const std::int64_t iy = ys[i] >> kFixedFractionBits;
        const std::uint32_t fx = std::uint32_t(xs[i] >> (kFixedFractionBits - kWeightBits)) & (kWeightOne - 1);
        const std::uint32_t fy = std::uint32_t(ys[i] >> (kFixedFractionBits - kWeightBits)) & (kWeightOne - 1);
        std::uint32_t w00 = (kWeightOne - fx) * (kWeightOne - fy);
        std::uint32_t w10 = fx * (kWeightOne - fy);
        std::uint32_t w01 = (kWeightOne - fx) * fy;
        std::uint32_t w11 = fx * fy;
        const In* p00;
        const In* p10;
        const In* p01;
        const In* p11;
        if (ix >= 0 && ix < lastX && iy >= 0 && iy < lastY) {
            p00 = pixelAt<In, Channels>(s, int(ix), int(iy));
            p10 = p00 + Channels;
            p01 = reinterpret_cast<const In*>(reinterpret_cast<const std::uint8_t*>(p00) + s.stride);
            p11 = p01 + Channels;
        } else if (ix >= -1 && ix <= lastX && iy >= -1 && iy <= lastY) {
            // Border: neighbours outside the picture are black.
            const int x0 = int(std::max<std::int64_t>(ix, 0));
            const int x1 = int(std::min(ix + 1, lastX));
            const int y0 = int(std::max<std::int64_t>(iy, 0));
            const int y1 = int(std::min(iy + 1, lastY));
            if (ix < 0)
                w00 = w01 = 0;
            if (ix + 1 > lastX)
                w10 = w11 = 0;
            if (iy < 0)
                w00 = w10 = 0;
            if (iy + 1 > lastY)
                w01 = w11 = 0;
            p00 = pixelAt<In, Channels>(s, x0, y0);
            p10 = pixelAt<In, Channels>(s, x1, y0);
            p01 = pixelAt<In, Channels>(s, x0, y1);
            p11 = pixelAt<In, Channels>(s, x1, y1);
        } else {
            writeBlack(out);
            continue;
        }
        if constexpr (Channels == 3) {
            for (int c = 0; c < 3; ++c)
                out[c] = Convert::fromWeighted(w00 * p00[c] + w10 * p10[c] + w01 * p01[c] + w11 * p11[c]);
        } else {
            out[0] = out[1] = out[2] = Convert::fromWeighted(w00 * p00[0] + w10 * p10[0] + w01 * p01[0] + w11 * p11[0]);
        }
    }
}

struct CubicWeights
{
    std::array<std::array<float, 4>, kWeightOne> table{};
    // The same weights in units of 2^-10, for the integer path of 8-bit pictures.
    std::array<std::array<std::int32_t, 4>, kWeightOne> fixed{};

    CubicWeights()
    {
        for (int i = 0; i < kWeightOne; ++i) {
            const float t = float(i) / kWeightOne;
            const float t2 = t * t;
            const float t3 = t2 * t;
            table[i] = {(-t3 + 2 * t2 - t) / 2, (3 * t3 - 5 * t2 + 2) / 2, (-3 * t3 + 4 * t2 + t) / 2, (t3 - t2) / 2};
            int sum = 0;
            for (int k = 0; k < 4; ++k) {
                fixed[i][k] = int(std::lround(table[i][k] * 1024.0f));
                sum += fixed[i][k];
            }
            fixed[i][1] += 1024 - sum; // the weights add up to exactly one
        }
    }
};

const CubicWeights& cubicWeights()
{
    static const CubicWeights weights;
    return weights;
}

template <typename Out>
Out fromFixed20(std::int32_t value);
template <>
std::uint8_t fromFixed20<std::uint8_t>(std::int32_t value)
{
    return std::uint8_t((value + (1 << 19)) >> 20);
}
template <>
std::uint16_t fromFixed20<std::uint16_t>(std::int32_t value)
{
    return std::uint16_t((std::int64_t(value) * 257 + (1 << 19)) >> 20);
}

// Bicubic of an 8-bit RGB pixel whose 4 x 4 neighbourhood lies on the picture, in integers:
// weights of 2^-10 in each direction, held within the range of the centre 2 x 2 samples.
// `columns` holds the four sample columns' byte sums, weighted down the rows.
template <typename Out>
void finishRgb8(const std::int32_t* columns, const std::array<std::int32_t, 4>& wx, const std::uint8_t* centre,
                std::ptrdiff_t stride, Out* out)
{
    const std::uint8_t* below = centre + stride;
    for (int c = 0; c < 3; ++c) {
        const std::int32_t sum = wx[0] * columns[c] + wx[1] * columns[3 + c] + wx[2] * columns[6 + c] + wx[3] * columns[9 + c];
        const std::int32_t low = std::min(std::min(centre[c], centre[3 + c]), std::min(below[c], below[3 + c]));
        const std::int32_t high = std::max(std::max(centre[c], centre[3 + c]), std::max(below[c], below[3 + c]));
        out[c] = fromFixed20<Out>(std::clamp(sum, low << 20, high << 20));
    }
}

template <typename Out>
void bicubicInsideRgb8(const ConstRaster& s, int ix, int iy, const std::array<std::int32_t, 4>& wx,
                       const std::array<std::int32_t, 4>& wy, bool roomForWideLoads, Out* out)
{
    const std::uint8_t* p = s.row(iy - 1) + std::ptrdiff_t(ix - 1) * 3;
    alignas(16) std::int32_t columns[12];
#if defined(__SSE2__)
    if (roomForWideLoads) {
        // Four rows of 16 bytes (12 used); pairs of rows meet in one multiply-add of 16-bit lanes.
        const __m128i zero = _mm_setzero_si128();
        const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + s.stride));
        const __m128i r2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * s.stride));
        const __m128i r3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 3 * s.stride));
        const __m128i w01 = _mm_set1_epi32(int((std::uint32_t(wy[0]) & 0xFFFFu) | (std::uint32_t(wy[1]) << 16)));
        const __m128i w23 = _mm_set1_epi32(int((std::uint32_t(wy[2]) & 0xFFFFu) | (std::uint32_t(wy[3]) << 16)));
        const __m128i a0 = _mm_unpacklo_epi8(r0, zero), a1 = _mm_unpacklo_epi8(r1, zero);
        const __m128i a2 = _mm_unpacklo_epi8(r2, zero), a3 = _mm_unpacklo_epi8(r3, zero);
        const __m128i b0 = _mm_unpackhi_epi8(r0, zero), b1 = _mm_unpackhi_epi8(r1, zero);
        const __m128i b2 = _mm_unpackhi_epi8(r2, zero), b3 = _mm_unpackhi_epi8(r3, zero);
        const auto weighted = [&](__m128i top, __m128i bottom) {
            return _mm_add_epi32(_mm_madd_epi16(top, w01), _mm_madd_epi16(bottom, w23));
        };
        _mm_store_si128(reinterpret_cast<__m128i*>(columns),
                        weighted(_mm_unpacklo_epi16(a0, a1), _mm_unpacklo_epi16(a2, a3)));
        _mm_store_si128(reinterpret_cast<__m128i*>(columns + 4),
                        weighted(_mm_unpackhi_epi16(a0, a1), _mm_unpackhi_epi16(a2, a3)));
        _mm_store_si128(reinterpret_cast<__m128i*>(columns + 8),
                        weighted(_mm_unpacklo_epi16(b0, b1), _mm_unpacklo_epi16(b2, b3)));
        finishRgb8(columns, wx, p + s.stride + 3, s.stride, out);
        return;
    }
#else
    (void)roomForWideLoads;
#endif
    for (int k = 0; k < 12; ++k)
        columns[k] = wy[0] * p[k] + wy[1] * p[s.stride + k] + wy[2] * p[2 * s.stride + k] + wy[3] * p[3 * s.stride + k];
    finishRgb8(columns, wx, p + s.stride + 3, s.stride, out);
}

template <typename In, int Channels, typename Out>
void bicubicRow(const ConstRaster& s, const std::int64_t* xs, const std::int64_t* ys, int count, std::uint8_t* bytes)
{
    using Convert = Conversion<In, Out>;
    const auto& table = cubicWeights().table;
    const auto& fixed = cubicWeights().fixed;
    Out* out = reinterpret_cast<Out*>(bytes);
    const std::int64_t lastX = s.width - 1;
    const std::int64_t lastY = s.height - 1;
    for (int i = 0; i < count; ++i, out += 3) {
        const std::int64_t ix = xs[i] >> kFixedFractionBits;
        const std::int64_t iy = ys[i] >> kFixedFractionBits;
        if (ix < -1 || ix > lastX || iy < -1 || iy > lastY) {
            writeBlack(out);
            continue;
        }
        const int fx = int(xs[i] >> (kFixedFractionBits - kWeightBits)) & (kWeightOne - 1);
        const int fy = int(ys[i] >> (kFixedFractionBits - kWeightBits)) & (kWeightOne - 1);
        const bool inside = ix >= 1 && ix + 2 <= lastX && iy >= 1 && iy + 2 <= lastY;
        if constexpr (std::is_same_v<In, std::uint8_t> && Channels == 3) {
            if (inside) {
                // A 16-byte load from column ix - 1 stays within the row up to column ix + 4.
                bicubicInsideRgb8(s, int(ix), int(iy), fixed[fx], fixed[fy], ix + 4 <= lastX, out);
                continue;
            }
        }
        const auto& wx = table[fx];
        const auto& wy = table[fy];
        // Columns and rows of the 4 x 4 neighbourhood, repeated at the border.
        int columns[4];
        const In* rows[4];
        for (int k = 0; k < 4; ++k) {
            columns[k] = int(inside ? ix - 1 + k : std::clamp<std::int64_t>(ix - 1 + k, 0, lastX)) * Channels;
            rows[k] = reinterpret_cast<const In*>(
                s.row(int(inside ? iy - 1 + k : std::clamp<std::int64_t>(iy - 1 + k, 0, lastY))));
        }
        // Share of the 2 x 2 centre that lies on the picture: the rest is black.
        float coverage = 1.0f;
        if (!inside) {
            const float ax = (ix >= 0 ? float(kWeightOne - fx) : 0.0f) + (ix + 1 <= lastX ? float(fx) : 0.0f);
            const float ay = (iy >= 0 ? float(kWeightOne - fy) : 0.0f) + (iy + 1 <= lastY ? float(fy) : 0.0f);
            coverage = ax * ay / float(kWeightOne * kWeightOne);
        }
        for (int c = 0; c < Channels; ++c) {
            float sum = 0.0f;
            for (int r = 0; r < 4; ++r) {
                const In* row = rows[r] + c;
                sum += wy[r] * (wx[0] * row[columns[0]] + wx[1] * row[columns[1]] + wx[2] * row[columns[2]] +
                                wx[3] * row[columns[3]]);
            }
            const float a = rows[1][columns[1] + c];
            const float b = rows[1][columns[2] + c];
            const float d = rows[2][columns[1] + c];
            const float e = rows[2][columns[2] + c];
            const float low = std::min(std::min(a, b), std::min(d, e));
            const float high = std::max(std::max(a, b), std::max(d, e));
            const Out v = Convert::fromReal(std::clamp(sum, low, high) * coverage);
            if constexpr (Channels == 3)
                out[c] = v;
            else
                out[0] = out[1] = out[2] = v;
        }
    }
}

template <typename In, int Channels>
RowSampler forInput(SampleDepth outputDepth, Interpolation interpolation)
{
    if (interpolation == Interpolation::Bicubic)
        return outputDepth == SampleDepth::Eight ? &bicubicRow<In, Channels, std::uint8_t>
                                                 : &bicubicRow<In, Channels, std::uint16_t>;
    return outputDepth == SampleDepth::Eight ? &bilinearRow<In, Channels, std::uint8_t>
                                             : &bilinearRow<In, Channels, std::uint16_t>;
}

} // namespace

RowSampler rowSamplerFor(const ConstRaster& source, SampleDepth outputDepth, Interpolation interpolation)
{
    cubicWeights();
    const bool grey = source.channels == 1;
    if (source.depth == SampleDepth::Eight)
        return grey ? forInput<std::uint8_t, 1>(outputDepth, interpolation)
                    : forInput<std::uint8_t, 3>(outputDepth, interpolation);
    return grey ? forInput<std::uint16_t, 1>(outputDepth, interpolation)
                : forInput<std::uint16_t, 3>(outputDepth, interpolation);
}

} // namespace Orvo::Render
