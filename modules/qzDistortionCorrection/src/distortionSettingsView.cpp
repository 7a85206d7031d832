// How the panel shows the module's state, the loaded module and what the
// automatic correction still needs.

#include "qzDistortionCorrection/distortionSettings.h"

#include "distortionSettingsForm.h"
#include "qzDistortionCorrection/distortionCorrection.h"

#include "caf/cafModulesManager.h"
#include "interfaces/correctionModuleHost.h"
#include "interfaces/IProcessEngine.h"
#include "qzBaseCorrection/correctionInfoWidget.h"
#include "qzCafDialog/cafDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QSignalBlocker>
#include <QToolButton>

#include <vector>

namespace {

// Prefix for setMessage's icons: "palette-message-ic-open" becomes
// ":/icons/correctionInfo/palette-message-ic-open.png", plus a "-hover.png" variant.
const char kIconFolder[] = ":/icons/correctionInfo/";

// The text elided on the right to the label's width; the whole text as tool
// tip when it does not fit.
void setElidedText(QLabel* label, const QString& text)
{
    // Uses the label's current width, so a label not yet laid out may elide more than it will need
    // once it is shown.
    const QFontMetrics metrics = label->fontMetrics();
    label->setText(metrics.elidedText(text, Qt::ElideRight, label->width()));
    label->setToolTip(metrics.horizontalAdvance(text) > label->width() ? text + " " : QString());
}

} // namespace

// Rebuilds the buttons from the module's state. All are unchecked first with their signals
// blocked, so no tool slot fires. The blockers end with the inner scope, before the visibility and
// warning updates run.
void CDistortionSettings::modulesStateWasChanged()
{
    {
        std::vector<QSignalBlocker> blockers;
        for (QToolButton* button : toolButtons()) {
            blockers.emplace_back(button);
            button->setChecked(false);
        }
        emit showHideAvailable(false);
        // An inactive module leaves every tool and shape button unchecked.
        if (m_module->moduleActivity()) {
            if (m_module->distortionMode() == CDistortionCorrection::AutomaticMode)
                m_form->autoDistortion->setChecked(true);
            else if (m_module->distortionMode() == CDistortionCorrection::ManualMode)
                m_form->manualDistortion->setChecked(true);
            const QList<QToolButton*> shapes{m_form->toolButtonBarrel, m_form->toolButtonPincushion,
                                             m_form->toolButtonFishEye};
            // Range-checked against the three shapes: type 2 checks FishEye, while -1 or 3 checks
            // none.
            if (m_module->distortionType() >= 0 && m_module->distortionType() < shapes.size())
                shapes.at(m_module->distortionType())->setChecked(true);
        }
    }
    updateControlsVisibility();
    showHideWarningMessageForCaf();
    enableDisableAdditionalHeaderControl();
}

// Works only from the two buttons' checked states. The file rows are hidden first and shown again
// only in automatic mode with a known path.
void CDistortionSettings::updateControlsVisibility()
{
    const bool automatic = m_form->autoDistortion->isChecked();
    const bool manual = m_form->manualDistortion->isChecked();
    m_form->autoDistortionWidget->setVisible(automatic);
    m_form->lbPathToExifImage->hide();
    m_form->lbPathToExifInfo->hide();
    if (automatic) {
        updateBodyAndLensLabels();
        IProcessEngine* engine = host() ? host()->processEngine() : nullptr;
        // With no host or engine the path is empty, so the file rows stay hidden.
        const QString path = engine ? QDir::toNativeSeparators(engine->getOpenedFilePath()) : QString();
        if (!path.isEmpty()) {
            m_form->lbPathToExifImage->show();
            m_form->lbPathToExifInfo->show();
            const QFontMetrics metrics = m_form->lbPathToExifInfo->fontMetrics();
            // The label shows only the file name, elided to the label's width; the tool tip
            // carries the full native path.
            m_form->lbPathToExifInfo->setText(
                metrics.elidedText(QFileInfo(path).fileName(), Qt::ElideRight, m_form->lbPathToExifInfo->width()));
            m_form->lbPathToExifInfo->setToolTip(path + " ");
            m_form->lbPathToExifImage->setToolTip(tr("Original image file") + " ");
        }
    }
    // Manual mode hides the info message; automatic mode leaves its visibility to
    // showHideWarningMessageForCaf.
    if (manual)
        m_form->distortionInfoWidget->hide();
    m_form->manualDistortionWidget->setVisible(manual);
    emit showHideAvailable(automatic || manual);
    // The options area and line need a checked tool and m_additionalOptionsShown; either one alone
    // keeps them hidden.
    const bool optionsVisible = (automatic || manual) && m_additionalOptionsShown;
    m_form->widget->setVisible(optionsVisible);
    m_form->line->setVisible(optionsVisible);
}

void CDistortionSettings::updateBodyAndLensLabels()
{
    CAFModulesManager* manager = CAFModulesManager::instance();
    const QPair<QString, QString> names = manager->bodyAndLensNamesForModule(manager->currentCalibrationModule());
    setElidedText(m_form->lbBodyInfo, names.first);
    setElidedText(m_form->lbLensInfo, names.second);
}

// Checks run in order: no picture, then manual checked, then a dismissed message. Only when all
// pass is the message rebuilt.
void CDistortionSettings::showHideWarningMessageForCaf()
{
    // Not blocked: the manual tool's slot finds no picture either and only unchecks its button.
    if (uncheckWithoutPicture(m_form->manualDistortion))
        return;
    if (m_form->manualDistortion->isChecked()) {
        m_form->distortionInfoWidget->hide();
        return;
    }
    if (isInfoDismissed())
        return;
    // The info widget is shown exactly when updateInfoWidgetMessage chose a message.
    m_form->distortionInfoWidget->setVisible(updateInfoWidgetMessage());
}

// Returns false only for an original image whose candidates are installed. Each other case sets a
// message and returns true.
bool CDistortionSettings::updateInfoWidgetMessage()
{
    CAFModulesManager* manager = CAFModulesManager::instance();
    if (!manager->isCurrentImageOriginal()) {
        setMessage(tr("The automated distortion correction needs information from the original image file before it "
                      "can be applied."),
                   tr("Open original image"), "palette-message-ic-open");
        return true;
    }
    const QStringList candidates = manager->candidateModuleIds();
    if (candidates.isEmpty() || !manager->hasMatchingModules()) {
        setMessage(tr("No Orvo Optical module is available to correct this image."), tr("OK"),
                   "palette-message-ic-choose");
        // Also disables the automatic button and tells the manager; onResetForNewImage enables the
        // button again.
        m_form->autoDistortion->setEnabled(false);
        manager->setNoModuleAvailable();
        return true;
    }
    const int mode = CCafDialog::modeFor(candidates);
    if (mode == CCafDialog::InstalledMode)
        return false;
    // One candidate needing an update gets the update text, and any other single candidate gets
    // the download text. Two or more candidates in a non-installed mode get the choose text.
    if (candidates.size() == 1 && mode == CCafDialog::UpdateMode)
        setMessage(tr("The Orvo Optical module for this image must be updated."), tr("Update module"),
                   "palette-message-ic-update");
    else if (candidates.size() == 1)
        setMessage(tr("A Orvo Optical Module must be downloaded for this image."), tr("Download module"),
                   "palette-message-ic-download");
    else
        setMessage(tr("Several possible Orvo Optical Modules are available to correct Distortion on this image."),
                   tr("Choose module"), "palette-message-ic-choose");
    return true;
}

void CDistortionSettings::setMessage(const QString& text, const QString& link, const QString& icon)
{
    m_form->distortionInfoWidget->setText(text);
    m_form->distortionInfoWidget->setLink(QPixmap(kIconFolder + icon + ".png"),
                                          QPixmap(kIconFolder + icon + "-hover.png"), link);
}

// Enabled only while the automatic tool is checked and the loaded module is removable.
void CDistortionSettings::enableDisableAdditionalHeaderControl()
{
    CAFModulesManager* manager = CAFModulesManager::instance();
    emit enableAdditionalHeaderControl(m_form->autoDistortion->isChecked()
                                       && manager->isCafModuleRemovable(manager->currentLoadedCafId()));
}
