#pragma once

#include "Orvo/Dictionary.h"
#include "geometry/CorrectionSettings.h"

#include <string>

namespace Orvo {

// The geometry a parameter dictionary asks for. Absent keys, and numbers that are not finite,
// take their defaults; the lens and volume corrections count only when the distortion
// correction is registered, the keystoning ones only when the keystoning correction is.
Render::CorrectionSettings correctionSettingsOf(const Dictionary& parameters);

// "OutputICCProfile", or empty.
std::string outputProfileOf(const Dictionary& parameters);
// "HistogramActive".
bool histogramRequested(const Dictionary& parameters);

} // namespace Orvo
