#pragma once

#include "geometry/Point.h"

#include <functional>

namespace Orvo::Render {

// The largest rectangle of aspect `ratio` (width / height) inside `frame` whose pixel centres
// all satisfy `isValid`, as whole pixels. A coarse grid of the frame finds where it fits; the
// rectangle then grows about its centre while its border, sampled a few pixels apart, stays
// valid. The whole frame when nothing is valid. `isValid` is called from the engine's worker
// threads at once (the grid's evaluations; the border's stay on the caller's thread, where
// they stop at the first invalid sample).
PixelRect largestValidRect(Size frame, double ratio, const std::function<bool(Point)>& isValid);

} // namespace Orvo::Render
