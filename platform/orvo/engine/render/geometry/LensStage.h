#pragma once

#include "geometry/Point.h"
#include "geometry/RadialModel.h"

#include <memory>

namespace Orvo::Render {

// The distortion step of the pipeline: a radial model about the picture centre,
// blended with the identity by the correction's intensity.
class LensStage
{
public:
    // `scanRadius` is the largest corrected radius the stage can be asked about; the stage
    // finds where the blended model stops increasing within it.
    LensStage(Point centre, std::shared_ptr<const RadialModel> model, double intensity, double scanRadius);

    // Corrected position -> source position. False where the map has turned back (a fold).
    bool toSource(Point corrected, Point* source) const;
    // Source position -> corrected position (solved on the inverse). False when the source
    // radius is not reached within the monotonic range.
    bool toCorrected(Point source, Point* corrected) const;

    // True when the model turns back inside the scanned range before it reaches `sourceRadius`:
    // the correction would fold the picture.
    bool foldsBefore(double sourceRadius) const;

private:
    double blendedSourceRadius(double r) const;

    Point centre_;
    std::shared_ptr<const RadialModel> model_;
    double intensity_;
    double monotonicLimit_ = 0.0; // corrected radius where the map stops increasing
    double sourceAtLimit_ = 0.0;
    bool turnsBack_ = false;
};

} // namespace Orvo::Render
