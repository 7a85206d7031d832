/*
 * Resamples rows of 8-bit RGB with AVX2, two output pixels per iteration, from fixed-point source
 * positions. A pair whose neighbourhoods both lie well inside the picture is computed in vector
 * registers. Other pairs, and an odd last pixel, go through bilinearPixel or bicubicPixel.
 * avx2Rgb8RowSampler picks the row function at run time and returns null without AVX2 or off x86,
 * so callers need another sampler then.
 */
#include "raster/SimdSamplers.h"

#include "raster/SamplePixel.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define LUMARO_AVX2_SAMPLERS 1
#endif

namespace Orvo::Render {

#if defined(LUMARO_AVX2_SAMPLERS)

namespace {

using namespace Sampling;

#define AVX2 __attribute__((target("avx2")))

// The SSE4.1 samplers' arithmetic with two pixels side by side, one in each 128-bit lane:
// the same integer sums, so the same pixels. Pixels whose neighbourhood leaves the picture
// go through the portable code, as in the SSE4.1 samplers.

AVX2 inline __m256i twoLanes(__m128i first, __m128i second)
{
    // The first pixel's data goes to the low lane and the second's to the high, matching the
    // per-lane shuffles and weights.
    return _mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1);
}

AVX2 inline __m256i perLane(std::int32_t first, std::int32_t second)
{
    return twoLanes(_mm_set1_epi32(first), _mm_set1_epi32(second));
}

// Lanes of [R G B -] 32-bit values 0..255 to the six bytes of two pixels.
AVX2 inline void storeTwoRgb(__m256i v, std::uint8_t* out)
{
    // Saturating packs narrow 32 to 16 to 8 bits, leaving one pixel's R, G, B in the low three
    // bytes of each lane.
    const __m256i bytes = _mm256_packus_epi16(_mm256_packus_epi32(v, v), v);
    const int first = _mm_cvtsi128_si32(_mm256_castsi256_si128(bytes));
    const int second = _mm_cvtsi128_si32(_mm256_extracti128_si256(bytes, 1));
    out[0] = std::uint8_t(first);
    out[1] = std::uint8_t(first >> 8);
    out[2] = std::uint8_t(first >> 16);
    out[3] = std::uint8_t(second);
    out[4] = std::uint8_t(second >> 8);
    out[5] = std::uint8_t(second >> 16);
}

inline bool bilinearInside(const ConstRaster& s, const Position& p)
{
    // The 8-byte load from column ix reaches two bytes into column ix + 2, so that column must
    // exist too, one more than the interpolation uses; the row below must exist as well.
    return p.ix >= 0 && p.ix + 2 <= s.width - 1 && p.iy >= 0 && p.iy < s.height - 1;
}

AVX2 void bilinearRow(const ConstRaster& s, const std::int64_t* xs, const std::int64_t* ys, int count,
                      std::uint8_t* out)
{
    // Per lane, this places R0 R1, G0 G1, B0 B1 of the two horizontal neighbours as 16-bit pairs;
    // an index of -128 writes zero. One madd then weighs each colour by (kWeightOne - fx, fx).
    const __m256i pairs = _mm256_broadcastsi128_si256(
        _mm_setr_epi8(0, -128, 3, -128, 1, -128, 4, -128, 2, -128, 5, -128, -128, -128, -128, -128));
    const __m256i half = _mm256_set1_epi32(32768);
    int i = 0;
    for (; i + 1 < count; i += 2, out += 6) {
        const Position p = positionOf(xs[i], ys[i]);
        const Position q = positionOf(xs[i + 1], ys[i + 1]);
        // Either pixel falling outside sends both to the portable path, since the two lanes are
        // loaded together.
        if (!bilinearInside(s, p) || !bilinearInside(s, q)) {
            bilinearPixel<std::uint8_t, 3, std::uint8_t>(s, p, out);
            bilinearPixel<std::uint8_t, 3, std::uint8_t>(s, q, out + 3);
            continue;
        }
        const std::uint8_t* topP = s.row(int(p.iy)) + p.ix * 3;
        const std::uint8_t* topQ = s.row(int(q.iy)) + q.ix * 3;
        const __m256i top = twoLanes(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(topP)),
                                     _mm_loadl_epi64(reinterpret_cast<const __m128i*>(topQ)));
        const __m256i bottom = twoLanes(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(topP + s.stride)),
                                        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(topQ + s.stride)));
        const __m256i weights = perLane((kWeightOne - p.fx) | (p.fx << 16), (kWeightOne - q.fx) | (q.fx << 16));
        const __m256i upper = _mm256_madd_epi16(_mm256_shuffle_epi8(top, pairs), weights);
        const __m256i lower = _mm256_madd_epi16(_mm256_shuffle_epi8(bottom, pairs), weights);
        // The vertical blend carries weights of 2^16, so adding 32768 and shifting by 16 rounds to
        // nearest. For example, 100 and 200 at fx 64, fy 0: 192*100 + 64*200 = 32000, times 256
        // gives 125 exactly.
        const __m256i sum = _mm256_add_epi32(_mm256_mullo_epi32(upper, perLane(kWeightOne - p.fy, kWeightOne - q.fy)),
                                             _mm256_mullo_epi32(lower, perLane(p.fy, q.fy)));
        storeTwoRgb(_mm256_srli_epi32(_mm256_add_epi32(sum, half), 16), out);
    }
    // An odd count leaves one last pixel for the portable code.
    if (i < count)
        bilinearPixel<std::uint8_t, 3, std::uint8_t>(s, positionOf(xs[i], ys[i]), out);
}

inline bool bicubicInside(const ConstRaster& s, const Position& p)
{
    // The 4 x 4 neighbourhood spans columns ix-1 to ix+2 and rows iy-1 to iy+2. The 16-byte load
    // from column ix - 1 ends on the first byte of column ix + 4, so that column must exist.
    return p.ix >= 1 && p.ix + 4 <= s.width - 1 && p.iy >= 1 && p.iy + 2 <= s.height - 1;
}

AVX2 void bicubicRow(const ConstRaster& s, const std::int64_t* xs, const std::int64_t* ys, int count,
                      std::uint8_t* out)
{
    // [R0 R1 G0 G1 B0 B1 R2 R3] and [G2 G3 B2 B3] of the 12 bytes of four pixels, per lane.
    const __m256i firstPairs = _mm256_broadcastsi128_si256(
        _mm_setr_epi8(0, -128, 3, -128, 1, -128, 4, -128, 2, -128, 5, -128, 6, -128, 9, -128));
    const __m256i secondPairs = _mm256_broadcastsi128_si256(
        _mm_setr_epi8(7, -128, 10, -128, 8, -128, 11, -128, -128, -128, -128, -128, -128, -128, -128, -128));
    // Bytes 0..3 of each lane widened to 32 bits.
    const __m256i widen = _mm256_broadcastsi128_si256(
        _mm_setr_epi8(0, -128, -128, -128, 1, -128, -128, -128, 2, -128, -128, -128, 3, -128, -128, -128));
    // One row of four tap weights per fraction, used for the horizontal and the vertical weights
    // alike.
    const auto& fixed = cubicWeights().fixed;
    int i = 0;
    for (; i + 1 < count; i += 2, out += 6) {
        const Position p = positionOf(xs[i], ys[i]);
        const Position q = positionOf(xs[i + 1], ys[i + 1]);
        if (!bicubicInside(s, p) || !bicubicInside(s, q)) {
            bicubicPixel<std::uint8_t, 3, std::uint8_t>(s, p, out);
            bicubicPixel<std::uint8_t, 3, std::uint8_t>(s, q, out + 3);
            continue;
        }
        const auto& px = fixed[p.fx];
        const auto& qx = fixed[q.fx];
        const auto& py = fixed[p.fy];
        const auto& qy = fixed[q.fy];
        const __m256i firstWeights =
            twoLanes(_mm_setr_epi16(short(px[0]), short(px[1]), short(px[0]), short(px[1]), short(px[0]), short(px[1]),
                                    short(px[2]), short(px[3])),
                     _mm_setr_epi16(short(qx[0]), short(qx[1]), short(qx[0]), short(qx[1]), short(qx[0]), short(qx[1]),
                                    short(qx[2]), short(qx[3])));
        const __m256i secondWeights =
            twoLanes(_mm_setr_epi16(short(px[2]), short(px[3]), short(px[2]), short(px[3]), 0, 0, 0, 0),
                     _mm_setr_epi16(short(qx[2]), short(qx[3]), short(qx[2]), short(qx[3]), 0, 0, 0, 0));
        const std::uint8_t* sp = s.row(int(p.iy) - 1) + (p.ix - 1) * 3;
        const std::uint8_t* sq = s.row(int(q.iy) - 1) + (q.ix - 1) * 3;
        __m256i sum = _mm256_setzero_si256();
        __m256i rows[4];
        for (int r = 0; r < 4; ++r) {
            rows[r] = twoLanes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sp + r * s.stride)),
                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(sq + r * s.stride)));
            const __m256i a = _mm256_madd_epi16(_mm256_shuffle_epi8(rows[r], firstPairs), firstWeights);
            const __m256i b = _mm256_madd_epi16(_mm256_shuffle_epi8(rows[r], secondPairs), secondWeights);
            // Shifting by 12 bytes lines the G2-G3 and B2-B3 sums up under a's G and B sums, and
            // a's R2-R3 sum under its R. The first three elements then hold whole four-tap sums;
            // the fourth is never stored.
            const __m256i row = _mm256_add_epi32(a, _mm256_alignr_epi8(b, a, 12));
            // Each row's horizontal result is weighted by that row's vertical tap, per lane for
            // each pixel.
            sum = _mm256_add_epi32(sum, _mm256_mullo_epi32(row, perLane(py[r], qy[r])));
        }
        // Range of the centre 2 x 2: bytes 3..8 of rows 1 and 2.
        const __m256i low2 = _mm256_min_epu8(rows[1], rows[2]);
        const __m256i high2 = _mm256_max_epu8(rows[1], rows[2]);
        const __m256i low = _mm256_shuffle_epi8(
            _mm256_srli_si256(_mm256_min_epu8(low2, _mm256_srli_si256(low2, 3)), 3), widen);
        const __m256i high = _mm256_shuffle_epi8(
            _mm256_srli_si256(_mm256_max_epu8(high2, _mm256_srli_si256(high2, 3)), 3), widen);
        const __m256i held =
            _mm256_min_epi32(_mm256_max_epi32(sum, _mm256_slli_epi32(low, 20)), _mm256_slli_epi32(high, 20));
        storeTwoRgb(_mm256_srli_epi32(_mm256_add_epi32(held, _mm256_set1_epi32(1 << 19)), 20), out);
    }
    if (i < count)
        bicubicPixel<std::uint8_t, 3, std::uint8_t>(s, positionOf(xs[i], ys[i]), out);
}

#undef AVX2

} // namespace

RowSampler avx2Rgb8RowSampler(Interpolation interpolation)
{
    // The target attribute compiles these functions for AVX2 whatever the build flags, so this
    // run-time check must come before any of them runs.
    if (!__builtin_cpu_supports("avx2"))
        return nullptr;
    return interpolation == Interpolation::Bicubic ? &bicubicRow : &bilinearRow;
}

#else

RowSampler avx2Rgb8RowSampler(Interpolation)
{
    return nullptr;
}

#endif

} // namespace Orvo::Render
