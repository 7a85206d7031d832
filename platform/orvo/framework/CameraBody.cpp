#include "Orvo/CameraBody.h"

namespace Orvo {

bool CameraBody::IsOriginalFromCamera(const Exif*)
{
    return false;
}

bool CameraBody::GetFieldOfView(const Exif*, unsigned int, unsigned int, const CalibrationModule*, float*)
{
    return false;
}

bool CameraBody::IsFieldOfViewWellEstimated(const Exif*)
{
    return false;
}

} // namespace Orvo
