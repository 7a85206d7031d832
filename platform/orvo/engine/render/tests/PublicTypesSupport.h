#pragma once

// Pixel blocks and pictures of the engine's public types, for the tests that render through
// targets as the program does.

#include "Orvo/CorrectionEngine.h"
#include "Orvo/Framework.h"

#include <cstring>
#include <initializer_list>
#include <memory>

namespace Orvo {

using Block = std::unique_ptr<PixelData, void (*)(PixelData*)>;

// Starts the engine with the corrections the program registers; false when it would not start.
inline bool startEngine(const Engine::Configuration& configuration)
{
    const bool started = Engine::Initialize(configuration);
    Engine::RegisterCorrection(DistortionCorrection::CreateV2());
    Engine::RegisterCorrection(new Keystoning);
    return started;
}

// A list value of numbers, as a parameter set holds points and rectangles.
inline ValueArray numbers(std::initializer_list<double> values)
{
    ValueArray array;
    for (double v : values)
        array.Append(Value(v));
    return array;
}

inline Block makeBlock(int sampleType, int width, int height)
{
    return Block(PixelData::Create(sampleType, kSampleLayoutRGBInterleaved, width, height), &PixelData::Destroy);
}

struct ImageReleaser
{
    void operator()(Object* object) const { object->Release(); }
};

// An 8-bit picture with a different value in every pixel and channel.
inline Image* patternImage(int width, int height)
{
    Block block = makeBlock(kSampleTypeUInt8, width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                block->Row(y)[3 * x + c] = static_cast<unsigned char>((x * 7 + y * 13 + c * 50) % 256);
    return CreateImageFromPixelData(block.get());
}

// Lens, perspective and the frame that keeps what they move: a correction with work in
// every tile.
inline Dictionary everyCorrection()
{
    ValueArray points;
    for (double v : {0.3, 0.25, 0.25, 0.8, 0.8, 0.75, 0.7, 0.2})
        points.Append(Value(v));
    Dictionary parameters;
    parameters.SetValueForKey("DistortionActive", true);
    parameters.SetValueForKey("DistortionType", "Barrel");
    parameters.SetValueForKey("DistortionIntensity", 0.5);
    parameters.SetValueForKey("KeystoningActive", true);
    parameters.SetValueForKey("KeystoningMode", "Rectangle");
    parameters.SetValueForKey("KeystoningPoints", points);
    parameters.SetValueForKey("OutputImageMaxSize", 120.0);
    return parameters;
}

inline bool samePixels(const PixelData& a, const PixelData& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.BytesPerPixel() != b.BytesPerPixel())
        return false;
    for (int y = 0; y < a.Height(); ++y) {
        if (std::memcmp(a.Row(y), b.Row(y), std::size_t(a.Width()) * a.BytesPerPixel()) != 0)
            return false;
    }
    return true;
}

} // namespace Orvo
