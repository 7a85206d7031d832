/*
 * Presents a PixelData block through the PixelRows interface as rows that are all ready from the
 * start.
 */
#include "Orvo/PixelRows.h"

#include "Orvo/PixelData.h"

namespace Orvo {

PixelRows::~PixelRows() = default;

int BlockRows::Width() const
{
    return m_block.Width();
}

int BlockRows::Height() const
{
    return m_block.Height();
}

int BlockRows::ChannelCount() const
{
    return m_block.ChannelCount();
}

int BlockRows::BytesPerSample() const
{
    return m_block.BytesPerSample();
}

bool BlockRows::WaitForRows(int end, StatusTemplate* status)
{
    // A block is never partial, so any end up to its height succeeds at once, and a larger end is
    // an error rather than a wait.
    if (end <= m_block.Height())
        return true;
    SetStatus(status, kStatusInvalidArgument, "rows asked for below the block");
    return false;
}

int BlockRows::ReadyRows()
{
    return m_block.Height();
}

const unsigned char* BlockRows::Row(int y) const
{
    return m_block.Row(y);
}

} // namespace Orvo
