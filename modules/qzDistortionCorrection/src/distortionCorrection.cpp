/*
 * Keeps two values, the mode and the manual shape, which host calls change:
 * activateSpecificCorrection picks the mode, touchAdditionalControl the shape, and
 * setModuleActivity, the resets and applyCorrection switch the mode off. Each of these calls ends
 * in sendEngineParameters, which turns the activity flag, the mode and the shape into the engine's
 * distortion properties. The saved state nests the base class state with both values, and
 * restoring it checks an automatic mode against the calibration module manager. Each settings
 * panel it creates is connected to resetModuleUI, so a module reset also reaches that panel.
 */
#include "qzDistortionCorrection/distortionCorrection.h"

#include "qzDistortionCorrection/distortionOutsideWidget.h"
#include "qzDistortionCorrection/distortionSettings.h"

#include "caf/cafModulesManager.h"
#include "interfaces/correctionIds.h"
#include "interfaces/stateBlob.h"
#include "Orvo/ParameterKeys.h"
#include "utilsDll/logging.h"

namespace {

// Keys of the state map that serialize writes and deserialize reads; states saved under other keys
// lose these values.
const char kBaseKey[] = "baseCorrection";
const char kTypeKey[] = "selectedDistortionType";
const char kModeKey[] = "selectedDistortionMode";

} // namespace

CDistortionCorrection::CDistortionCorrection(int order) : CBaseCorrectionModule(order)
{
}

int CDistortionCorrection::distortionType() const
{
    return m_type;
}

int CDistortionCorrection::distortionMode() const
{
    return m_mode;
}

QString CDistortionCorrection::id()
{
    return CorrectionId::Distortion;
}

QByteArray CDistortionCorrection::serialize()
{
    StateMap state;
    // The base state goes in as its own blob under one key, so its content cannot clash with the
    // two values stored beside it.
    state.insert(kBaseKey, serializeBaseState());
    state.insert(kTypeKey, m_type);
    state.insert(kModeKey, m_mode);
    return writeStateBlob(state);
}

// The engine brings back its own parameters from the same saved state, so an
// accepted mode is not sent; an automatic mode without its calibration
// module ends switched off.
void CDistortionCorrection::deserialize(const QByteArray& bytes, bool, const QString&)
{
    // Each key is optional: a missing key keeps the current value, and a blob without the mode key
    // returns here without sending anything.
    const StateMap state = readStateBlob(bytes);
    if (state.contains(kBaseKey))
        deserializeBaseState(state.value(kBaseKey).toByteArray());
    if (state.contains(kTypeKey))
        m_type = state.value(kTypeKey).toInt();
    if (!state.contains(kModeKey))
        return;
    const int mode = state.value(kModeKey).toInt();
    // Example: a saved mode 0 while no calibration module is loaded fails this test, so the mode
    // becomes off and the engine gets DistortionActive false; an unknown value such as 5 ends the
    // same way.
    const bool accepted = mode == ManualMode || mode == OffMode
                          || (mode == AutomaticMode && CAFModulesManager::instance()->currentCalibrationModule());
    if (accepted) {
        m_mode = mode;
        return;
    }
    ASSERT_X(false, "a restored distortion mode that cannot work");
    m_mode = OffMode;
    sendEngineParameters();
}

bool CDistortionCorrection::isEqual(const QByteArray& first, const QByteArray& second)
{
    // States count as equal only when their serialized blobs match byte for byte.
    return first == second;
}

QWidget* CDistortionCorrection::createToolPaneWidget(QWidget*)
{
    // The panel comes from createSettingsWidget and the frame from createOutsidePanelWidget.
    return nullptr;
}

COutsidePanelWidget* CDistortionCorrection::createOutsidePanelWidget(QWidget* parent)
{
    return new DistortionOutsideWidget(parent);
}

void CDistortionCorrection::updateToolPaneIcon(QLayout*)
{
}

void CDistortionCorrection::setSingleMode()
{
}

void CDistortionCorrection::setSplitedMode()
{
}

void CDistortionCorrection::doInitialize()
{
}

void CDistortionCorrection::setModuleActivity(bool on)
{
    // The flag is set first because sendEngineParameters reads it back through moduleActivity();
    // switching off also clears the mode, while switching on keeps whatever mode is set.
    setModuleActivityFlag(on);
    if (!on)
        m_mode = OffMode;
    sendEngineParameters();
}

void CDistortionCorrection::activateSpecificCorrection(const QString& tool)
{
    // An unknown tool name asserts and leaves the mode as it was, yet the parameters are still
    // sent.
    if (tool == QLatin1String("AutoDistortion"))
        m_mode = AutomaticMode;
    else if (tool == QLatin1String("ManualDistortion"))
        m_mode = ManualMode;
    else
        ASSERT_X(false, "unknown distortion tool");
    sendEngineParameters();
}

void CDistortionCorrection::touchAdditionalControl(const QString& name)
{
    // The name "slider", which the panel reports for a manual intensity move, changes no shape but
    // still resends the parameters.
    if (name == QLatin1String("Barrel"))
        m_type = Barrel;
    else if (name == QLatin1String("Pincushion"))
        m_type = Pincushion;
    else if (name == QLatin1String("FishEye"))
        m_type = FishEye;
    else if (name != QLatin1String("slider"))
        ASSERT_X(false, "unknown distortion control");
    sendEngineParameters();
}

void CDistortionCorrection::resetForNewImage()
{
    // The module's own state is cleared, and its panel told, before the base class handles the new
    // image.
    resetModule();
    CBaseCorrectionModule::resetForNewImage();
}

void CDistortionCorrection::resetModule()
{
    // The same values as the member initializers.
    m_type = Barrel;
    m_mode = OffMode;
    sendEngineParameters();
    emit resetModuleUI();
}

void CDistortionCorrection::resetCurrentCorrection()
{
}

void CDistortionCorrection::applyCorrection(bool* partially)
{
    // The out parameter may be null and is written only when given.
    if (partially)
        *partially = false;
    m_mode = OffMode;
    sendEngineParameters();
}

QWidget* CDistortionCorrection::createSettingsWidget(QWidget* parent)
{
    auto* panel = new CDistortionSettings(this, parent);
    // One connection per created panel, so every panel made here resets with the module.
    connect(this, &CDistortionCorrection::resetModuleUI, panel, &CDistortionSettings::moduleReseted);
    return panel;
}

bool CDistortionCorrection::isShownInSettingsWidget()
{
    return true;
}

QString CDistortionCorrection::moduleDisplayName()
{
    return tr("DISTORTION");
}

// In the off mode with the flag on, true is written and then false: the
// engine ignores an unchanged value, so the pair costs nothing.
void CDistortionCorrection::sendEngineParameters()
{
    // Activity goes first; each mode then writes the type, or the off cases force it false.
    // Example: activity on, mode manual, shape Pincushion sends active true and the pincushion
    // type.
    setCEBoolProperty(Orvo::Keys::kDistortionActive, moduleActivity());
    switch (m_mode) {
    case AutomaticMode:
        setCEStringProperty(Orvo::Keys::kDistortionType, Orvo::Keys::kDistortionTypeAuto);
        break;
    case ManualMode:
        // A shape outside the three sends no type, so the engine keeps its previous one while
        // active follows the flag.
        if (m_type == Barrel)
            setCEStringProperty(Orvo::Keys::kDistortionType, Orvo::Keys::kDistortionTypeBarrel);
        else if (m_type == Pincushion)
            setCEStringProperty(Orvo::Keys::kDistortionType, Orvo::Keys::kDistortionTypePincushion);
        else if (m_type == FishEye)
            setCEStringProperty(Orvo::Keys::kDistortionType, Orvo::Keys::kDistortionTypeFisheye);
        else
            ASSERT_X(false, "unknown distortion shape");
        break;
    case OffMode:
        setCEBoolProperty(Orvo::Keys::kDistortionActive, false);
        break;
    default:
        ASSERT_X(false, "unknown distortion mode");
        setCEBoolProperty(Orvo::Keys::kDistortionActive, false);
        break;
    }
}
