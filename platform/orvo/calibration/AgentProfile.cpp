#include "Orvo/Agent.h"

#include "AgentPrivate.h"
#include "CalibrationModuleData.h"
#include "CalibrationNames.h"
#include "EngineLog.h"
#include "ExifLens.h"
#include "Orvo/Exif.h"
#include "Orvo/Image.h"
#include "render/TargetRendering.h"

namespace Orvo {

namespace {

// Why `module` cannot correct the picture that `exif` describes; empty when
// it can, and then `geometry` is prepared. A module made for other camera
// bodies is never applied: its calibration would be put on a sensor it was
// not meant for.
std::string prepareGeometry(const CalibrationModule& module, const Exif* exif, const Image* image,
                            Calibration::CalibratedLensGeometry& geometry)
{
    const CalibrationModuleData* data = module.GetData();
    if (!data)
        return "calibration module " + module.GetPath() + " is not loaded";
    if (!exif)
        return "no metadata to apply calibration module " + data->module.moduleId + " to";
    const Calibration::PictureLens lens = pictureLensOf(*exif);
    const std::string body = Calibration::bodyIdentifier(lens.make, lens.model);
    const Calibration::BodyFit* fit = data->module.findBody(body);
    if (!fit)
        return "calibration module " + data->module.moduleId + " is not made for the camera \"" + body + "\"";

    // In pixels of the whole picture, which the corrections apply to also while the agent
    // holds a reduced decode of it.
    std::string reason;
    const Render::Size size = image ? pictureSizeOf(*image) : Render::Size{};
    if (!geometry.prepare(data->module, lens.focalLength, fit->cropFactor, size.width, size.height, reason))
        return reason;
    return std::string();
}

} // namespace

CalibrationModule* Agent::GetProfile() const
{
    return m_private->profile.module();
}

bool Agent::SetProfile(CalibrationModule* module)
{
    const Image* image = m_private->image;
    return SetProfileWithOrientationCompensation(module, image ? image->GetExif() : nullptr,
                                                 kProfileOrientationGiven, ImageOrientation::kNone);
}

// Any module can be attached; one that cannot serve the picture stays
// unusable, and the automatic distortion then fails its render with the
// reason. The calibrated correction is symmetric about the picture centre
// and depends only on the picture's diagonal, so a turned picture gets the
// same map: the orientation needs no compensation of its own.
bool Agent::SetProfileWithOrientationCompensation(CalibrationModule* module, const Exif* exif, int, ImageOrientation)
{
    if (!module) {
        m_private->profile.clear();
        return true;
    }
    auto profile = std::make_shared<CalibrationProfile>(module);
    auto geometry = std::make_shared<Calibration::CalibratedLensGeometry>();
    profile->unusableReason = prepareGeometry(*module, exif, m_private->image, *geometry);
    if (profile->unusableReason.empty())
        profile->geometry = std::move(geometry);
    else
        engineLog(kLogLevelWarning, "%s", profile->unusableReason.c_str());
    m_private->profile.set(profile);
    return true;
}

} // namespace Orvo
