#pragma once

#include "Orvo/Export.h"

#include <atomic>

namespace Orvo {

// Progress of a long operation, readable and cancellable from another thread.
class ORVO_FRAMEWORK_API Progress {
public:
    Progress();
    virtual ~Progress();

    // Fraction done, 0 to 1.
    void SetFraction(double fraction);
    double GetFraction() const;

    void Cancel();
    bool IsCancelled() const;

private:
    std::atomic<double> m_fraction;
    std::atomic<bool> m_cancelled;
};

} // namespace Orvo
