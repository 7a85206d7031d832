/*
 * Keeps the volume correction's on/off flag and its chosen projection, and turns them into engine
 * properties. Every change of state (module activity, a tool picked in the panel, a reset, an
 * apply) ends in updateEngineParameters, which writes the active flag and then the type, so the
 * engine hears about both on each change. The chosen type is stored next to the base module's
 * state in a keyed blob and read back from it. The strengths do not pass through this state; the
 * settings panel writes them through the module's property setters. createSettingsWidget wires the
 * module's reset signal to the panel, so a reset also clears the panel.
 */
#include "qzAnamorphosisCorrection/anamorphosisCorrection.h"

#include "interfaces/correctionIds.h"
#include "interfaces/stateBlob.h"
#include "Orvo/ParameterKeys.h"
#include "qzAnamorphosisCorrection/anamorphosisSettings.h"
#include "utilsDll/logging.h"

namespace {

// Keys of the state blob that serialize writes and deserialize reads; a renamed key would make
// older blobs lose that entry.
const char kBaseCorrectionKey[] = "baseCorrection";
const char kSelectedTypeKey[] = "selectedAnamorphosisTyp";

} // namespace

CAnamorphosisCorrection::CAnamorphosisCorrection(int order) : CBaseCorrectionModule(order)
{
}

QByteArray CAnamorphosisCorrection::serialize()
{
    // The base state is nested as its own blob under one key, and the type is stored as the plain
    // enum number.
    return writeStateBlob({{kBaseCorrectionKey, serializeBaseState()}, {kSelectedTypeKey, m_selectedType}});
}

void CAnamorphosisCorrection::deserialize(const QByteArray& state, bool, const QString&)
{
    const StateMap entries = readStateBlob(state);
    // A missing key leaves the current value as it is, so a blob with no type keeps the last
    // selection.
    if (entries.contains(kBaseCorrectionKey))
        deserializeBaseState(entries.value(kBaseCorrectionKey).toByteArray());
    if (entries.contains(kSelectedTypeKey))
        m_selectedType = entries.value(kSelectedTypeKey).toInt();
}

bool CAnamorphosisCorrection::isEqual(const QByteArray& first, const QByteArray& second)
{
    // Two states count as equal only when their serialized bytes match exactly.
    return first == second;
}

QString CAnamorphosisCorrection::id()
{
    return CorrectionId::Anamorphosis;
}

QWidget* CAnamorphosisCorrection::createToolPaneWidget(QWidget*)
{
    return nullptr;
}

void CAnamorphosisCorrection::updateToolPaneIcon(QLayout*)
{
}

void CAnamorphosisCorrection::setSingleMode()
{
}

void CAnamorphosisCorrection::setSplitedMode()
{
}

void CAnamorphosisCorrection::touchAdditionalControl(const QString&)
{
}

void CAnamorphosisCorrection::resetCurrentCorrection()
{
}

void CAnamorphosisCorrection::doInitialize()
{
}

void CAnamorphosisCorrection::setModuleActivity(bool on)
{
    // The flag has to be stored first, because updateEngineParameters reads it back through
    // moduleActivity().
    setModuleActivityFlag(on);
    updateEngineParameters();
}

void CAnamorphosisCorrection::activateSpecificCorrection(const QString& tool)
{
    // For example, "hvCorrection" sets Cylindrical (0), and the engine then gets the cylindrical
    // type string if the module is on.
    if (tool == QLatin1String("hvCorrection"))
        m_selectedType = Cylindrical;
    else if (tool == QLatin1String("fisheyeCorrection"))
        m_selectedType = Spherical;
    updateEngineParameters();
}

void CAnamorphosisCorrection::resetForNewImage()
{
    // resetModule already clears the type and notifies the panel; the extra signal is for
    // listeners that care about a new image.
    resetModule();
    emit resetForNewImageSignal();
}

void CAnamorphosisCorrection::resetModule()
{
    m_selectedType = NoType;
    updateEngineParameters();
    emit resetModuleUI();
}

void CAnamorphosisCorrection::applyCorrection(bool* partially)
{
    if (partially)
        *partially = false;
    // Applying clears the projection, so after this call the engine has an inactive flag and an
    // empty type.
    m_selectedType = NoType;
    updateEngineParameters();
}

QWidget* CAnamorphosisCorrection::createSettingsWidget(QWidget* parent)
{
    auto* panel = new CAnamorphosisSettings(this, parent);
    // moduleReseted belongs to the base settings class; this connection is how a module reset
    // reaches the panel.
    connect(this, &CAnamorphosisCorrection::resetModuleUI, panel, &CAnamorphosisSettings::moduleReseted);
    return panel;
}

bool CAnamorphosisCorrection::isShownInSettingsWidget()
{
    return true;
}

QString CAnamorphosisCorrection::moduleDisplayName()
{
    return tr("VOLUME SKEW");
}

void CAnamorphosisCorrection::updateEngineParameters()
{
    const bool active = moduleActivity();
    setCEBoolProperty(Orvo::Keys::kAnamorphosisActive, active);
    // Turning the module off also drops the selection, so turning it back on does not bring back
    // the old projection until a tool is chosen again.
    if (!active)
        m_selectedType = NoType;
    switch (m_selectedType) {
    case Cylindrical:
        setCEStringProperty(Orvo::Keys::kAnamorphosisType, Orvo::Keys::kAnamorphosisTypeCylindrical);
        break;
    case Spherical:
        setCEStringProperty(Orvo::Keys::kAnamorphosisType, Orvo::Keys::kAnamorphosisTypeSpherical);
        break;
    // This case is reached when no tool is chosen or the module is off. With the module on, the
    // engine gets active true and then false here.
    case NoType:
        setCEStringProperty(Orvo::Keys::kAnamorphosisType, QString());
        setCEBoolProperty(Orvo::Keys::kAnamorphosisActive, false);
        break;
    default:
        ASSERT_X(false, "an unknown volume correction type");
        break;
    }
}
