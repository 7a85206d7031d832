#pragma once

#include "CalibratedLensGeometry.h"
#include "Orvo/CalibrationModule.h"

#include <memory>
#include <mutex>
#include <string>

namespace Orvo {

// A calibration module as one picture uses it: the module (one reference
// held) and its distortion in the picture's pixels, or why it cannot serve
// the picture. Never changes once made, so a render can keep using it while
// the agent is given another one.
struct CalibrationProfile {
    explicit CalibrationProfile(CalibrationModule* calibrationModule) : module(calibrationModule)
    {
        module->Retain();
    }
    ~CalibrationProfile() { module->Release(); }
    CalibrationProfile(const CalibrationProfile&) = delete;
    CalibrationProfile& operator=(const CalibrationProfile&) = delete;

    CalibrationModule* const module;
    // Null when the module cannot serve the picture; `unusableReason` says why.
    std::shared_ptr<const Calibration::CalibratedLensGeometry> geometry;
    std::string unusableReason;
};

// The calibration profile of an agent. The GUI thread sets it while workers
// may be rendering: renders take the current profile once and keep it.
class ProfileBinding {
public:
    void set(std::shared_ptr<const CalibrationProfile> profile)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_profile = std::move(profile);
    }
    void clear() { set(nullptr); }

    std::shared_ptr<const CalibrationProfile> current() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_profile;
    }

    CalibrationModule* module() const
    {
        const std::shared_ptr<const CalibrationProfile> profile = current();
        return profile ? profile->module : nullptr;
    }

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<const CalibrationProfile> m_profile;
};

} // namespace Orvo
