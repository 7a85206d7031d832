// Correction parameters: single keys, whole sets, the keys that depend on
// others, and the render dictionary built from them.

#include "processEngine/processEngine.h"

#include "caf/cafModulesManager.h"
#include "engineHelpers/CEutils.h"
#include "keystoningPointSets.h"
#include "parameterFlags.h"
#include "renderSession.h"

#include "Orvo/Agent.h"
#include "Orvo/ParameterKeys.h"
#include "Orvo/Target.h"
#include "utilsDll/logging.h"

namespace {

// Numbers compare by value: the settings panels send their sliders as
// integers, the modules' setters the same parameters as floats.
bool sameParameterValue(const Orvo::Value& first, const Orvo::Value& second)
{
    const auto isNumber = [](const Orvo::Value& value) {
        return value.GetType() == Orvo::Value::kTypeInteger || value.GetType() == Orvo::Value::kTypeReal;
    };
    if (isNumber(first) && isNumber(second))
        return first.AsDouble() == second.AsDouble();
    return first == second;
}

// Finds whether a set of parameters holds a key that is new or changed
// against the current parameters.
class ChangedKeyFinder : public Orvo::Dictionary::Applier
{
public:
    explicit ChangedKeyFinder(const Orvo::Dictionary& current) : m_current(current) {}
    void Apply(const std::string& key, const Orvo::Value& value) override
    {
        if (!m_changed)
            m_changed = !m_current.HasKey(key) || !sameParameterValue(m_current.GetValueForKey(key), value);
    }
    bool changed() const { return m_changed; }

private:
    const Orvo::Dictionary& m_current;
    bool m_changed = false;
};

Orvo::ValueArray identityHomography()
{
    Orvo::ValueArray identity;
    for (int value : {1, 0, 0, 0, 1, 0, 0, 0, 1})
        identity.Append(value);
    return identity;
}

void setIfAbsent(Orvo::Dictionary& dictionary, const char* key, const Orvo::Value& value)
{
    if (!dictionary.HasKey(key))
        dictionary.SetValueForKey(key, value);
}

bool flag(const Orvo::Dictionary& dictionary, const char* key)
{
    return dictionary.GetValueForKey(key).AsBool();
}

} // namespace

bool CProcessEngine::addCEDictionaryParameters(OrvoNS::Dictionary parameters)
{
    TRACE_SCOPE;
    {
        RenderSession::Locked state = m_session->lock();
        ChangedKeyFinder finder(state->resultParameters);
        parameters.Apply(finder);
        if (!finder.changed())
            return false;
        state->resultParameters.AddEntriesFromDictionary(parameters);
    }
    announceParameterChange(true);
    return isPictureLoaded();
}

void CProcessEngine::onCEPropertyIntChanged(const QString& key, int value)
{
    const std::string name = key.toUtf8().constData();
    const Orvo::Value stored = resultParameters().GetValueForKey(name);
    if (stored.IsValid() && stored.AsInt() == value)
        return;
    storeResultParameter(name, value, false);
}

void CProcessEngine::onCEPropertyFloatChanged(const QString& key, float value)
{
    const std::string name = key.toUtf8().constData();
    const Orvo::Value stored = resultParameters().GetValueForKey(name);
    if (stored.IsValid() && stored.AsDouble() == static_cast<double>(value))
        return;
    storeResultParameter(name, static_cast<double>(value), false);
}

void CProcessEngine::onCEPropertyStringChanged(const QString& key, const QString& value)
{
    const std::string name = key.toUtf8().constData();
    const std::string text = value.toUtf8().constData();
    const Orvo::Value stored = resultParameters().GetValueForKey(name);
    if (stored.IsValid() && stored.AsString() == text)
        return;
    storeResultParameter(name, text, true);
}

void CProcessEngine::onCEPropertyBoolChanged(const QString& key, bool value)
{
    const std::string name = key.toUtf8().constData();
    const Orvo::Value stored = resultParameters().GetValueForKey(name);
    if (stored.IsValid() && stored.AsBool() == value)
        return;
    storeResultParameter(name, value, true);
}

void CProcessEngine::onCEPropertyValueArrayChanged(const QString& key, const Orvo::ValueArray& value)
{
    const std::string name = key.toUtf8().constData();
    const Orvo::Value stored = resultParameters().GetValueForKey(name);
    if (stored.IsValid() && stored.AsValueArray() == value)
        return;
    storeResultParameter(name, value, false);
}

void CProcessEngine::storeResultParameter(const std::string& name, const Orvo::Value& value, bool updateDependents)
{
    m_session->lock()->resultParameters.SetValueForKey(name, value);
    announceParameterChange(updateDependents);
}

void CProcessEngine::announceParameterChange(bool updateDependents)
{
    queueLowResolutionRender(false, false);
    processImage();
    if (updateDependents)
        updateDependentParameters();
    if (isPictureLoaded())
        processImage();
    emit ceParamsChanged();
}

void CProcessEngine::removeCEProperty(const QString& key)
{
    m_session->lock()->resultParameters.RemoveValueForKey(key.toUtf8().constData());
}

void CProcessEngine::clearAllParams()
{
    {
        RenderSession::Locked state = m_session->lock();
        state->resultParameters.Clear();
        state->initialParameters.Clear();
    }
    applyRotationToParameters();
}

void CProcessEngine::clearResultParams(bool clearCropToo)
{
    {
        RenderSession::Locked state = m_session->lock();
        Orvo::Dictionary& result = state->resultParameters;
        const Orvo::Value cropRect = result.GetValueForKey(Orvo::Keys::kCropRect);
        const Orvo::Value cropAuto = result.GetValueForKey(Orvo::Keys::kCropAuto);
        result.Clear();
        if (!clearCropToo && cropRect.IsValid() && cropAuto.IsValid()) {
            result.SetValueForKey(Orvo::Keys::kCropRect, cropRect);
            result.SetValueForKey(Orvo::Keys::kCropAuto, cropAuto);
        }
    }
    applyRotationToParameters();
}

void CProcessEngine::updateDependentParameters()
{
    {
        RenderSession::Locked state = m_session->lock();
        Orvo::Dictionary& p = state->resultParameters;
        if (flag(p, Orvo::Keys::kKeystoningActive)) {
            setIfAbsent(p, Orvo::Keys::kKeystoningBlendingIntensity, 100.0);
            setIfAbsent(p, Orvo::Keys::kOutputImageMaxSize, 120.0);
            setIfAbsent(p, Orvo::Keys::kKeystoningMode, "");
            setIfAbsent(p, Orvo::Keys::kKeystoningKeepCenter, true);
            setIfAbsent(p, Orvo::Keys::kCropActive, false);
            setIfAbsent(p, Orvo::Keys::kCropAuto, true);
            setIfAbsent(p, Orvo::Keys::kCropRatio, -1);
            setIfAbsent(p, Orvo::Keys::kKeystoningPreviousHomographyBackward, identityHomography());
        }

        bool volumeKeepsEntireImage = false;
        if (flag(p, Orvo::Keys::kAnamorphosisActive)) {
            p.SetValueForKey(Orvo::Keys::kDistortionKeepRatio, false);
            if (p.GetValueForKey(Orvo::Keys::kAnamorphosisType).AsString() == Orvo::Keys::kAnamorphosisTypeSpherical) {
                p.SetValueForKey(Orvo::Keys::kDistortionAnamorphosisKeepEntireImage, true);
                volumeKeepsEntireImage = true;
            }
        } else {
            p.RemoveValueForKey(Orvo::Keys::kAnamorphosisType);
        }

        bool distortionKeepsEntireImage = false;
        if (flag(p, Orvo::Keys::kDistortionActive)
            && !p.GetValueForKey(Orvo::Keys::kDistortionType).AsString().empty()) {
            p.SetValueForKey(Orvo::Keys::kDistortionAnamorphosisKeepEntireImage, true);
            distortionKeepsEntireImage = true;
        }
        if (!volumeKeepsEntireImage && !distortionKeepsEntireImage)
            p.RemoveValueForKey(Orvo::Keys::kDistortionAnamorphosisKeepEntireImage);
        if (flag(p, Orvo::Keys::kDistortionActive))
            p.SetValueForKey(Orvo::Keys::kDistortionKeepRatio, false);
    }
    applyAutoDistortionProfile();
}

void CProcessEngine::applyAutoDistortionProfile()
{
    const std::shared_ptr<Orvo::Agent> pictureAgent = agent();
    const OrvoImagePtr opened = picture();
    if (!isAutoDistortionActive(resultParameters()) || !pictureAgent || !opened)
        return;
    Orvo::CalibrationModule* module = CAFModulesManager::instance()->currentCalibrationModule();
    if (!module)
        return;
    // A render under way keeps the profile it began with.
    pictureAgent->SetProfileWithOrientationCompensation(module, opened->getExif(), Orvo::kProfileOrientationFromExif,
                                                        Orvo::ImageOrientation::kNone);
}

void CProcessEngine::dropUnavailableAutoDistortion(Orvo::Dictionary& parameters)
{
    if (!isAutoDistortionActive(parameters) || CAFModulesManager::instance()->currentCalibrationModule())
        return;
    parameters.RemoveValueForKey(Orvo::Keys::kDistortionType);
    parameters.RemoveValueForKey(Orvo::Keys::kDistortionIntensity);
}

OrvoNS::Dictionary CProcessEngine::prepareDictionaryForProcessing(OrvoNS::Dictionary parameters, QSize* outputSize)
{
    const QVector<QPointF> points = keystoningPointsForRender(parameters, outputSize);
    if (points.isEmpty()) {
        parameters.RemoveValueForKey(Orvo::Keys::kKeystoningPoints);
        parameters.RemoveValueForKey(Orvo::Keys::kKeystoningMode);
        return parameters;
    }
    Orvo::ValueArray coordinates;
    for (const QPointF& point : points) {
        coordinates.Append(point.x());
        coordinates.Append(point.y());
    }
    parameters.SetValueForKey(Orvo::Keys::kKeystoningPoints, coordinates);
    return parameters;
}

// The stored keystoning points in the coordinates of the keystoning step's
// input (after the volume and distortion corrections), normalised; empty when
// the points carry no correction. `outputSize` receives the size of that input.
QVector<QPointF> CProcessEngine::keystoningPointsForRender(const Orvo::Dictionary& parameters, QSize* outputSize)
{
    QVector<QPointF> points = keystoningPoints();
    if (points.isEmpty() || ::isPredefinedKeystoningPattern(points))
        return QVector<QPointF>();

    const QSize pictureSize = getOriginalImageSize();
    if (!flag(parameters, Orvo::Keys::kAnamorphosisActive) && !flag(parameters, Orvo::Keys::kDistortionActive)) {
        if (outputSize)
            *outputSize = pictureSize;
        return points;
    }

    const Orvo::Dictionary projection = selectParametersByFlags(parameters, kVolumeParameter | kDistortionParameter);
    upToDateTarget(m_keystoningProjectionTarget, Orvo::kCorrectionModeInteractive, projection);

    int width = 0;
    int height = 0;
    if (!m_keystoningProjectionTarget || !m_keystoningProjectionTarget->ComputeScaledOutputSize(0, &width, &height)
        || width <= 0 || height <= 0) {
        ASSERT_X(false, "keystoning points cannot be projected");
        return points;
    }
    if (outputSize)
        *outputSize = QSize(width, height);
    for (QPointF& point : points) {
        float x = 0;
        float y = 0;
        if (m_keystoningProjectionTarget->ProjectPointCoordinates(
                0, Orvo::Target::kInputImageSpace, Orvo::Target::kOutputImageSpace,
                static_cast<float>(point.x() * pictureSize.width()),
                static_cast<float>(point.y() * pictureSize.height()), &x, &y))
            point = QPointF(x / width, y / height);
    }
    return points;
}

OrvoNS::Dictionary CProcessEngine::filterDictionaryByParameterFlags(OrvoNS::Dictionary dictionary, int flags)
{
    return filterParametersByFlags(dictionary, flags);
}

OrvoNS::Dictionary CProcessEngine::selectDictionaryByParameterFlags(OrvoNS::Dictionary dictionary, int flags)
{
    return selectParametersByFlags(dictionary, flags);
}
