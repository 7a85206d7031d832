// The outside panel's frame, its module binding and its look.

#include "baseUIPanelWidget/outsidePanelWidget.h"

#include "outsidePanelForm.h"

#include "baseUIPanelWidget/signatureConnection.h"

#include "interfaces/correctionModuleHost.h"
#include "qzBaseCorrection/baseCorrectionSettings.h"
#include "undo/undoController.h"
#include "utilsDll/logging.h"
#include "utilsDll/settings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

// A literal: a translation must never change the key of saved panel states.
const char COutsidePanelWidget::kGuidPrefix[] = "{A80F74CF-D5D5-432F-A719-CFF256C9DF8A}";

namespace {

// Settings-store keys. The module id is appended to each, giving one entry per correction.
const char kExpandedKey[] = "app_correctionExpanded";
const char kAdditionalOptionsKey[] = "app_correctionAdditionalOptions";
// A property that a settings panel may define; when present, it decides whether the
// additional-options button shows.
const char kShowHideControllerProperty[] = "ShowHideController";

// %1 is replaced by a look name, so each button state picks a differently named resource picture,
// for example show-options-hover.png.
const char kAdditionalOptionsStyle[] =
    "QToolButton{background: url(:/icons/additionalOptions/%1.png);}"
    "QToolButton:hover{background: url(:/icons/additionalOptions/%1-hover.png);}"
    "QToolButton:disabled{background: url(:/icons/additionalOptions/%1-disabled.png);}"
    "QToolButton:focus{background: url(:/icons/additionalOptions/%1-focus.png);}"
    "QToolButton:pressed{background: url(:/icons/additionalOptions/%1-active.png);}";

} // namespace

// The form is allocated here and deleted in the destructor, while setupUi parents every widget to
// this panel.
COutsidePanelWidget::COutsidePanelWidget(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_form(new OutsidePanelForm)
{
    TRACE_SCOPE;
    m_form->setupUi(this);
    setProperty("GUID", QString(kGuidPrefix));
    m_form->additionalHeaderControl->hide();
    m_form->checkBoxEnabled->setChecked(false);
    // Starts expanded, with the central area and the options strip visible to match the box.
    // restoreLookFromSettings applies the stored state later.
    m_form->checkBoxExpanded->setChecked(true);
    m_form->central->show();
    m_form->expandingWidget->show();

    // Connected to pressed rather than clicked, so the reset runs as soon as the button goes down.
    connect(m_form->pushButtonReset, &QPushButton::pressed, this, &COutsidePanelWidget::onReset);
    connect(m_form->checkBoxExpanded, &QCheckBox::toggled, this, &COutsidePanelWidget::onSetExpanded);
    connect(m_form->toolButtonAdditionalOptions, &QToolButton::clicked, this,
            &COutsidePanelWidget::onHideShowAdditionalOptions);
    // clicked fires only for user clicks and not for setChecked, so syncing the box never reports
    // a user activity.
    connect(m_form->checkBoxEnabled, &QCheckBox::clicked, this, &COutsidePanelWidget::onModuleEnabled);
    connect(m_form->additionalHeaderControl, &QPushButton::clicked, this,
            &COutsidePanelWidget::additionalHeaderButtonClicked);
    // Every onCreateUndoCommand becomes a step of the shared undo controller.
    connect(this, &COutsidePanelWidget::onCreateUndoCommand, CUndoController::instance(),
            QOverload<const QString&>::of(&CUndoController::createUndoCommand));
}

// Saves the expanded and additional-options states under keys built from the module id, before the
// module is released. With no module bound, the id is empty and the keys are the bare prefixes.
COutsidePanelWidget::~COutsidePanelWidget()
{
    TRACE_SCOPE;
    ORVO_lmrv2::CSettings settings;
    settings.setValue(kExpandedKey + moduleId(), m_form->checkBoxExpanded->isChecked());
    settings.setValue(kAdditionalOptionsKey + moduleId(), m_additionalOptionsHidden);
    m_module.reset();
    delete m_form;
}

// Default policies that leave restored states unchanged; subclasses override them.
bool COutsidePanelWidget::isModuleEnablingAllowed()
{
    return true;
}

bool COutsidePanelWidget::isAdditionalOptionsButtonForcedHidden()
{
    return false;
}

// moduleId and every host call in this class rely on this binding having been made.
void COutsidePanelWidget::setCorrectionModule(boost::shared_ptr<ICorrectionModuleInterface> module,
                                              ICorrectionModuleHost* host)
{
    TRACE_SCOPE;
    ASSERT_X(module, "an outside panel without module");
    ASSERT_X(host, "an outside panel without host");
    m_host = host;
    m_module = std::move(module);
    // A null module leaves the host set but builds no settings panel and restores nothing.
    if (!m_module)
        return;
    setObjectName(m_module->id() + "Pane");
    // Created with this panel as its parent. The QPointer turns null if that settings panel is
    // deleted.
    m_settingsPanel = m_module->createSettingsWidget(this);
    if (m_settingsPanel)
        m_form->verticalLayout->addWidget(m_settingsPanel);
    // Wired before the look is restored, so the toggle in restoreLookFromSettings already reaches
    // the settings panel through showAdditionalOptions.
    connectSettingsPanel();
    applyShowHideController();
    m_form->labelWidgetName->setText(m_module->moduleDisplayName());
    restoreLookFromSettings();
}

void COutsidePanelWidget::connectSettingsPanel()
{
    // Only a CBaseCorrectionSettings panel gets the typed connections. Any other panel, or none,
    // gets only the reset-for-new-image link below.
    if (auto* panel = qobject_cast<CBaseCorrectionSettings*>(m_settingsPanel)) {
        connect(this, &COutsidePanelWidget::showAdditionalOptions, panel,
                &CBaseCorrectionSettings::onShowAdditionalOptions);
        connect(this, &COutsidePanelWidget::toolWasActivated, panel, &CBaseCorrectionSettings::onToolWasActivated);
        connect(this, &COutsidePanelWidget::additionalHeaderButtonClicked, panel,
                &CBaseCorrectionSettings::onAdditionalHeaderButtonClicked);
        connect(panel, &CBaseCorrectionSettings::enableAdditionalHeaderControl, this,
                &COutsidePanelWidget::onEnableAdditionalHeaderControl);
    }
    // The module's signal is declared by the module base, which builds this panel.
    connectBySignature(m_module->getQObject(), "resetForNewImageSignal()", m_settingsPanel, "onResetForNewImage()");
}

void COutsidePanelWidget::applyShowHideController()
{
    // With no property, or no settings panel, the button is left as it is and no connection is
    // made.
    const QVariant controller = m_settingsPanel ? m_settingsPanel->property(kShowHideControllerProperty) : QVariant();
    if (!controller.isValid())
        return;
    // A property of true shows the button and false hides it. After that, the panel's
    // showHideAvailable signal keeps the button in step.
    setAdditionalOptionsButtonHidden(!controller.toBool());
    connectBySignature(m_settingsPanel, "showHideAvailable(bool)", this, "showHideExpandButton(bool)");
}

void COutsidePanelWidget::restoreLookFromSettings()
{
    ORVO_lmrv2::CSettings settings;
    // setChecked emits toggled only when the value changes, so a stored false reaches
    // onSetExpanded and collapses the panel, while the default true leaves it expanded.
    m_form->checkBoxExpanded->setChecked(settings.value(kExpandedKey + moduleId(), true).toBool());
    // Flipped back to the stored value, which also tells the settings panel.
    m_additionalOptionsHidden = !settings.value(kAdditionalOptionsKey + moduleId(), false).toBool();
    // Example: a stored true gives false above and true after this toggle, so the options stay
    // hidden. With nothing stored, the options end up shown.
    onHideShowAdditionalOptions();
}

void COutsidePanelWidget::showHideExpandButton(bool show)
{
    setAdditionalOptionsButtonHidden(!show);
}

// The flag is kept alongside the visibility so that serializeUI can save it.
void COutsidePanelWidget::setAdditionalOptionsButtonHidden(bool hidden)
{
    m_form->toolButtonAdditionalOptions->setVisible(!hidden);
    m_additionalOptionsButtonHidden = hidden;
}

void COutsidePanelWidget::onEnableAdditionalHeaderControl(bool enabled)
{
    m_form->additionalHeaderControl->setEnabled(enabled);
}

void COutsidePanelWidget::onSetExpanded(bool expanded)
{
    TRACE_SCOPE;
    // The box is written only when it differs, with its signals blocked so toggled does not call
    // back into this slot. The areas are shown or hidden in either case.
    if (m_form->checkBoxExpanded->isChecked() != expanded) {
        const QSignalBlocker blocker(m_form->checkBoxExpanded);
        m_form->checkBoxExpanded->setChecked(expanded);
    }
    m_form->central->setVisible(expanded);
    m_form->expandingWidget->setVisible(expanded);
}

bool COutsidePanelWidget::isExpanded()
{
    return m_form->checkBoxExpanded->isChecked();
}

// Each call flips the state. Callers that want to set a value store its inverse first, as
// deserializeUI and restoreLookFromSettings do.
void COutsidePanelWidget::onHideShowAdditionalOptions()
{
    TRACE_SCOPE;
    m_additionalOptionsHidden = !m_additionalOptionsHidden;
    emit showAdditionalOptions(!m_additionalOptionsHidden);
    styleAdditionalOptionsButton();
    // The button keeps its hover look until the mouse moves otherwise.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(m_form->toolButtonAdditionalOptions, &leave);
}

void COutsidePanelWidget::styleAdditionalOptionsButton()
{
    // Hidden options use the show-options pictures, and shown options use the hide-options
    // pictures.
    const QString look = m_additionalOptionsHidden ? "show-options" : "hide-options";
    m_form->toolButtonAdditionalOptions->setStyleSheet(QString(kAdditionalOptionsStyle).arg(look));
}

bool COutsidePanelWidget::isAdditionalHeaderControlEnabled()
{
    return m_form->additionalHeaderControl->isEnabled();
}

bool COutsidePanelWidget::isAdditionalHeaderControlVisible()
{
    return m_form->additionalHeaderControl->isVisible();
}

void COutsidePanelWidget::clickAdditionalHeaderControl()
{
    m_form->additionalHeaderControl->click();
}

void COutsidePanelWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only height changes are signalled; a resize that changes just the width emits nothing.
    if (event->size().height() != event->oldSize().height())
        emit heightIsChanged();
}

// Empty until a module is bound, so settings keys and host calls made before then use an empty id.
QString COutsidePanelWidget::moduleId() const
{
    return m_module ? m_module->id() : QString();
}

QWidget* COutsidePanelWidget::settingsPanel() const
{
    return m_settingsPanel;
}

QObject* COutsidePanelWidget::getQObject()
{
    return this;
}
