/*
 * Translates a parameter dictionary into the renderer's correction settings. Small readers turn a
 * key into a number, flag, text or list of numbers. They fall back to a default when the value is
 * absent or of the wrong kind. Lens, volume and keystoning settings are read only when their
 * corrections are registered with the engine. Crop, mirror and rotation are always read.
 */
#include "ParameterReading.h"

#include "Orvo/Corrections.h"
#include "Orvo/Engine.h"
#include "Orvo/ParameterKeys.h"
#include "Orvo/ValueArray.h"

#include <cmath>
#include <optional>

namespace Orvo {

namespace {

// A number that is not finite (a damaged saved state) counts as absent, like any other
// value that is no number.
std::optional<double> numberOf(const Dictionary& parameters, const char* key)
{
    bool ok = false;
    const double value = parameters.GetValueForKey(key).AsDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

double numberOr(const Dictionary& parameters, const char* key, double fallback)
{
    return numberOf(parameters, key).value_or(fallback);
}

// A value that is not a boolean yields the fallback.
bool flagOr(const Dictionary& parameters, const char* key, bool fallback)
{
    bool ok = false;
    const bool value = parameters.GetValueForKey(key).AsBool(&ok);
    return ok ? value : fallback;
}

std::string textOf(const Dictionary& parameters, const char* key)
{
    return parameters.GetValueForKey(key).AsString();
}

// All or nothing: a missing key, or any element that is no finite number, gives an empty list; for
// example, [1, "a", 3] gives [].
std::vector<double> numbersOf(const Dictionary& parameters, const char* key)
{
    std::vector<double> numbers;
    bool ok = false;
    const ValueArray& array = parameters.GetValueForKey(key).AsValueArray(&ok);
    if (!ok)
        return numbers;
    for (int i = 0; i < array.Count(); ++i) {
        bool isNumber = false;
        const double value = array[i].AsDouble(&isNumber);
        if (!isNumber || !std::isfinite(value))
            return {};
        numbers.push_back(value);
    }
    return numbers;
}

// Each block applies only when its active flag is set, and an unknown type text leaves the kind at
// the settings' default.
void readLensAndVolume(const Dictionary& p, Render::CorrectionSettings& s)
{
    if (flagOr(p, Keys::kDistortionActive, false)) {
        const std::string type = textOf(p, Keys::kDistortionType);
        using Render::LensCorrection;
        if (type == Keys::kDistortionTypeAuto)
            s.lens.kind = LensCorrection::Calibrated;
        else if (type == Keys::kDistortionTypeBarrel)
            s.lens.kind = LensCorrection::Barrel;
        else if (type == Keys::kDistortionTypePincushion)
            s.lens.kind = LensCorrection::Pincushion;
        else if (type == Keys::kDistortionTypeFisheye)
            s.lens.kind = LensCorrection::Fisheye;
        // The panel's sliders start at 100 for the automatic correction and 50 for the others.
        s.lens.intensity =
            numberOr(p, Keys::kDistortionIntensity, s.lens.kind == LensCorrection::Calibrated ? 1.0 : 0.5);
    }
    if (flagOr(p, Keys::kAnamorphosisActive, false)) {
        const std::string type = textOf(p, Keys::kAnamorphosisType);
        if (type == Keys::kAnamorphosisTypeCylindrical)
            s.volume.kind = Render::VolumeCorrection::Cylindrical;
        else if (type == Keys::kAnamorphosisTypeSpherical)
            s.volume.kind = Render::VolumeCorrection::Spherical;
        // Percentages become fractions, so the defaults 100, 0 and 150 become 1.0, 0.0 and 1.5.
        s.volume.horizontal = numberOr(p, Keys::kAnamorphosisHorizontal, 100.0) / 100.0;
        s.volume.vertical = numberOr(p, Keys::kAnamorphosisVertical, 0.0) / 100.0;
        s.volume.radial = numberOr(p, Keys::kAnamorphosisRadial, 150.0) / 100.0;
    }
}

void readKeystoning(const Dictionary& p, Render::KeystoningSettings& k)
{
    // When keystoning is inactive, every other keystoning field keeps its default.
    k.active = flagOr(p, Keys::kKeystoningActive, false);
    if (!k.active)
        return;
    const std::string mode = textOf(p, Keys::kKeystoningMode);
    const std::vector<double> points = numbersOf(p, Keys::kKeystoningPoints);
    // Mode and points are set only together, and any mode text other than parallel or four-lines
    // means rectangle.
    if (!mode.empty() && !points.empty()) {
        k.mode = mode == Keys::kKeystoningModeParallel    ? Render::KeystoningMode::Parallel
                 : mode == Keys::kKeystoningModeFourLines ? Render::KeystoningMode::FourLines
                                                          : Render::KeystoningMode::Rectangle;
        // Pairs values into points; for example, [1,2,3,4] gives (1,2) and (3,4).
        for (size_t i = 0; i + 1 < points.size(); i += 2)
            k.points.push_back({points[i], points[i + 1]});
        if (points.size() % 2 != 0)
            k.points.clear(); // an odd count is no point set: the tool refuses it
    }
    k.blendingIntensity = numberOr(p, Keys::kKeystoningBlendingIntensity, 100.0);
    k.upDown = numberOr(p, Keys::kKeystoningUpDown, 0.0);
    k.leftRight = numberOr(p, Keys::kKeystoningLeftRight, 0.0);
    k.horizonDegrees = numberOr(p, Keys::kKeystoningHorizon, 0.0);
    k.hvRatio = numberOr(p, Keys::kKeystoningHVRatio, 0.0);
    k.scale = numberOr(p, Keys::kKeystoningScale, 100.0);
    k.keepCenter = flagOr(p, Keys::kKeystoningKeepCenter, true);
    k.keepOriginalSize = flagOr(p, Keys::kKeystoningKeepOriginalSize, false);
    // Kept optional: an absent or non-finite maximum size stays unset instead of taking a default.
    k.maxSizePercent = numberOf(p, Keys::kOutputImageMaxSize);
}

void readCrop(const Dictionary& p, Render::CropSettings& c)
{
    c.active = flagOr(p, Keys::kCropActive, false);
    c.automatic = flagOr(p, Keys::kCropAuto, false);
    c.ratio = numberOr(p, Keys::kCropRatio, -1.0);
    const std::vector<double> rect = numbersOf(p, Keys::kCropRect);
    // The list is read as x, y, width and height and turned into corner coordinates; for example,
    // [10,20,100,50] gives a box from (10,20) to (110,70). Any other length leaves the box at its
    // default.
    if (rect.size() == 4)
        c.rect = Render::Box{rect[0], rect[1], rect[0] + rect[2], rect[1] + rect[3]};
}

} // namespace

Render::CorrectionSettings correctionSettingsOf(const Dictionary& parameters)
{
    Render::CorrectionSettings settings;
    // Unless the distortion correction is registered, the lens and volume keys are ignored.
    if (Engine::IsCorrectionRegistered(DistortionCorrection::kName))
        readLensAndVolume(parameters, settings);
    if (Engine::IsCorrectionRegistered(Keystoning::kName))
        readKeystoning(parameters, settings.keystoning);
    readCrop(parameters, settings.crop);
    settings.mirrored = flagOr(parameters, Keys::kOutputMirror, false);
    settings.quarterTurns = parameters.GetValueForKey(Keys::kOutputRotation).AsInt();
    return settings;
}

std::string outputProfileOf(const Dictionary& parameters)
{
    return textOf(parameters, Keys::kOutputICCProfile);
}

bool histogramRequested(const Dictionary& parameters)
{
    return flagOr(parameters, Keys::kHistogramActive, false);
}

} // namespace Orvo
