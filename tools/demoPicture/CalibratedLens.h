#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Orvo::Calibration {
struct CafModuleData;
}

namespace DemoPicture {

// A real lens on a real camera body, as a calibration module file describes it: the distortion
// that the module's automatic correction removes, for the demo camera to shoot through.
class CalibratedLens
{
public:
    // Reads the module file for the body that `make` and `model` name. False, with the reason,
    // when the file cannot be read or the module is not made for that body.
    bool load(const std::string& moduleFile, const std::string& make, const std::string& model, std::string* error);

    // How much smaller the body's sensor is than the full frame (36 x 24 mm).
    double bodyCropFactor() const { return m_bodyCropFactor; }

    // For DemoCamera::lensRadius: the lens's distortion at `focalLength` millimetres (as the
    // picture's metadata states it) on a picture of `width` x `height` that shows the body's
    // whole sensor. Empty, with the reason, when the module cannot serve that picture.
    std::function<double(double)> radiusAt(double focalLength, int width, int height, std::string* error) const;

private:
    std::shared_ptr<const Orvo::Calibration::CafModuleData> m_module;
    double m_bodyCropFactor = 1.0;
};

} // namespace DemoPicture
