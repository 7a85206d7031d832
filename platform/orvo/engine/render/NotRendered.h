#pragma once

namespace Orvo {

// Logs that the rendering operation `operation` does not work in this build
// yet and returns false.
bool reportRenderingNotAvailable(const char* operation);

} // namespace Orvo
