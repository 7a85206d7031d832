#pragma once

#include "ModuleMatcher.h"

#include <string>

namespace Orvo {

class Exif;

// The camera and lens a picture's metadata name.
Calibration::PictureLens pictureLensOf(const Exif& exif);

} // namespace Orvo
