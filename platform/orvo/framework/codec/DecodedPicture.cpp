/*
 * Counts how many halvings a picture can take before its longer side, rounded up at each step,
 * would drop below a requested minimum.
 */
#include "codec/DecodedPicture.h"

namespace Orvo {

int reductionLevelFor(unsigned int width, unsigned int height, unsigned int minimumLongSide, int maximumLevel)
{
    const unsigned int longSide = width > height ? width : height;
    int level = 0;
    while (level < maximumLevel) {
        // Ceiling of longSide over 2^(level+1): 1001 gives 501, then 251.
        const unsigned int next = (longSide + (2u << level) - 1) >> (level + 1);
        if (next < minimumLongSide || next == 0)
            break;
        ++level;
    }
    return level;
}

} // namespace Orvo
