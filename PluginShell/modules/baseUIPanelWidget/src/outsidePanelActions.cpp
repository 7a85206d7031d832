// What the user does in the header, and the panel's saved UI state.

#include "baseUIPanelWidget/outsidePanelWidget.h"

#include "outsidePanelForm.h"

#include "interfaces/correctionModuleHost.h"
#include "interfaces/stateBlob.h"
#include "interfaces/userActivities.h"
#include "interfaces/IProcessEngine.h"
#include "utilsDll/logging.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// Keys of the saved UI state, written by serializeUI and read by deserializeUI. A blob that lacks
// a key reads that flag as false.
const char kEnabledKey[] = "ui.checkBoxEnabled";
const char kOptionsHiddenKey[] = "m_isAdditionalOptionsHiden";
const char kOptionsButtonHiddenKey[] = "m_isAdditionalOptionsButtonHiden";
const char kHeaderControlEnabledKey[] = "m_isAdditionalHeaderControlEnabled";

// A missing key is reported and reads as false.
bool flagOf(const StateMap& state, const char* key)
{
    ASSERT_X(state.contains(key), "a saved outside panel state lacks a key");
    return state.value(key, false).toBool();
}

} // namespace

void COutsidePanelWidget::onCorrectionOrModuleStateChanged()
{
    TRACE_SCOPE;
    {
        // Blocking the box's signals keeps this sync from reaching anything connected to toggled.
        // clicked, which is wired to onModuleEnabled, never fires for setChecked.
        const QSignalBlocker blocker(m_form->checkBoxEnabled);
        m_form->checkBoxEnabled->setChecked(m_host->moduleActivity(moduleId()));
    }
    emit toolWasActivated(m_form->checkBoxEnabled->isChecked());
}

// Reports the click to the host as an activation or a deactivation. It then asks the undo
// controller, connected in the constructor, for a step named after the new state. The settings
// panel is told only once a picture is loaded.
void COutsidePanelWidget::onModuleEnabled(bool on)
{
    m_host->makeAction(moduleId(), on ? UserActivity::ModuleActivate : UserActivity::ModuleDeactivate, QString());
    emit onCreateUndoCommand(on ? tr("Module enabled") : tr("Module disabled"));
    IProcessEngine* engine = m_host->processEngine();
    if (engine && engine->isPictureLoaded())
        emit toolWasActivated(on);
}

bool COutsidePanelWidget::isModuleEnabled()
{
    // True only when a module is bound, the module reports itself active and the box is ticked.
    return m_module && m_module->moduleActivity() && m_form->checkBoxEnabled->isChecked();
}

// Resetting an untouched picture records no step, unless the module's tool
// is the current correction.
void COutsidePanelWidget::onReset()
{
    TRACE_SCOPE;
    IProcessEngine* engine = m_host->processEngine();
    // Read before the reset, so the step depends on whether the picture had changes before it was
    // reset.
    bool changed = engine && engine->isPictureChanged();
    m_host->makeAction(moduleId(), UserActivity::ModuleReset, QString());
    // Example: an unchanged picture whose current correction is this module still records one
    // step.
    if (!changed)
        changed = m_host->currentCorrectionId() == moduleId();
    if (changed)
        emit onCreateUndoCommand(tr("Reset module"));
}

// Writes the four flags by key into a blob. The expanded state is not part of it, because it lives
// in the settings store.
QByteArray COutsidePanelWidget::serializeUI()
{
    StateMap state;
    state.insert(kEnabledKey, m_form->checkBoxEnabled->isChecked());
    state.insert(kOptionsHiddenKey, m_additionalOptionsHidden);
    state.insert(kOptionsButtonHiddenKey, m_additionalOptionsButtonHidden);
    state.insert(kHeaderControlEnabledKey, m_form->additionalHeaderControl->isEnabled());
    return writeStateBlob(state);
}

// Restoring reports no user activity and leaves the expanded state and the
// settings store alone.
void COutsidePanelWidget::deserializeUI(const QByteArray& bytes)
{
    const StateMap state = readStateBlob(bytes);
    {
        const QSignalBlocker blocker(m_form->checkBoxEnabled);
        // A saved tick is dropped when a subclass disallows enabling.
        m_form->checkBoxEnabled->setChecked(flagOf(state, kEnabledKey) && isModuleEnablingAllowed());
    }
    setAdditionalOptionsButtonHidden(flagOf(state, kOptionsButtonHiddenKey) || isAdditionalOptionsButtonForcedHidden());
    // Stored inverted because onHideShowAdditionalOptions flips it back. A saved true becomes
    // false here and true again after the toggle, which also restyles the button and emits
    // showAdditionalOptions.
    m_additionalOptionsHidden = !flagOf(state, kOptionsHiddenKey);
    onHideShowAdditionalOptions();
    m_form->additionalHeaderControl->setEnabled(flagOf(state, kHeaderControlEnabledKey));
    // Sent even though the box's signals were blocked, so the settings panel still learns the
    // restored state.
    emit toolWasActivated(m_form->checkBoxEnabled->isChecked());
}
