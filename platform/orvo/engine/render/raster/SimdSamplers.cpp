#include "raster/SimdSamplers.h"

#include "raster/SamplePixel.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define LUMARO_SSE41_SAMPLERS 1
#endif

namespace Orvo::Render {

#if defined(LUMARO_SSE41_SAMPLERS)

namespace {

using namespace Sampling;

#define SSE41 __attribute__((target("sse4.1")))

// Three 32-bit lanes to three bytes (values 0..255).
SSE41 inline void storeRgb(__m128i v, std::uint8_t* out)
{
    const __m128i bytes = _mm_packus_epi16(_mm_packus_epi32(v, v), v);
    const int packed = _mm_cvtsi128_si32(bytes);
    out[0] = std::uint8_t(packed);
    out[1] = std::uint8_t(packed >> 8);
    out[2] = std::uint8_t(packed >> 16);
}

// Bilinear, for positions whose 2 x 2 neighbourhood and the two bytes after it lie on the row:
// each row's pair of pixels becomes [R0 R1 G0 G1 B0 B1] in 16-bit lanes, weighted and added
// in one multiply-add; the same integer sums as the portable sampler.
SSE41 void bilinearRow(const ConstRaster& s, const std::int64_t* xs, const std::int64_t* ys, int count,
                       std::uint8_t* out)
{
    const __m128i pairs = _mm_setr_epi8(0, -128, 3, -128, 1, -128, 4, -128, 2, -128, 5, -128, -128, -128, -128, -128);
    const std::int64_t lastX = s.width - 1;
    const std::int64_t lastY = s.height - 1;
    for (int i = 0; i < count; ++i, out += 3) {
        const Position p = positionOf(xs[i], ys[i]);
        if (!(p.ix >= 0 && p.ix + 2 <= lastX && p.iy >= 0 && p.iy < lastY)) {
            bilinearPixel<std::uint8_t, 3, std::uint8_t>(s, p, out);
            continue;
        }
        const std::uint8_t* top = s.row(int(p.iy)) + p.ix * 3;
        const __m128i weights = _mm_set1_epi32((kWeightOne - p.fx) | (p.fx << 16));
        const __m128i upper = _mm_madd_epi16(_mm_shuffle_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)), pairs), weights);
        const __m128i lower = _mm_madd_epi16(
            _mm_shuffle_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + s.stride)), pairs), weights);
        const __m128i sum = _mm_add_epi32(_mm_mullo_epi32(upper, _mm_set1_epi32(kWeightOne - p.fy)),
                                          _mm_mullo_epi32(lower, _mm_set1_epi32(p.fy)));
        storeRgb(_mm_srli_epi32(_mm_add_epi32(sum, _mm_set1_epi32(32768)), 16), out);
    }
}

// Bicubic, for positions whose 4 x 4 neighbourhood and the four bytes after it lie on the
// picture: along each row, taps 0-1 and 2-3 of each channel meet in multiply-adds; down the
// rows the four sums are weighted; the result is held to the centre 2 x 2 range. The same
// integer sums as the portable sampler.
SSE41 void bicubicRow(const ConstRaster& s, const std::int64_t* xs, const std::int64_t* ys, int count,
                      std::uint8_t* out)
{
    // [R0 R1 G0 G1 B0 B1 R2 R3] and [G2 G3 B2 B3] of the 12 bytes of four pixels.
    const __m128i firstPairs = _mm_setr_epi8(0, -128, 3, -128, 1, -128, 4, -128, 2, -128, 5, -128, 6, -128, 9, -128);
    const __m128i secondPairs =
        _mm_setr_epi8(7, -128, 10, -128, 8, -128, 11, -128, -128, -128, -128, -128, -128, -128, -128, -128);
    const std::int64_t lastX = s.width - 1;
    const std::int64_t lastY = s.height - 1;
    const auto& fixed = cubicWeights().fixed;
    for (int i = 0; i < count; ++i, out += 3) {
        const Position p = positionOf(xs[i], ys[i]);
        if (!(p.ix >= 1 && p.ix + 4 <= lastX && p.iy >= 1 && p.iy + 2 <= lastY)) {
            bicubicPixel<std::uint8_t, 3, std::uint8_t>(s, p, out);
            continue;
        }
        const auto& wx = fixed[p.fx];
        const auto& wy = fixed[p.fy];
        const __m128i firstWeights = _mm_setr_epi16(short(wx[0]), short(wx[1]), short(wx[0]), short(wx[1]),
                                                    short(wx[0]), short(wx[1]), short(wx[2]), short(wx[3]));
        const __m128i secondWeights =
            _mm_setr_epi16(short(wx[2]), short(wx[3]), short(wx[2]), short(wx[3]), 0, 0, 0, 0);
        const std::uint8_t* q = s.row(int(p.iy) - 1) + (p.ix - 1) * 3;
        __m128i sum = _mm_setzero_si128();
        __m128i rows[4];
        for (int r = 0; r < 4; ++r) {
            rows[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + r * s.stride));
            const __m128i a = _mm_madd_epi16(_mm_shuffle_epi8(rows[r], firstPairs), firstWeights);  // R01 G01 B01 R23
            const __m128i b = _mm_madd_epi16(_mm_shuffle_epi8(rows[r], secondPairs), secondWeights); // G23 B23 0 0
            const __m128i row = _mm_add_epi32(a, _mm_alignr_epi8(b, a, 12));                     // R G B -
            sum = _mm_add_epi32(sum, _mm_mullo_epi32(row, _mm_set1_epi32(wy[r])));
        }
        // Range of the centre 2 x 2: bytes 3..8 of rows 1 and 2.
        const __m128i low2 = _mm_min_epu8(rows[1], rows[2]);
        const __m128i high2 = _mm_max_epu8(rows[1], rows[2]);
        const __m128i low = _mm_cvtepu8_epi32(_mm_srli_si128(_mm_min_epu8(low2, _mm_srli_si128(low2, 3)), 3));
        const __m128i high = _mm_cvtepu8_epi32(_mm_srli_si128(_mm_max_epu8(high2, _mm_srli_si128(high2, 3)), 3));
        const __m128i held = _mm_min_epi32(_mm_max_epi32(sum, _mm_slli_epi32(low, 20)), _mm_slli_epi32(high, 20));
        storeRgb(_mm_srli_epi32(_mm_add_epi32(held, _mm_set1_epi32(1 << 19)), 20), out);
    }
}

#undef SSE41

} // namespace

RowSampler sse41Rgb8RowSampler(Interpolation interpolation)
{
    if (!__builtin_cpu_supports("sse4.1"))
        return nullptr;
    return interpolation == Interpolation::Bicubic ? &bicubicRow : &bilinearRow;
}

#else

RowSampler sse41Rgb8RowSampler(Interpolation)
{
    return nullptr;
}

#endif

} // namespace Orvo::Render
