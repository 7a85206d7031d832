/*
 * Decides whether the distortion module may be switched on and whether its options button is
 * hidden, from whether a calibration module is loaded and from two flags restored with the saved
 * UI state. Saving reads those flags from the panel's buttons, found by object name, and adds them
 * to the base frame's state map; restoring reads them back before the base class restores its
 * part.
 */
#include "qzDistortionCorrection/distortionOutsideWidget.h"

#include "caf/cafModulesManager.h"
#include "interfaces/stateBlob.h"
#include "utilsDll/logging.h"

#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>

namespace {

// Stored in the same map as the base frame's own entries, so they must not match its keys.
const char kManualCheckedKey[] = "DistortionOutsideWidgetSerializeParamManualDistortionChecked";
const char kEnabledByCheckBoxKey[] = "DistortionOutsideWidgetSerializeParamToolEnabledByPressOnCheckBox";

bool isModuleLoaded()
{
    return CAFModulesManager::instance()->currentCalibrationModule() != nullptr;
}

} // namespace

DistortionOutsideWidget::DistortionOutsideWidget(QWidget* parent) : COutsidePanelWidget(parent)
{
    // Dereferenced without a check: the base frame must provide a push button with this object
    // name.
    auto* deleteButton = findChild<QPushButton*>("additionalHeaderControl");
    deleteButton->show();
    deleteButton->setToolTip(tr("Delete current Orvo Optical Module") + " ");
}

bool DistortionOutsideWidget::isModuleEnablingAllowed()
{
    // Example: no module loaded and both flags false gives false; either flag alone allows
    // enabling.
    return isModuleLoaded() || m_manualDistortionChecked || m_toolEnabledByPressOnCheckBox;
}

bool DistortionOutsideWidget::isAdditionalOptionsButtonForcedHidden()
{
    return !isModuleLoaded() && !m_manualDistortionChecked;
}

QByteArray DistortionOutsideWidget::serializeUI()
{
    const QByteArray common = COutsidePanelWidget::serializeUI();
    auto* manual = findChild<QToolButton*>("manualDistortion");
    auto* enabled = findChild<QCheckBox*>("checkBoxEnabled");
    auto* automatic = findChild<QToolButton*>("autoDistortion");
    ASSERT_X(manual && enabled && automatic, "the distortion panel lacks its tools");
    if (!manual || !enabled || !automatic)
        return common;
    StateMap state = readStateBlob(common);
    state.insert(kManualCheckedKey, manual->isChecked());
    // True only when the checkbox is on and the automatic tool is off, so a state with the
    // automatic tool checked never records a checkbox-enabled correction.
    state.insert(kEnabledByCheckBoxKey, enabled->isChecked() && !automatic->isChecked());
    return writeStateBlob(state);
}

void DistortionOutsideWidget::deserializeUI(const QByteArray& bytes)
{
    const StateMap state = readStateBlob(bytes);
    // A missing key keeps the flag's current value.
    if (state.contains(kManualCheckedKey))
        m_manualDistortionChecked = state.value(kManualCheckedKey).toBool();
    if (state.contains(kEnabledByCheckBoxKey))
        m_toolEnabledByPressOnCheckBox = state.value(kEnabledByCheckBoxKey).toBool();
    COutsidePanelWidget::deserializeUI(bytes);
}
