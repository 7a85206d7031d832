#include "Orvo/Agent.h"

#include "AgentPrivate.h"
#include "CalibrationModuleData.h"
#include "CalibrationNames.h"
#include "EngineLog.h"
#include "ExifLens.h"
#include "Orvo/Exif.h"
#include "Orvo/Image.h"

namespace Orvo {

namespace {

// The profile of `module` for the picture that `exif` describes. A module
// made for other camera bodies is refused: its calibration would be applied
// to a sensor it was never meant for.
std::shared_ptr<const CalibrationProfile> makeProfile(CalibrationModule* module, const Exif& exif, const Image* image)
{
    const CalibrationModuleData* data = module->GetData();
    if (!data) {
        engineLog(kLogLevelWarning, "calibration module %s is not loaded", module->GetPath().c_str());
        return nullptr;
    }
    const Calibration::PictureLens lens = pictureLensOf(exif);
    const std::string body = Calibration::bodyIdentifier(lens.make, lens.model);
    const Calibration::BodyFit* fit = data->module.findBody(body);
    if (!fit) {
        engineLog(kLogLevelWarning, "calibration module %s is not made for the camera \"%s\"",
                  data->module.moduleId.c_str(), body.c_str());
        return nullptr;
    }

    auto profile = std::make_shared<CalibrationProfile>(module);
    auto geometry = std::make_shared<Calibration::CalibratedLensGeometry>();
    std::string reason;
    const int width = image ? static_cast<int>(image->Width()) : 0;
    const int height = image ? static_cast<int>(image->Height()) : 0;
    if (geometry->prepare(data->module, lens.focalLength, fit->cropFactor, width, height, reason))
        profile->geometry = std::move(geometry);
    else
        profile->unusableReason = reason;
    return profile;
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

// The calibrated correction is symmetric about the picture centre and
// depends only on the picture's diagonal, so a turned picture gets the same
// map: the orientation needs no compensation of its own.
bool Agent::SetProfileWithOrientationCompensation(CalibrationModule* module, const Exif* exif, int, ImageOrientation)
{
    if (!module) {
        m_private->profile.clear();
        return true;
    }
    std::shared_ptr<const CalibrationProfile> profile;
    if (exif)
        profile = makeProfile(module, *exif, m_private->image);
    else
        engineLog(kLogLevelWarning, "no metadata to apply calibration module %s to", module->GetModuleID().c_str());
    m_private->profile.set(profile);
    return profile && profile->geometry;
}

} // namespace Orvo
