#pragma once

#include "Orvo/Export.h"

namespace Orvo {

class CalibrationModule;
class Exif;

// What a picture's metadata tells about the camera that took it.
class ORVO_FRAMEWORK_API CameraBody {
public:
    // Whether the metadata comes straight from a camera: it names the maker
    // and the model and gives the focal length.
    static bool IsOriginalFromCamera(const Exif* exif);

    // Horizontal field of view, in degrees, along the longer side of a
    // picture of `longSide` x `shortSide` pixels: from the 35 mm-equivalent
    // focal length, else from the focal length and the focal-plane
    // resolution, else from the focal length and the crop factor that the
    // calibration module (may be null) lists for the picture's camera body.
    // False when none of these is known.
    static bool GetFieldOfView(const Exif* exif, unsigned int longSide, unsigned int shortSide,
                               const CalibrationModule* module, float* fieldOfView);

    // Whether the metadata holds what GetFieldOfView needs without a module.
    static bool IsFieldOfViewWellEstimated(const Exif* exif);
};

} // namespace Orvo
