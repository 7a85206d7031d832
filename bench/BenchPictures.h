#pragma once

// The picture and the corrections the rendering figures are taken with.

#include "Orvo/Framework.h"

#include <memory>

// The bench picture's size: 24 megapixels.
constexpr int kBenchWidth = 6000;
constexpr int kBenchHeight = 4000;

using Block = std::unique_ptr<Orvo::PixelData, void (*)(Orvo::PixelData*)>;

// An 8-bit RGB block with every page touched, so that timings do not include first-use faults.
Block makeBlock(int width, int height);

// Gradients with fine detail, so that no part of the picture is flat; the caller releases it.
Orvo::Image* benchPicture();

// Every correction composed: lens, volume, perspective, horizon and the automatic crop.
Orvo::Dictionary everyCorrection();
