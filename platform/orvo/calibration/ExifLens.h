#pragma once

#include "CafModuleFile.h"
#include "ModuleMatcher.h"
#include "Orvo/Export.h"

#include <string>

namespace Orvo {

class CalibrationModule;
class Exif;

// The camera and lens a picture's metadata name (the engine asks too).
ORVO_FRAMEWORK_API Calibration::PictureLens pictureLensOf(const Exif& exif);

// The picture's camera body as the module lists it, with its sensor's crop
// factor; null when the module is not loaded or not made for that body.
const Calibration::BodyFit* servedBodyOf(const CalibrationModule& module, const Exif& exif);

} // namespace Orvo
