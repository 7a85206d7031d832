/*
 * Keeps a completion fraction and a cancel flag in relaxed atomics, so one thread can report or
 * cancel while another reads, with no ordering relative to other data.
 */
#include "Orvo/Progress.h"

namespace Orvo {

Progress::Progress() : m_fraction(0.0), m_cancelled(false) {}

Progress::~Progress() = default;

void Progress::SetFraction(double fraction)
{
    // Out-of-range input is clamped: 1.3 is stored as 1.0 and -0.2 as 0.0.
    m_fraction.store(fraction < 0.0 ? 0.0 : (fraction > 1.0 ? 1.0 : fraction), std::memory_order_relaxed);
}

double Progress::GetFraction() const
{
    return m_fraction.load(std::memory_order_relaxed);
}

void Progress::Cancel()
{
    m_cancelled.store(true, std::memory_order_relaxed);
}

bool Progress::IsCancelled() const
{
    return m_cancelled.load(std::memory_order_relaxed);
}

} // namespace Orvo
