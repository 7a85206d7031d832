/*
 * Picks the row sampler a render uses: a vector sampler of the chosen instruction set for 8-bit
 * RGB sources sampled into 8-bit output, and otherwise the portable templates, which run
 * bilinearPixel or bicubicPixel once per position. The instruction set is chosen once per process
 * from ORVO_SAMPLER_INSTRUCTIONS and is bounded by the widest set the processor supports. Both
 * rowSamplerFor overloads and portableRowSamplerFor call cubicWeights first, so the shared weight
 * table exists before a sampler reads it.
 */
#include "raster/Samplers.h"

#include "raster/SamplePixel.h"
#include "raster/SimdSamplers.h"

#include <cstdlib>

namespace Orvo::Render {

namespace Sampling {

const CubicWeights& cubicWeights()
{
    // Built on the first call; the language makes that construction happen once even when threads
    // race, and every sampler shares the result.
    static const CubicWeights weights;
    return weights;
}

} // namespace Sampling

namespace {

using namespace Sampling;

// Out moves on by three samples per position even for grey input, whose pixels write three equal
// channels, so bytes must hold count * 3 samples of Out.
template <typename In, int Channels, typename Out>
void bilinearRow(const ConstRaster& s, const std::int64_t* xs, const std::int64_t* ys, int count, std::uint8_t* bytes)
{
    Out* out = reinterpret_cast<Out*>(bytes);
    for (int i = 0; i < count; ++i, out += 3)
        bilinearPixel<In, Channels, Out>(s, positionOf(xs[i], ys[i]), out);
}

template <typename In, int Channels, typename Out>
void bicubicRow(const ConstRaster& s, const std::int64_t* xs, const std::int64_t* ys, int count, std::uint8_t* bytes)
{
    Out* out = reinterpret_cast<Out*>(bytes);
    for (int i = 0; i < count; ++i, out += 3)
        bicubicPixel<In, Channels, Out>(s, positionOf(xs[i], ys[i]), out);
}

// One of four instantiations, chosen by output depth and interpolation; any interpolation other
// than Bicubic gets the bilinear sampler.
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

namespace {

// Narrowest first: widestSupportedInstructions keeps the last supported entry, and
// chooseSamplerInstructions compares these values with >.
constexpr SamplerInstructions kEveryInstructions[] = {SamplerInstructions::Portable, SamplerInstructions::Sse41,
                                                      SamplerInstructions::Avx2, SamplerInstructions::Avx512};

RowSampler vectorRgb8RowSampler(SamplerInstructions instructions, Interpolation interpolation)
{
    switch (instructions) {
    case SamplerInstructions::Sse41:
        return sse41Rgb8RowSampler(interpolation);
    case SamplerInstructions::Avx2:
        return avx2Rgb8RowSampler(interpolation);
    case SamplerInstructions::Avx512:
        return avx512Rgb8RowSampler(interpolation);
    // Portable has no vector sampler, so it gives null like an unsupported set.
    case SamplerInstructions::Portable:
        break;
    }
    return nullptr;
}

// A vector set counts as supported when its bilinear sampler is non-null, which is how each set's
// own check of the processor reaches here.
bool isSupported(SamplerInstructions instructions)
{
    return instructions == SamplerInstructions::Portable ||
           vectorRgb8RowSampler(instructions, Interpolation::Bilinear) != nullptr;
}

} // namespace

const char* nameOf(SamplerInstructions instructions)
{
    switch (instructions) {
    case SamplerInstructions::Sse41:
        return "sse4.1";
    case SamplerInstructions::Avx2:
        return "avx2";
    case SamplerInstructions::Avx512:
        return "avx512";
    case SamplerInstructions::Portable:
        break;
    }
    return "portable";
}

// For example, on a processor whose SSE4.1 and AVX2 samplers are non-null but whose AVX512 one is
// null, the loop ends holding Avx2.
SamplerInstructions widestSupportedInstructions()
{
    SamplerInstructions widest = SamplerInstructions::Portable;
    for (const SamplerInstructions instructions : kEveryInstructions)
        if (isSupported(instructions))
            widest = instructions;
    return widest;
}

// Names must match nameOf exactly. With widest Avx2, "sse4.1" gives Sse41 and no note; "avx512"
// gives Avx2 with a note; an unknown name gives Avx2 with the note listing the valid names.
SamplerInstructionsChoice chooseSamplerInstructions(const char* setting, SamplerInstructions widest)
{
    if (!setting || !*setting)
        return {widest, {}};
    const std::string named(setting);
    for (const SamplerInstructions instructions : kEveryInstructions) {
        if (named != nameOf(instructions))
            continue;
        if (instructions > widest)
            return {widest, "ORVO_SAMPLER_INSTRUCTIONS=" + named + " is wider than the processor runs; sampling with " +
                                nameOf(widest)};
        return {instructions, {}};
    }
    return {widest, "ORVO_SAMPLER_INSTRUCTIONS=" + named +
                        " names no instructions (portable, sse4.1, avx2, avx512); sampling with " + nameOf(widest)};
}

const SamplerInstructionsChoice& samplerInstructionsInUse()
{
    // The environment is read only at the first call; later changes to the variable have no effect
    // on this process.
    static const SamplerInstructionsChoice choice =
        chooseSamplerInstructions(std::getenv("ORVO_SAMPLER_INSTRUCTIONS"), widestSupportedInstructions());
    return choice;
}

RowSampler rowSamplerFor(const ConstRaster& source, SampleDepth outputDepth, Interpolation interpolation)
{
    return rowSamplerFor(source, outputDepth, interpolation, samplerInstructionsInUse().instructions);
}

RowSampler rowSamplerFor(const ConstRaster& source, SampleDepth outputDepth, Interpolation interpolation,
                         SamplerInstructions instructions)
{
    // Builds the shared weight table before any sampler is handed out.
    cubicWeights();
    // Unsupported instructions give null even for formats that would fall back to the portable
    // sampler.
    if (!isSupported(instructions))
        return nullptr;
    if (source.depth == SampleDepth::Eight && source.channels == 3 && outputDepth == SampleDepth::Eight)
        if (RowSampler sampler = vectorRgb8RowSampler(instructions, interpolation))
            return sampler;
    return portableRowSamplerFor(source, outputDepth, interpolation);
}

const char* rowSamplerInstructions()
{
    return nameOf(samplerInstructionsInUse().instructions);
}

// The fallback for every format the vector samplers do not cover.
RowSampler portableRowSamplerFor(const ConstRaster& source, SampleDepth outputDepth, Interpolation interpolation)
{
    cubicWeights();
    // Only one channel counts as grey; any other count is sampled as three interleaved channels.
    const bool grey = source.channels == 1;
    if (source.depth == SampleDepth::Eight)
        return grey ? forInput<std::uint8_t, 1>(outputDepth, interpolation)
                    : forInput<std::uint8_t, 3>(outputDepth, interpolation);
    return grey ? forInput<std::uint16_t, 1>(outputDepth, interpolation)
                : forInput<std::uint16_t, 3>(outputDepth, interpolation);
}

} // namespace Orvo::Render
