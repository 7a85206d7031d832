/*
 * Logs that an operation is unavailable in this build and always returns false, so callers can
 * return its result directly.
 */
#include "NotRendered.h"

#include "EngineLog.h"

namespace Orvo {

bool reportRenderingNotAvailable(const char* operation)
{
    engineLog(kLogLevelWarning, "%s is not available in this build yet", operation);
    return false;
}

} // namespace Orvo
