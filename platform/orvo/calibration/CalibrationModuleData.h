#pragma once

#include "CafModuleFile.h"

namespace Orvo {

// What a loaded calibration module holds: the validated content of its file.
struct CalibrationModuleData {
    Calibration::CafModuleData module;
};

} // namespace Orvo
