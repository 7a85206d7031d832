/*
 * Loads a calibration module file and keeps it with the crop factor of the camera body it is made
 * for, then turns it into a radius function for a given focal length and picture size. `load` must
 * succeed before `radiusAt`; otherwise `radiusAt` returns an empty function with an error.
 */
#include "CalibratedLens.h"

#include "CafModuleFile.h"
#include "CalibratedLensGeometry.h"
#include "CalibrationNames.h"

namespace DemoPicture {

using namespace Orvo::Calibration;

bool CalibratedLens::load(const std::string& moduleFile, const std::string& make, const std::string& model,
                          std::string* error)
{
    auto module = std::make_shared<CafModuleData>();
    std::string detail;
    const CafStatus status = readCafModuleFile(moduleFile, std::string(), *module, detail);
    if (status != CafStatus::Ok) {
        *error = moduleFile + ": " + cafStatusText(status) + (detail.empty() ? "" : " (" + detail + ")");
        return false;
    }
    const BodyFit* body = module->findBody(bodyIdentifier(make, model));
    if (!body) {
        *error = "calibration module " + module->moduleId + " is not made for the camera \"" + make + " " + model + "\"";
        return false;
    }
    // The module and crop factor are stored only after both checks pass, so a failed load leaves
    // the previously loaded lens in place.
    m_bodyCropFactor = body->cropFactor;
    m_module = std::move(module);
    return true;
}

std::function<double(double)> CalibratedLens::radiusAt(double focalLength, int width, int height,
                                                       std::string* error) const
{
    if (!m_module) {
        *error = "no calibration module is loaded";
        return nullptr;
    }
    // The lambda captures the shared geometry, so the geometry lives as long as the returned
    // function and outlives this call.
    auto geometry = std::make_shared<CalibratedLensGeometry>();
    if (!geometry->prepare(*m_module, focalLength, m_bodyCropFactor, width, height, *error))
        return nullptr;
    // The correction samples a corrected radius at its source radius: the lens shows there
    // what an ideal lens shows at the corrected one.
    return [geometry](double idealRadius) { return geometry->sourceRadius(idealRadius); };
}

} // namespace DemoPicture
