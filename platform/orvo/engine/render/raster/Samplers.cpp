#include "raster/Samplers.h"

#include "raster/SamplePixel.h"
#include "raster/SimdSamplers.h"

namespace Orvo::Render {

namespace Sampling {

const CubicWeights& cubicWeights()
{
    static const CubicWeights weights;
    return weights;
}

} // namespace Sampling

namespace {

using namespace Sampling;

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

std::vector<VectorRowSampler> vectorRgb8RowSamplers(Interpolation interpolation)
{
    cubicWeights();
    std::vector<VectorRowSampler> samplers;
    if (RowSampler sampler = avx2Rgb8RowSampler(interpolation))
        samplers.push_back({"avx2", sampler});
    if (RowSampler sampler = sse41Rgb8RowSampler(interpolation))
        samplers.push_back({"sse4.1", sampler});
    return samplers;
}

RowSampler rowSamplerFor(const ConstRaster& source, SampleDepth outputDepth, Interpolation interpolation)
{
    cubicWeights();
    if (source.depth == SampleDepth::Eight && source.channels == 3 && outputDepth == SampleDepth::Eight) {
        const std::vector<VectorRowSampler> fastest = vectorRgb8RowSamplers(interpolation);
        if (!fastest.empty())
            return fastest.front().sampler;
    }
    return portableRowSamplerFor(source, outputDepth, interpolation);
}

const char* rowSamplerInstructions()
{
    const std::vector<VectorRowSampler> fastest = vectorRgb8RowSamplers(Interpolation::Bilinear);
    return fastest.empty() ? "portable" : fastest.front().instructions;
}

RowSampler portableRowSamplerFor(const ConstRaster& source, SampleDepth outputDepth, Interpolation interpolation)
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
