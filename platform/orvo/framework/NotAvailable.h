#pragma once

#include "Orvo/Status.h"

namespace Orvo {

// Fills the status and logs that `operation` does not work in this build yet.
void reportNotAvailable(StatusTemplate* status, const char* operation);

} // namespace Orvo
