#pragma once

#include "Orvo/Engine.h"

#include <vector>

namespace Orvo {

// Lens distortion correction: automatic from a calibration module, or
// manual barrel, pincushion and fisheye.
class ORVO_ENGINE_API DistortionCorrection : public Correction {
public:
    static constexpr const char* kName = "Distortion";
    // The current form of the correction, to hand to Engine::RegisterCorrection.
    static Correction* CreateV2();
    const char* Name() const override { return kName; }
};

// Perspective correction from keystoning points, sliders and horizon.
class ORVO_ENGINE_API Keystoning : public Correction {
public:
    static constexpr const char* kName = "Keystoning";

    // The point tools of "KeystoningMode".
    enum Tool {
        kToolRectangle = 0, // four corners of a rectangle ("Rectangle", and any other mode)
        kToolParallel = 1,  // two lines to make parallel ("Parallel")
        kToolFourLines = 2, // four lines whose crossings give a rectangle ("FourLines")
    };

    const char* Name() const override { return kName; }

    // Whether the points (x0, y0, x1, y1, ... in picture pixels) form a
    // configuration that the tool can correct.
    static bool IsPointsConfigurationValid(int tool, const std::vector<double>& points);
};

} // namespace Orvo
