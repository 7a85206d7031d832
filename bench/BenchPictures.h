#pragma once

// The picture and the corrections the figures are taken with.

#include "Orvo/Framework.h"

#include <memory>
#include <string>

struct BenchContext;

// The bench picture's size: 24 megapixels, as a current camera takes them.
constexpr int kBenchWidth = 6000;
constexpr int kBenchHeight = 4000;

using Block = std::unique_ptr<Orvo::PixelData, void (*)(Orvo::PixelData*)>;

// A new 8-bit RGB block as the program allocates them: its pages untouched until rendered into.
Block newBlock(int width, int height);
// An 8-bit RGB block with every page touched, for figures that must not include first-use faults.
Block touchedBlock(int width, int height);

// The bench picture as a camera writes it: the demo scene (a building front taken by a hand-held
// wide-angle camera) with sensor noise, JPEG quality 95 with 4:2:0 chroma and the camera's
// EXIF data. Written once per run into the work folder; returns its path.
const std::string& benchCameraJpeg(const BenchContext& context);

// Load options of the program's opening: with the metadata.
Orvo::Dictionary openingLoadOptions();

// The bench picture opened as the program opens it; the caller releases it.
Orvo::Image* benchPicture(const BenchContext& context);

// Every correction composed: lens, volume, perspective, horizon and the automatic crop.
Orvo::Dictionary everyCorrection();
