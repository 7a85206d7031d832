#pragma once

// Our engine's composed inverse map of a full-size output: where in the picture each output pixel
// samples. The reference libraries resample through it, so that they make the same picture as the
// engine and their figures weigh the same work.

#include "Orvo/Framework.h"

#include <vector>

struct EngineMap {
    int width = 0;
    int height = 0;
    // x and y of the picture position of each output pixel, row by row, as sample indices (pixel k
    // centred on k, the convention of libvips's and OpenCV's remapping); far outside the picture
    // where the output samples nothing.
    std::vector<float> positions;

    bool isEmpty() const { return positions.empty(); }
};

// The map of the output of `parameters` (a final render at level 0, the automatic crop applied) on
// `picture`, built on `threads` threads; empty when the engine gives no output or no crop.
EngineMap engineMap(Orvo::Image* picture, const Orvo::Dictionary& parameters, int threads);
