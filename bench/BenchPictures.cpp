#include "BenchPictures.h"

#include <cstring>

Block makeBlock(int width, int height)
{
    Block block(Orvo::PixelData::Create(Orvo::kSampleTypeUInt8, Orvo::kSampleLayoutRGBInterleaved, width, height),
                &Orvo::PixelData::Destroy);
    for (int y = 0; y < height; ++y)
        std::memset(block->Row(y), 0, block->Stride());
    return block;
}

Orvo::Image* benchPicture()
{
    Block block = makeBlock(kBenchWidth, kBenchHeight);
    unsigned state = 1;
    for (int y = 0; y < kBenchHeight; ++y) {
        unsigned char* row = block->Row(y);
        for (int x = 0; x < kBenchWidth; ++x) {
            state = state * 1664525u + 1013904223u;
            row[3 * x] = static_cast<unsigned char>(x * 255 / kBenchWidth + (state >> 29));
            row[3 * x + 1] = static_cast<unsigned char>(y * 255 / kBenchHeight + ((state >> 26) & 7));
            row[3 * x + 2] = static_cast<unsigned char>(((x / 40 + y / 40) % 2) * 160 + ((state >> 22) & 15));
        }
    }
    return Orvo::CreateImageFromPixelData(block.get());
}

Orvo::Dictionary everyCorrection()
{
    Orvo::ValueArray points;
    for (double v : {0.3, 0.25, 0.25, 0.8, 0.8, 0.75, 0.7, 0.2})
        points.Append(Orvo::Value(v));
    Orvo::Dictionary parameters;
    parameters.SetValueForKey("DistortionActive", true);
    parameters.SetValueForKey("DistortionType", "Barrel");
    parameters.SetValueForKey("DistortionIntensity", 0.5);
    parameters.SetValueForKey("AnamorphosisActive", true);
    parameters.SetValueForKey("AnamorphosisType", "Cylindrical");
    parameters.SetValueForKey("KeystoningActive", true);
    parameters.SetValueForKey("KeystoningMode", "Rectangle");
    parameters.SetValueForKey("KeystoningPoints", points);
    parameters.SetValueForKey("KeystoningHorizon", 3.0);
    parameters.SetValueForKey("OutputImageMaxSize", 120.0);
    parameters.SetValueForKey("CropActive", true);
    parameters.SetValueForKey("CropAuto", true);
    return parameters;
}
