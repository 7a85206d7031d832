/*
 * Base settings panel of a correction module. It sends slider values to the host's process engine,
 * reports touched controls as user activity and pushes an undo command for each manual slider
 * change. It shows an optional info widget when a tool is turned on while the engine's field of
 * view is poorly estimated. m_resetting and m_actualizing are raised only while a reset or refresh
 * runs, so the slider callbacks these trigger are not reported as user actions. m_infoDismissed
 * remembers a click on the info link until the next image.
 */
#include "qzBaseCorrection/baseCorrectionSettings.h"

#include "correctionModuleHost/correctionModuleHost.h"
#include "interfaces/userActivities.h"
#include "interfaces/IProcessEngine.h"
#include "qzBaseCorrection/correctionInfoWidget.h"
#include "uiControls/slider.h"
#include "undo/customUndoCommands.h"
#include "undoRequests.h"
#include "utilsDll/logging.h"

#include <QScopedValueRollback>

CBaseCorrectionSettings::CBaseCorrectionSettings(ICorrectionModuleHost* host, const QString& moduleId,
                                                 QWidget* parent)
    : QWidget(parent), m_host(host), m_moduleId(moduleId)
{
    // For example, module id "crop" gives the object name "cropSettings".
    setObjectName(moduleId + QStringLiteral("Settings"));
    auto* hostObject = qobject_cast<CCorrectionModuleHost*>(host ? host->getQObject() : nullptr);
    ASSERT_X(hostObject, "panels follow the module host");
    // Without a host object the panel is still built, but it never hears of module state changes.
    if (hostObject)
        connect(hostObject, &CCorrectionModuleHost::correctionOrModuleStateIsChanged, this,
                &CBaseCorrectionSettings::modulesStateWasChanged);
    connectUndoRequests(this);
}

bool CBaseCorrectionSettings::isInfoWidgetShown()
{
    return m_infoWidget && m_infoWidget->isVisible();
}

QString CBaseCorrectionSettings::infoWidgetMessage()
{
    return m_infoWidget ? m_infoWidget->text() : QString();
}

void CBaseCorrectionSettings::resetWidgetControls()
{
    if (m_infoWidget)
        m_infoWidget->hide();
}

CorrectionInfoWidget* CBaseCorrectionSettings::infoWidget()
{
    return m_infoWidget;
}

// Does nothing here, so a panel that never calls setInfoWidget never has an info widget to show.
void CBaseCorrectionSettings::createInfoWidget()
{
}

void CBaseCorrectionSettings::setInfoWidget(CorrectionInfoWidget* widget)
{
    m_infoWidget = widget;
    connect(widget, &CorrectionInfoWidget::linkActivated, this, &CBaseCorrectionSettings::onInfoLinkWasClicked);
}

void CBaseCorrectionSettings::actualizeSlidersVAlue()
{
    // The rollback restores the previous value on every exit, so a nested refresh keeps the outer
    // flag raised.
    const QScopedValueRollback<bool> actualizing(m_actualizing, true);
    for (CSlider* slider : findChildren<CSlider*>())
        slider->actualizeValue();
}

void CBaseCorrectionSettings::moduleReseted()
{
    const QScopedValueRollback<bool> resetting(m_resetting, true);
    resetWidgetControls();
    for (CSlider* slider : findChildren<CSlider*>())
        slider->resetToDefault();
}

void CBaseCorrectionSettings::sliderValueChanged(QString key, int value)
{
    // Only user changes count as a touched control; a reset or refresh skips the report, but the
    // engine below still receives the value.
    if (!m_resetting && !m_actualizing)
        m_host->makeAction(m_moduleId, UserActivity::AdditionalControlTouched, key);
    // An empty key is still reported as a touch but sends no parameter to the engine.
    if (key.isEmpty())
        return;
    Orvo::Dictionary parameters;
    parameters.SetValueForKey(key.toStdString(), value);
    m_host->processEngine()->addCEDictionaryParameters(parameters);
}

void CBaseCorrectionSettings::onSliderValueChangedManually(QString parameter, QString)
{
    emit onPushUndoCommand(new CSliderCustomUndoCommnd(QStringLiteral("Slider value changed"), parameter));
}

void CBaseCorrectionSettings::onInfoLinkWasClicked()
{
    // The dismissal lasts until onResetForNewImage clears it for the next image.
    m_infoDismissed = true;
    if (m_infoWidget)
        m_infoWidget->hide();
}

void CBaseCorrectionSettings::onToolWasActivated(bool on)
{
    IProcessEngine* engine = m_host ? m_host->processEngine() : nullptr;
    // The widget shows only when the tool is turning on, an engine exists, its field of view is
    // not well estimated and the user has not dismissed it; turning the tool off hides it.
    const bool show = on && engine && !engine->isFieldOfViewWellEstimated() && !m_infoDismissed;
    if (show)
        createInfoWidget();
    if (m_infoWidget)
        m_infoWidget->setVisible(show);
}

void CBaseCorrectionSettings::onAdditionalHeaderButtonClicked()
{
}

void CBaseCorrectionSettings::onResetForNewImage()
{
    m_infoDismissed = false;
}
