#pragma once

namespace Orvo {

// The processors this process may run on (at least 1): the threads a codec spreads one picture
// over.
int processorsAvailable();

} // namespace Orvo
