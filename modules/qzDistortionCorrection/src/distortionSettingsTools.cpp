// What the user does with the panel's tools, shapes, message and header button.

#include "qzDistortionCorrection/distortionSettings.h"

#include "distortionSettingsForm.h"
#include "qzDistortionCorrection/distortionCorrection.h"

#include "caf/cafModulesManager.h"
#include "interfaces/correctionModuleHost.h"
#include "interfaces/userActivities.h"
#include "interfaces/IProcessEngine.h"
#include "qzBaseCorrection/correctionInfoWidget.h"
#include "uiControls/slider.h"
#include "undo/cafDeleteUndoCommand.h"
#include "utilsDll/logging.h"

#include <QFrame>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>

#include <vector>

namespace {

// The five buttons' own signals stay quiet while the panel sets them.
class ButtonSignalsBlocker
{
public:
    explicit ButtonSignalsBlocker(const QList<QToolButton*>& buttons)
    {
        for (QToolButton* button : buttons)
            m_blockers.emplace_back(button);
    }

private:
    std::vector<QSignalBlocker> m_blockers;
};

} // namespace

bool CDistortionSettings::uncheckWithoutPicture(QToolButton* button)
{
    IProcessEngine* engine = host() ? host()->processEngine() : nullptr;
    if (!engine || engine->isPictureLoaded())
        return false;
    button->setChecked(false);
    return true;
}

void CDistortionSettings::activateAutoTool(bool on)
{
    const ButtonSignalsBlocker blocker(toolButtons());
    // Reached through the manager's signal too, where the button may still be unchecked.
    if (!m_form->autoDistortion->isChecked())
        m_form->autoDistortion->setChecked(on);
    if (uncheckWithoutPicture(m_form->autoDistortion))
        return;
    if (on && !CAFModulesManager::instance()->currentCalibrationModule()) {
        askForModule();
        return;
    }
    switchAutoTool(on);
}

// Without a loaded module the user names the original file when needed and
// chooses a module. A chosen module is loaded before the dialog call
// returns, and the manager's announcement has run activateAutoTool again,
// now with the module: that inner run switched the correction on.
bool CDistortionSettings::askForModule()
{
    m_form->autoDistortion->setChecked(true);
    const bool manualWasChecked = m_form->manualDistortion->isChecked();
    m_form->manualDistortion->setChecked(false);
    m_form->manualDistortionWidget->hide();
    int result = 0;
    CAFModulesManager* manager = CAFModulesManager::instance();
    if (manager->selectOriginalImageFile()) {
        const bool invoked = QMetaObject::invokeMethod(manager, "showCalibrationModulesDialog", Qt::DirectConnection,
                                                       Q_RETURN_ARG(int, result));
        ASSERT_X(invoked, "the module choice cannot be asked for");
    }
    if (result != 0)
        return true;
    m_form->autoDistortion->setChecked(false);
    m_form->manualDistortion->setChecked(manualWasChecked);
    m_form->manualDistortionWidget->setVisible(manualWasChecked);
    showHideWarningMessageForCaf();
    return false;
}

void CDistortionSettings::switchAutoTool(bool on)
{
    m_form->distortionInfoWidget->hide();
    setInfoDismissed(true);
    switchTool(on, {m_form->manualDistortion, "AutoDistortion", m_form->autoDistorsionIntensity,
                    tr("Activate auto distortion correction"), tr("Apply auto distortion correction")});
}

// On, the other tool goes off and this tool's slider sends its intensity
// again, so the engine corrects with the intensity of the tool in use; off,
// the tool is applied, which leaves no distortion correction. Either is one
// undo step.
void CDistortionSettings::switchTool(bool on, const ToolSwitch& tool)
{
    if (on) {
        tool.otherTool->setChecked(false);
        host()->makeAction(m_moduleId, UserActivity::SpecificCorrectionActivated, tool.name);
        tool.intensity->actualizeValue();
    } else {
        host()->makeAction(m_moduleId, UserActivity::CorrectionApplyed, QString());
    }
    emit onCreateUndoCommand(on ? tool.onText : tool.offText);
    updateControlsVisibility();
}

void CDistortionSettings::activateManualTool(bool on)
{
    const ButtonSignalsBlocker blocker(toolButtons());
    if (!m_form->manualDistortion->isChecked())
        m_form->manualDistortion->setChecked(on);
    if (uncheckWithoutPicture(m_form->manualDistortion))
        return;
    switchTool(on, {m_form->autoDistortion, "ManualDistortion", m_form->manualDistorsionIntensity,
                    tr("Activate manual distortion correction"), tr("Apply manual distortion correction")});
}

void CDistortionSettings::onBarrel()
{
    onShape("Barrel", tr("Activate barrel distortion"), m_form->toolButtonBarrel);
}

void CDistortionSettings::onPincushion()
{
    onShape("Pincushion", tr("Activate pincushion distortion"), m_form->toolButtonPincushion);
}

void CDistortionSettings::onFishEye()
{
    onShape("FishEye", tr("Activate fishEye distortion"), m_form->toolButtonFishEye);
}

// The buttons' checked states come back from the module after the dispatch.
void CDistortionSettings::onShape(const QString& control, const QString& undoText, QToolButton* button)
{
    host()->makeAction(m_moduleId, UserActivity::AdditionalControlTouched, control);
    emit onCreateUndoCommand(undoText);
    button->setFocus();
}

void CDistortionSettings::onInfoLinkWasClicked()
{
    CAFModulesManager* manager = CAFModulesManager::instance();
    if (manager->isCurrentImageOriginal()
        && (manager->candidateModuleIds().isEmpty() || !manager->hasMatchingModules()))
        CBaseCorrectionSettings::onInfoLinkWasClicked();
    // After the message that no module is available the button is disabled, and the click does nothing.
    m_form->autoDistortion->click();
}

// Deleting the loaded module's file is one undo step, which puts the file
// back; its copy is taken before anything is deleted. A module the user
// cannot delete (none loaded, or one of the program's collection) is left
// loaded and records no step.
void CDistortionSettings::onAdditionalHeaderButtonClicked()
{
    if (uncheckWithoutPicture(m_form->autoDistortion))
        return;
    ASSERT_X(m_form->autoDistortion->isChecked(), "a module deleted while the automatic tool is off");
    CAFModulesManager* manager = CAFModulesManager::instance();
    const QString moduleId = manager->currentLoadedCafId();
    if (!manager->isCafModuleRemovable(moduleId)) {
        enableDisableAdditionalHeaderControl();
        return;
    }
    manager->resetOriginalImageExif();
    manager->unloadCalibrationModule();
    setInfoDismissed(false);
    auto* command = new CCafDeleteUndoCommand(tr("Caf module was deleted"), moduleId);
    manager->removeCafModule(moduleId);
    host()->makeAction(m_moduleId, UserActivity::CorrectionApplyed, QString());
    emit onPushUndoCommand(command);
}

void CDistortionSettings::onResetForNewImage()
{
    m_form->autoDistortion->setEnabled(true);
    enableDisableAdditionalHeaderControl();
    CBaseCorrectionSettings::onResetForNewImage();
}

void CDistortionSettings::moduleReseted()
{
    CAFModulesManager* manager = CAFModulesManager::instance();
    manager->resetOriginalImageExif();
    manager->unloadCalibrationModule();
    setInfoDismissed(false);
    showHideWarningMessageForCaf();
    CBaseCorrectionSettings::moduleReseted();
}

void CDistortionSettings::resetWidgetControls()
{
    CBaseCorrectionSettings::resetWidgetControls();
    {
        const ButtonSignalsBlocker blocker(toolButtons());
        for (QToolButton* button : toolButtons())
            button->setChecked(false);
    }
    for (QWidget* widget : {m_form->autoDistortionWidget, static_cast<QWidget*>(m_form->lbPathToExifImage),
                            static_cast<QWidget*>(m_form->lbPathToExifInfo), m_form->manualDistortionWidget,
                            m_form->widget, static_cast<QWidget*>(m_form->line)})
        widget->hide();
    emit showHideAvailable(false);
}
