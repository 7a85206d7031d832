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

    // As toCorrected, but where the model turns back before it reaches `source`, the farthest
    // corrected position in that direction: the edge of what the correction can show. False
    // only where the model runs on past the scanned range (the point goes out to infinity).
    bool toCorrectedWithinReach(Point source, Point* corrected) const;

    // The largest source radius the correction reaches.
    double sourceReach() const { return sourceAtLimit_; }
    // True when the model turns back at once: no part of the picture can be shown.
    bool showsNothing() const { return monotonicLimit_ <= 0.0; }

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
