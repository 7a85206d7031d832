/*
 * Counts the processors in this process's affinity mask; one when that cannot be read.
 */
#include "codec/ProcessorCount.h"

#include <algorithm>

#include <sched.h>

namespace Orvo {

int processorsAvailable()
{
    cpu_set_t allowed;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return 1;
    return std::max(1, CPU_COUNT(&allowed));
}

} // namespace Orvo
