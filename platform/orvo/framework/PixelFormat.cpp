/*
 * Holds a pixel type, channel count, sample size and alpha flag; two formats are equal only when
 * all four match.
 */
#include "Orvo/PixelFormat.h"

namespace Orvo {

PixelFormat::PixelFormat(int type, int channelCount, int sampleSize, bool alpha)
    : m_type(type), m_channelCount(channelCount), m_sampleSize(sampleSize), m_alpha(alpha)
{
}

bool PixelFormat::operator==(const PixelFormat& other) const
{
    return m_type == other.m_type && m_channelCount == other.m_channelCount && m_sampleSize == other.m_sampleSize &&
           m_alpha == other.m_alpha;
}

} // namespace Orvo
