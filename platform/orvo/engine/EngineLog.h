#pragma once

#include "Orvo/Logging.h"

namespace Orvo {

// Writes an engine message through the framework's logger and to the
// callback installed with SetLoggingToUseCallback.
void engineLog(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace Orvo
