#pragma once

// One sample of a picture level at a fixed-point position, for the row samplers.

#include "raster/Samplers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace Orvo::Render::Sampling {

constexpr int kWeightBits = 8; // positions are taken to 1/256 pixel
constexpr int kWeightOne = 1 << kWeightBits;

struct Position
{
    std::int64_t ix; // index of the sample at or left of the position
    std::int64_t iy;
    int fx; // fraction in 1/256
    int fy;
};

inline Position positionOf(std::int64_t x, std::int64_t y)
{
    return {x >> kFixedFractionBits, y >> kFixedFractionBits,
            int(x >> (kFixedFractionBits - kWeightBits)) & (kWeightOne - 1),
            int(y >> (kFixedFractionBits - kWeightBits)) & (kWeightOne - 1)};
}

// Conversion of a result to the output sample type: from a sample weighted by 2^16
// (bilinear), from a sample in units of 2^-20 (integer bicubic) or from a real.
template <typename In, typename Out>
struct Conversion;

template <>
struct Conversion<std::uint8_t, std::uint8_t>
{
    static std::uint8_t fromWeighted(std::uint32_t sum) { return std::uint8_t((sum + 32768u) >> 16); }
    static std::uint8_t fromFixed20(std::int32_t v) { return std::uint8_t((v + (1 << 19)) >> 20); }
    static std::uint8_t fromReal(float v) { return std::uint8_t(v + 0.5f); }
};
template <>
struct Conversion<std::uint8_t, std::uint16_t>
{
    static std::uint16_t fromWeighted(std::uint32_t sum) { return std::uint16_t((std::uint64_t(sum) * 257u + 32768u) >> 16); }
    static std::uint16_t fromFixed20(std::int32_t v) { return std::uint16_t((std::int64_t(v) * 257 + (1 << 19)) >> 20); }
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
const In* pixelAt(const ConstRaster& s, std::int64_t x, std::int64_t y)
{
    return reinterpret_cast<const In*>(s.row(int(y))) + std::ptrdiff_t(x) * Channels;
}

template <typename Out>
void writeBlack(Out* out)
{
    out[0] = out[1] = out[2] = 0;
}

// Bilinear; neighbours outside the picture are black, which smooths its border.
template <typename In, int Channels, typename Out>
void bilinearPixel(const ConstRaster& s, const Position& p, Out* out)
{
    using Convert = Conversion<In, Out>;
    const std::int64_t lastX = s.width - 1;
    const std::int64_t lastY = s.height - 1;
    if (p.ix < -1 || p.ix > lastX || p.iy < -1 || p.iy > lastY) {
        writeBlack(out);
        return;
    }
    const std::uint32_t fx = std::uint32_t(p.fx);
    const std::uint32_t fy = std::uint32_t(p.fy);
    std::uint32_t w00 = (kWeightOne - fx) * (kWeightOne - fy);
    std::uint32_t w10 = fx * (kWeightOne - fy);
    std::uint32_t w01 = (kWeightOne - fx) * fy;
    std::uint32_t w11 = fx * fy;
    const In* p00;
    const In* p10;
    const In* p01;
    const In* p11;
    if (p.ix >= 0 && p.ix < lastX && p.iy >= 0 && p.iy < lastY) {
        p00 = pixelAt<In, Channels>(s, p.ix, p.iy);
        p10 = p00 + Channels;
        p01 = reinterpret_cast<const In*>(reinterpret_cast<const std::uint8_t*>(p00) + s.stride);
        p11 = p01 + Channels;
    } else {
        if (p.ix < 0)
            w00 = w01 = 0;
        if (p.ix + 1 > lastX)
            w10 = w11 = 0;
        if (p.iy < 0)
            w00 = w10 = 0;
        if (p.iy + 1 > lastY)
            w01 = w11 = 0;
        const std::int64_t x0 = std::max<std::int64_t>(p.ix, 0);
        const std::int64_t x1 = std::min(p.ix + 1, lastX);
        const std::int64_t y0 = std::max<std::int64_t>(p.iy, 0);
        const std::int64_t y1 = std::min(p.iy + 1, lastY);
        p00 = pixelAt<In, Channels>(s, x0, y0);
        p10 = pixelAt<In, Channels>(s, x1, y0);
        p01 = pixelAt<In, Channels>(s, x0, y1);
        p11 = pixelAt<In, Channels>(s, x1, y1);
    }
    if constexpr (Channels == 3) {
        for (int c = 0; c < 3; ++c)
            out[c] = Convert::fromWeighted(w00 * p00[c] + w10 * p10[c] + w01 * p01[c] + w11 * p11[c]);
    } else {
        out[0] = out[1] = out[2] = Convert::fromWeighted(w00 * p00[0] + w10 * p10[0] + w01 * p01[0] + w11 * p11[0]);
    }
}

// Catmull-Rom weights for each 1/256 fraction, as reals and in units of 2^-10 (summing
// to exactly 2^10) for the integer path of 8-bit RGB pictures.
struct CubicWeights
{
    std::array<std::array<float, 4>, kWeightOne> real{};
    std::array<std::array<std::int32_t, 4>, kWeightOne> fixed{};

    CubicWeights()
    {
        for (int i = 0; i < kWeightOne; ++i) {
            const float t = float(i) / kWeightOne;
            const float t2 = t * t;
            const float t3 = t2 * t;
            real[i] = {(-t3 + 2 * t2 - t) / 2, (3 * t3 - 5 * t2 + 2) / 2, (-3 * t3 + 4 * t2 + t) / 2, (t3 - t2) / 2};
            int sum = 0;
            for (int k = 0; k < 4; ++k) {
                fixed[i][k] = int(std::lround(real[i][k] * 1024.0f));
                sum += fixed[i][k];
            }
            fixed[i][1] += 1024 - sum;
        }
    }
};

const CubicWeights& cubicWeights();

// Integer bicubic of an 8-bit RGB pixel whose 4 x 4 neighbourhood lies on the picture
// (1 <= ix, ix + 2 <= last column, likewise for rows), held within the range of the centre
// 2 x 2 samples. The sum is exact, so every way of computing it gives the same pixel.
template <typename Out>
void bicubicInsideRgb8(const ConstRaster& s, const Position& p, Out* out)
{
    const auto& wx = cubicWeights().fixed[p.fx];
    const auto& wy = cubicWeights().fixed[p.fy];
    const std::uint8_t* q = s.row(int(p.iy) - 1) + std::ptrdiff_t(p.ix - 1) * 3;
    std::int32_t columns[12];
    for (int k = 0; k < 12; ++k)
        columns[k] = wy[0] * q[k] + wy[1] * q[s.stride + k] + wy[2] * q[2 * s.stride + k] + wy[3] * q[3 * s.stride + k];
    const std::uint8_t* centre = q + s.stride + 3;
    const std::uint8_t* below = centre + s.stride;
    for (int c = 0; c < 3; ++c) {
        const std::int32_t sum = wx[0] * columns[c] + wx[1] * columns[3 + c] + wx[2] * columns[6 + c] + wx[3] * columns[9 + c];
        const std::int32_t low = std::min(std::min(centre[c], centre[3 + c]), std::min(below[c], below[3 + c]));
        const std::int32_t high = std::max(std::max(centre[c], centre[3 + c]), std::max(below[c], below[3 + c]));
        out[c] = Conversion<std::uint8_t, Out>::fromFixed20(std::clamp(sum, low << 20, high << 20));
    }
}

// Bicubic in reals, for any picture format and at the border: the neighbourhood repeats the
// edge samples, and the share of the centre 2 x 2 that lies outside the picture is black.
template <typename In, int Channels, typename Out>
void bicubicPixel(const ConstRaster& s, const Position& p, Out* out)
{
    using Convert = Conversion<In, Out>;
    const std::int64_t lastX = s.width - 1;
    const std::int64_t lastY = s.height - 1;
    if (p.ix < -1 || p.ix > lastX || p.iy < -1 || p.iy > lastY) {
        writeBlack(out);
        return;
    }
    const bool inside = p.ix >= 1 && p.ix + 2 <= lastX && p.iy >= 1 && p.iy + 2 <= lastY;
    if constexpr (std::is_same_v<In, std::uint8_t> && Channels == 3) {
        if (inside) {
            bicubicInsideRgb8(s, p, out);
            return;
        }
    }
    const auto& wx = cubicWeights().real[p.fx];
    const auto& wy = cubicWeights().real[p.fy];
    int columns[4];
    const In* rows[4];
    for (int k = 0; k < 4; ++k) {
        columns[k] = int(std::clamp<std::int64_t>(p.ix - 1 + k, 0, lastX)) * Channels;
        rows[k] = reinterpret_cast<const In*>(s.row(int(std::clamp<std::int64_t>(p.iy - 1 + k, 0, lastY))));
    }
    float coverage = 1.0f;
    if (!inside) {
        const float ax = (p.ix >= 0 ? float(kWeightOne - p.fx) : 0.0f) + (p.ix + 1 <= lastX ? float(p.fx) : 0.0f);
        const float ay = (p.iy >= 0 ? float(kWeightOne - p.fy) : 0.0f) + (p.iy + 1 <= lastY ? float(p.fy) : 0.0f);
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

} // namespace Orvo::Render::Sampling
