#include "Orvo/Agent.h"

#include "AgentPrivate.h"
#include "EngineLog.h"

namespace Orvo {

CalibrationModule* Agent::GetProfile() const
{
    return m_private->profile.module;
}

bool Agent::SetProfile(CalibrationModule* module)
{
    m_private->profile.reset(module);
    m_private->profile.orientationMode = kProfileOrientationGiven;
    m_private->profile.orientation = ImageOrientation::kNone;
    return true;
}

bool Agent::SetProfileWithOrientationCompensation(CalibrationModule*, const Exif*, int, ImageOrientation)
{
    engineLog(kLogLevelWarning, "Agent::SetProfileWithOrientationCompensation is not available in this build yet");
    return false;
}

} // namespace Orvo
