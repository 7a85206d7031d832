// Correction parameters: single keys, whole sets, the keys that depend on
// others, and the render dictionary built from them.

#include "processEngine/processEngine.h"

#include "caf/cafModulesManager.h"
#include "engineHelpers/CEutils.h"
#include "keystoningProjection.h"
#include "loResProcessEngineTask.h"
#include "engineState.h"
#include "parameterFlags.h"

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
    // When both values are numeric, an integer 5 from a slider and a real 5.0 from a setter both
    // go through AsDouble and count as equal. Any other pairing, such as a number against a
    // string, falls back to the Value's own equality.
    if (isNumber(first) && isNumber(second))
        return first.AsDouble() == second.AsDouble();
    return first == second;
}

// Finds whether a set of parameters holds a key that is new or changed
// against the current parameters.
class ChangedKeyFinder : public Orvo::Dictionary::Applier
{
public:
    // Holds a reference to the current dictionary, so that dictionary must outlive the finder's
    // use in Apply.
    explicit ChangedKeyFinder(const Orvo::Dictionary& current) : m_current(current) {}
    void Apply(const std::string& key, const Orvo::Value& value) override
    {
        // Once one change is found, the remaining keys are skipped without lookups. A key missing
        // from the current parameters always counts as changed.
        if (!m_changed)
            m_changed = !m_current.HasKey(key) || !sameParameterValue(m_current.GetValueForKey(key), value);
    }
    bool changed() const { return m_changed; }

private:
    const Orvo::Dictionary& m_current;
    bool m_changed = false;
};

// The nine values of the 3×3 identity matrix. Because the matrix is symmetric, reading it by rows
// or by columns gives the same result.
Orvo::ValueArray identityHomography()
{
    Orvo::ValueArray identity;
    for (int value : {1, 0, 0, 0, 1, 0, 0, 0, 1})
        identity.Append(value);
    return identity;
}

// Fills in a default only; a value already present, including one the user set, is left as it is.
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

// Returns false with no render and no signal when every key already holds an equal value.
// Otherwise the entries are merged, dependent keys are updated through announceParameterChange,
// and the result is true only if a picture is loaded.
bool CProcessEngine::addCEDictionaryParameters(OrvoNS::Dictionary parameters)
{
    TRACE_SCOPE;
    ChangedKeyFinder finder(m_state->resultParameters);
    parameters.Apply(finder);
    if (!finder.changed())
        return false;
    m_state->resultParameters.AddEntriesFromDictionary(parameters);
    announceParameterChange(true);
    return isPictureLoaded();
}

void CProcessEngine::onCEPropertyIntChanged(const QString& key, int value)
{
    const std::string name = key.toUtf8().constData();
    const Orvo::Value stored = resultParameters().GetValueForKey(name);
    // An absent or invalid stored value never matches, so the first change of a key is always
    // stored.
    if (stored.IsValid() && stored.AsInt() == value)
        return;
    // Integer, float and array changes skip updateDependentParameters. The string and bool setters
    // pass true because the active flags and type strings are what that update reads.
    storeResultParameter(name, value, false);
}

void CProcessEngine::onCEPropertyFloatChanged(const QString& key, float value)
{
    const std::string name = key.toUtf8().constData();
    const Orvo::Value stored = resultParameters().GetValueForKey(name);
    // The float is widened to double before it is compared and before it is stored, so a value
    // stored here compares equal the next time it arrives.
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
    m_state->resultParameters.SetValueForKey(name, value);
    announceParameterChange(updateDependents);
}

// The queued task builds its job only when doProcessImage prepares it, after this call returns, so
// it sees the dependent keys set below. The second processImage call adds no second start while
// the first one is still posted, because m_processingPosted guards it.
void CProcessEngine::announceParameterChange(bool updateDependents)
{
    queueTask(new CLoResProcessEngineTask(false, false, CLoResProcessEngineTask::OfAChange));
    processImage();
    if (updateDependents)
        updateDependentParameters();
    if (isPictureLoaded())
        processImage();
    // Emitted last, so listeners read the parameters with their dependents already filled in.
    emit ceParamsChanged();
}

void CProcessEngine::removeCEProperty(const QString& key)
{
    // Only removes the key; nothing is rendered and no signal is emitted.
    m_state->resultParameters.RemoveValueForKey(key.toUtf8().constData());
}

void CProcessEngine::clearAllParams()
{
    m_state->resultParameters.Clear();
    m_state->initialParameters.Clear();
    // Runs on the emptied sets, after both have been cleared.
    applyRotationToParameters();
}

void CProcessEngine::clearResultParams(bool clearCropToo)
{
    Orvo::Dictionary& result = m_state->resultParameters;
    const Orvo::Value cropRect = result.GetValueForKey(Orvo::Keys::kCropRect);
    const Orvo::Value cropAuto = result.GetValueForKey(Orvo::Keys::kCropAuto);
    result.Clear();
    // The crop survives only as a pair. A crop rect whose kCropAuto key is missing is cleared
    // along with everything else.
    if (!clearCropToo && cropRect.IsValid() && cropAuto.IsValid()) {
        result.SetValueForKey(Orvo::Keys::kCropRect, cropRect);
        result.SetValueForKey(Orvo::Keys::kCropAuto, cropAuto);
    }
    applyRotationToParameters();
}

// The reference p is scoped to the inner block, so it is not held while the auto-distortion
// profile is applied.
void CProcessEngine::updateDependentParameters()
{
    {
        Orvo::Dictionary& p = m_state->resultParameters;
        // These keystoning defaults only fill keys that are missing; values the user already chose
        // stay.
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
        // Any active anamorphosis turns off the distortion's keep-ratio setting. Only the
        // spherical type also asks to keep the entire image.
        if (flag(p, Orvo::Keys::kAnamorphosisActive)) {
            p.SetValueForKey(Orvo::Keys::kDistortionKeepRatio, false);
            if (p.GetValueForKey(Orvo::Keys::kAnamorphosisType).AsString() == Orvo::Keys::kAnamorphosisTypeSpherical) {
                p.SetValueForKey(Orvo::Keys::kDistortionAnamorphosisKeepEntireImage, true);
                volumeKeepsEntireImage = true;
            }
        } else {
            // When anamorphosis is off, its type is dropped so that no stale type remains in the
            // parameters.
            p.RemoveValueForKey(Orvo::Keys::kAnamorphosisType);
        }

        bool distortionKeepsEntireImage = false;
        // An active distortion without a type does not ask to keep the entire image.
        if (flag(p, Orvo::Keys::kDistortionActive)
            && !p.GetValueForKey(Orvo::Keys::kDistortionType).AsString().empty()) {
            p.SetValueForKey(Orvo::Keys::kDistortionAnamorphosisKeepEntireImage, true);
            distortionKeepsEntireImage = true;
        }
        // The keep-entire key is removed unless this pass set it. For example, switching off a
        // spherical anamorphosis while the distortion type is empty clears a true left from
        // before.
        if (!volumeKeepsEntireImage && !distortionKeepsEntireImage)
            p.RemoveValueForKey(Orvo::Keys::kDistortionAnamorphosisKeepEntireImage);
        // This holds even when the distortion type is empty, unlike the keep-entire rule above.
        if (flag(p, Orvo::Keys::kDistortionActive))
            p.SetValueForKey(Orvo::Keys::kDistortionKeepRatio, false);
    }
    applyAutoDistortionProfile();
}

void CProcessEngine::applyAutoDistortionProfile()
{
    const std::shared_ptr<Orvo::Agent> pictureAgent = agent();
    const OrvoImagePtr opened = picture();
    // Nothing happens unless auto distortion is active and both an agent and a picture exist.
    if (!isAutoDistortionActive(resultParameters()) || !pictureAgent || !opened)
        return;
    Orvo::CalibrationModule* module = CAFModulesManager::instance()->currentCalibrationModule();
    // Without a current calibration module, the agent keeps whatever profile it already has.
    if (!module)
        return;
    // A render under way keeps the profile it began with.
    pictureAgent->SetProfileWithOrientationCompensation(module, opened->getExif(), Orvo::kProfileOrientationFromExif,
                                                        Orvo::ImageOrientation::kNone);
}

void CProcessEngine::dropUnavailableAutoDistortion(Orvo::Dictionary& parameters)
{
    // Acts only when auto distortion is requested and no calibration module is available. In that
    // case it strips the distortion type and intensity from the dictionary it is given.
    if (!isAutoDistortionActive(parameters) || CAFModulesManager::instance()->currentCalibrationModule())
        return;
    parameters.RemoveValueForKey(Orvo::Keys::kDistortionType);
    parameters.RemoveValueForKey(Orvo::Keys::kDistortionIntensity);
}

// The GUI thread's own dictionaries (point mapping, the IProcessEngine callers) take the stored
// points; a render's job is prepared with the points it holds.
OrvoNS::Dictionary CProcessEngine::prepareDictionaryForProcessing(OrvoNS::Dictionary parameters, QSize* outputSize)
{
    // Uses the engine's stored keystoning points together with the full engine state and the
    // current filter.
    return m_keystoningProjection->prepare(parameters, m_state->keystoningPoints, *m_state, filter(), outputSize);
}

OrvoNS::Dictionary CProcessEngine::filterDictionaryByParameterFlags(OrvoNS::Dictionary dictionary, int flags)
{
    return filterParametersByFlags(dictionary, flags);
}

OrvoNS::Dictionary CProcessEngine::selectDictionaryByParameterFlags(OrvoNS::Dictionary dictionary, int flags)
{
    return selectParametersByFlags(dictionary, flags);
}
