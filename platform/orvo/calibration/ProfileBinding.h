#pragma once

#include "Orvo/Agent.h"
#include "Orvo/CalibrationModule.h"

namespace Orvo {

// The calibration module an agent applies, and how it is oriented. Holds
// one reference to the module.
struct ProfileBinding {
    ProfileBinding() = default;
    ProfileBinding(const ProfileBinding&) = delete;
    ProfileBinding& operator=(const ProfileBinding&) = delete;
    ~ProfileBinding() { reset(nullptr); }

    void reset(CalibrationModule* replacement)
    {
        if (replacement)
            replacement->Retain();
        if (module)
            module->Release();
        module = replacement;
    }

    CalibrationModule* module = nullptr;
    int orientationMode = kProfileOrientationGiven;
    ImageOrientation orientation = ImageOrientation::kNone;
};

} // namespace Orvo
