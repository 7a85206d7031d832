#include "raster/SimdSamplers.h"

#include "raster/SamplePixel.h"

#include <cstring>

#if defined(__GNUC__) && !defined(__clang__)
// GCC's AVX-512 intrinsics leave the unused parts of their results to a variable initialised
// from itself, which its uninitialised-use warnings report wherever they are inlined.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define LUMARO_AVX512_SAMPLERS 1
#endif

namespace Orvo::Render {

#if defined(LUMARO_AVX512_SAMPLERS)

namespace {

using namespace Sampling;

#define AVX512 __attribute__((target("avx512f,avx512bw,avx512dq,avx512vl")))

// The SSE4.1 samplers' arithmetic with four pixels side by side, one in each 128-bit lane:
// the same integer sums, so the same pixels. A group of four of which any pixel's
// neighbourhood leaves the picture goes through the portable code, pixel by pixel.

constexpr int kGroup = 4;

AVX512 inline __m512i fourLanes(__m128i a, __m128i b, __m128i c, __m128i d)
{
    const __m256i low = _mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1);
    const __m256i high = _mm256_inserti128_si256(_mm256_castsi128_si256(c), d, 1);
    return _mm512_inserti64x4(_mm512_castsi256_si512(low), high, 1);
}

// Lane k holds four copies of element k of `values`.
AVX512 inline __m512i spreadToLanes(__m128i values)
{
    const __m512i spread = _mm512_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
    return _mm512_permutexvar_epi32(spread, _mm512_castsi128_si512(values));
}

AVX512 inline __m128i loadEight(const std::uint8_t* bytes)
{
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes));
}

// The eight bytes at `upper`, then the eight a row below them.
AVX512 inline __m128i upperAndLower(const std::uint8_t* upper, std::ptrdiff_t stride)
{
    return _mm_castpd_si128(
        _mm_loadh_pd(_mm_castsi128_pd(loadEight(upper)), reinterpret_cast<const double*>(upper + stride)));
}

AVX512 inline __m128i loadSixteen(const void* bytes)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

// Lanes of [R G B -] 32-bit values 0..255 to the twelve bytes of four pixels.
AVX512 inline void storeFourRgb(__m512i v, std::uint8_t* out)
{
    const __m128i compact = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -128, -128, -128, -128);
    const __m128i bytes = _mm_shuffle_epi8(_mm512_cvtepi32_epi8(v), compact);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), bytes);
    const std::uint32_t last = std::uint32_t(_mm_extract_epi32(bytes, 2));
    std::memcpy(out + 8, &last, sizeof last);
}

// A group of four positions taken apart at once, in place of four scalar ones (which cost
// more than the arithmetic saved by the wider lanes): the byte offset of each one's first
// sample and its fractions in 1/256.
struct Group
{
    alignas(32) std::int64_t offsets[kGroup];
    __m128i fx;
    __m128i fy;
};

// False when the neighbourhood of any position of the group, from `Left` columns before to
// `Right` after and from `Above` rows before to `Below` after, leaves the picture. The first
// sample is the neighbourhood's upper left one.
template <int Left, int Right, int Above, int Below>
AVX512 inline bool groupInside(const ConstRaster& s, const std::int64_t* xs, const std::int64_t* ys, Group* g)
{
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(xs));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ys));
    const __m256i ix = _mm256_srai_epi64(x, kFixedFractionBits);
    const __m256i iy = _mm256_srai_epi64(y, kFixedFractionBits);
    const __mmask8 inside = _mm256_cmpge_epi64_mask(ix, _mm256_set1_epi64x(Left)) &
                            _mm256_cmple_epi64_mask(ix, _mm256_set1_epi64x(std::int64_t(s.width) - 1 - Right)) &
                            _mm256_cmpge_epi64_mask(iy, _mm256_set1_epi64x(Above)) &
                            _mm256_cmple_epi64_mask(iy, _mm256_set1_epi64x(std::int64_t(s.height) - 1 - Below));
    if (inside != 0xF)
        return false;
    const __m256i column = _mm256_sub_epi64(ix, _mm256_set1_epi64x(Left));
    const __m256i row = _mm256_sub_epi64(iy, _mm256_set1_epi64x(Above));
    const __m256i offsets = _mm256_add_epi64(_mm256_mullo_epi64(row, _mm256_set1_epi64x(s.stride)),
                                             _mm256_add_epi64(column, _mm256_slli_epi64(column, 1)));
    _mm256_store_si256(reinterpret_cast<__m256i*>(g->offsets), offsets);
    const __m256i fraction = _mm256_set1_epi64x(kWeightOne - 1);
    const int shift = kFixedFractionBits - kWeightBits;
    g->fx = _mm256_cvtepi64_epi32(_mm256_and_si256(_mm256_srli_epi64(x, shift), fraction));
    g->fy = _mm256_cvtepi64_epi32(_mm256_and_si256(_mm256_srli_epi64(y, shift), fraction));
    return true;
}

void portableGroup(void (*pixel)(const ConstRaster&, const Position&, std::uint8_t*), const ConstRaster& s,
                   const std::int64_t* xs, const std::int64_t* ys, std::uint8_t* out)
{
    for (int k = 0; k < kGroup; ++k)
        pixel(s, positionOf(xs[k], ys[k]), out + 3 * k);
}

AVX512 void bilinearRow(const ConstRaster& s, const std::int64_t* xs, const std::int64_t* ys, int count,
                        std::uint8_t* out)
{
    // [R0 R1 G0 G1 B0 B1] of the two pixels of the upper and of the lower row, per lane.
    const __m512i upperPairs = _mm512_broadcast_i32x4(
        _mm_setr_epi8(0, -128, 3, -128, 1, -128, 4, -128, 2, -128, 5, -128, -128, -128, -128, -128));
    const __m512i lowerPairs = _mm512_broadcast_i32x4(
        _mm_setr_epi8(8, -128, 11, -128, 9, -128, 12, -128, 10, -128, 13, -128, -128, -128, -128, -128));
    const __m512i one = _mm512_set1_epi32(kWeightOne);
    const __m512i half = _mm512_set1_epi32(32768);
    int i = 0;
    for (; i + kGroup <= count; i += kGroup, out += 3 * kGroup) {
        Group g;
        if (!groupInside<0, 2, 0, 1>(s, xs + i, ys + i, &g)) {
            portableGroup(&bilinearPixel<std::uint8_t, 3, std::uint8_t>, s, xs + i, ys + i, out);
            continue;
        }
        const std::uint8_t* top[kGroup];
        for (int k = 0; k < kGroup; ++k)
            top[k] = s.data + g.offsets[k];
        const __m512i rows = fourLanes(upperAndLower(top[0], s.stride), upperAndLower(top[1], s.stride),
                                       upperAndLower(top[2], s.stride), upperAndLower(top[3], s.stride));
        const __m512i fx = spreadToLanes(g.fx);
        const __m512i fy = spreadToLanes(g.fy);
        // (256 - fx) in the low 16 bits of each pair, fx in the high.
        const __m512i weights = _mm512_or_si512(_mm512_sub_epi32(one, fx), _mm512_slli_epi32(fx, 16));
        const __m512i upper = _mm512_madd_epi16(_mm512_shuffle_epi8(rows, upperPairs), weights);
        const __m512i lower = _mm512_madd_epi16(_mm512_shuffle_epi8(rows, lowerPairs), weights);
        const __m512i sum =
            _mm512_add_epi32(_mm512_mullo_epi32(upper, _mm512_sub_epi32(one, fy)), _mm512_mullo_epi32(lower, fy));
        storeFourRgb(_mm512_srli_epi32(_mm512_add_epi32(sum, half), 16), out);
    }
    for (; i < count; ++i, out += 3)
        bilinearPixel<std::uint8_t, 3, std::uint8_t>(s, positionOf(xs[i], ys[i]), out);
}

AVX512 void bicubicRow(const ConstRaster& s, const std::int64_t* xs, const std::int64_t* ys, int count,
                       std::uint8_t* out)
{
    // [R0 R1 G0 G1 B0 B1 R2 R3] and [G2 G3 B2 B3] of the 12 bytes of four pixels, per lane.
    const __m512i firstPairs = _mm512_broadcast_i32x4(
        _mm_setr_epi8(0, -128, 3, -128, 1, -128, 4, -128, 2, -128, 5, -128, 6, -128, 9, -128));
    const __m512i secondPairs = _mm512_broadcast_i32x4(
        _mm_setr_epi8(7, -128, 10, -128, 8, -128, 11, -128, -128, -128, -128, -128, -128, -128, -128, -128));
    // Bytes 0..3 of each lane widened to 32 bits.
    const __m512i widen = _mm512_broadcast_i32x4(
        _mm_setr_epi8(0, -128, -128, -128, 1, -128, -128, -128, 2, -128, -128, -128, 3, -128, -128, -128));
    const auto& fixed = cubicWeights().fixed;
    int i = 0;
    for (; i + kGroup <= count; i += kGroup, out += 3 * kGroup) {
        Group g;
        if (!groupInside<1, 4, 1, 2>(s, xs + i, ys + i, &g)) {
            portableGroup(&bicubicPixel<std::uint8_t, 3, std::uint8_t>, s, xs + i, ys + i, out);
            continue;
        }
        alignas(16) std::int32_t fx[kGroup];
        alignas(16) std::int32_t fy[kGroup];
        _mm_store_si128(reinterpret_cast<__m128i*>(fx), g.fx);
        _mm_store_si128(reinterpret_cast<__m128i*>(fy), g.fy);
        // Each lane's four horizontal weights as 16-bit [w0 w1 w2 w3 w0 w1 w2 w3]; the pairs
        // (w0 w1) and (w2 w3) are its 32-bit elements 0 and 1. The second multiply-add meets
        // zero bytes past its four pairs, so what its weights hold there does not count.
        const __m512i horizontal = fourLanes(loadSixteen(fixed[fx[0]].data()), loadSixteen(fixed[fx[1]].data()),
                                             loadSixteen(fixed[fx[2]].data()), loadSixteen(fixed[fx[3]].data()));
        const __m512i packed = _mm512_packs_epi32(horizontal, horizontal);
        const __m512i firstWeights = _mm512_shuffle_epi32(packed, _MM_PERM_BAAA);
        const __m512i secondWeights = _mm512_shuffle_epi32(packed, _MM_PERM_BBBB);
        const __m512i vertical = fourLanes(loadSixteen(fixed[fy[0]].data()), loadSixteen(fixed[fy[1]].data()),
                                           loadSixteen(fixed[fy[2]].data()), loadSixteen(fixed[fy[3]].data()));
        const std::uint8_t* first[kGroup];
        for (int k = 0; k < kGroup; ++k)
            first[k] = s.data + g.offsets[k];
        __m512i sum = _mm512_setzero_si512();
        __m512i rows[4];
        for (int r = 0; r < 4; ++r) {
            const std::ptrdiff_t offset = r * s.stride;
            rows[r] = fourLanes(loadSixteen(first[0] + offset), loadSixteen(first[1] + offset),
                                loadSixteen(first[2] + offset), loadSixteen(first[3] + offset));
            const __m512i a = _mm512_madd_epi16(_mm512_shuffle_epi8(rows[r], firstPairs), firstWeights);
            const __m512i b = _mm512_madd_epi16(_mm512_shuffle_epi8(rows[r], secondPairs), secondWeights);
            const __m512i row = _mm512_add_epi32(a, _mm512_alignr_epi8(b, a, 12));
            const __m512i rowWeight = r == 0   ? _mm512_shuffle_epi32(vertical, _MM_PERM_AAAA)
                                      : r == 1 ? _mm512_shuffle_epi32(vertical, _MM_PERM_BBBB)
                                      : r == 2 ? _mm512_shuffle_epi32(vertical, _MM_PERM_CCCC)
                                               : _mm512_shuffle_epi32(vertical, _MM_PERM_DDDD);
            sum = _mm512_add_epi32(sum, _mm512_mullo_epi32(row, rowWeight));
        }
        // Range of the centre 2 x 2: bytes 3..8 of rows 1 and 2.
        const __m512i low2 = _mm512_min_epu8(rows[1], rows[2]);
        const __m512i high2 = _mm512_max_epu8(rows[1], rows[2]);
        const __m512i low =
            _mm512_shuffle_epi8(_mm512_bsrli_epi128(_mm512_min_epu8(low2, _mm512_bsrli_epi128(low2, 3)), 3), widen);
        const __m512i high =
            _mm512_shuffle_epi8(_mm512_bsrli_epi128(_mm512_max_epu8(high2, _mm512_bsrli_epi128(high2, 3)), 3), widen);
        const __m512i held =
            _mm512_min_epi32(_mm512_max_epi32(sum, _mm512_slli_epi32(low, 20)), _mm512_slli_epi32(high, 20));
        storeFourRgb(_mm512_srli_epi32(_mm512_add_epi32(held, _mm512_set1_epi32(1 << 19)), 20), out);
    }
    for (; i < count; ++i, out += 3)
        bicubicPixel<std::uint8_t, 3, std::uint8_t>(s, positionOf(xs[i], ys[i]), out);
}

#undef AVX512

} // namespace

RowSampler avx512Rgb8RowSampler(Interpolation interpolation)
{
    // The processor's features as the compiler's run-time library reads them: the AVX-512
    // ones count only when the operating system saves the 512-bit registers.
    if (!__builtin_cpu_supports("avx512f") || !__builtin_cpu_supports("avx512bw") ||
        !__builtin_cpu_supports("avx512dq") || !__builtin_cpu_supports("avx512vl"))
        return nullptr;
    return interpolation == Interpolation::Bicubic ? &bicubicRow : &bilinearRow;
}

#else

RowSampler avx512Rgb8RowSampler(Interpolation)
{
    return nullptr;
}

#endif

} // namespace Orvo::Render
