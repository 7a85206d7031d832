// The panel's construction, its sliders and its saved UI state.

#include "qzDistortionCorrection/distortionSettings.h"

#include "distortionSettingsForm.h"
#include "qzDistortionCorrection/distortionCorrection.h"

#include "baseUIPanelWidget/signatureConnection.h"
#include "caf/cafModulesManager.h"
#include "interfaces/correctionModuleHost.h"
#include "interfaces/stateBlob.h"
#include "interfaces/userActivities.h"
#include "Orvo/ParameterKeys.h"
#include "qzBaseCorrection/correctionInfoWidget.h"
#include "uiControls/slider.h"

#include <QCoreApplication>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>

#include <vector>

namespace {

// Range 0 to 100 in steps of 1; sliderValueChanged divides by 100 for the engine. Both sliders
// share one parameter name, so they drive the same engine property.
void initializeIntensitySlider(CSlider* slider, int defaultValue)
{
    SSliderParams params;
    params.title = QCoreApplication::translate("CDistortionSettings", "Intensity");
    params.minimum = 0;
    params.maximum = 100;
    params.defaultValue = defaultValue;
    params.singleStep = 1;
    slider->initialize(params);
    slider->setParameterName(Orvo::Keys::kDistortionIntensity);
}

void appendBlankToToolTip(QWidget* widget)
{
    widget->setToolTip(widget->toolTip() + " ");
}

} // namespace

// The form is owned here and deleted in the destructor.
CDistortionSettings::CDistortionSettings(CDistortionCorrection* module, QWidget* parent)
    : CBaseCorrectionSettings(module->host(), module->id(), parent),
      m_module(module),
      m_moduleId(module->id()),
      m_form(new DistortionSettingsForm)
{
    // Must run first: every later step reaches the form's widgets.
    m_form->setupUi(this);
    setInfoWidget(m_form->distortionInfoWidget);
    initializeSliders();
    connectControls();
    resetWidgetControls();
    m_form->distortionInfoWidget->setTopMargin();
    // The casts give the braced list one element type.
    for (QWidget* widget : {static_cast<QWidget*>(m_form->autoDistortion), static_cast<QWidget*>(m_form->manualDistortion),
                            static_cast<QWidget*>(m_form->lbBodyImage), static_cast<QWidget*>(m_form->lbLensImage)})
        appendBlankToToolTip(widget);
}

CDistortionSettings::~CDistortionSettings()
{
    delete m_form;
}

void CDistortionSettings::initializeSliders()
{
    // Defaults: 50 for manual, 100 for automatic, so the automatic slider at its default sends
    // 1.0.
    initializeIntensitySlider(m_form->manualDistorsionIntensity, 50);
    initializeIntensitySlider(m_form->autoDistorsionIntensity, 100);
    for (CSlider* slider : {m_form->manualDistorsionIntensity, m_form->autoDistorsionIntensity}) {
        // parameterChanged carries the value to the engine; valueChangedManually records the
        // user's move as a host action.
        connect(slider, &CSlider::parameterChanged, this, &CDistortionSettings::sliderValueChanged);
        connect(slider, &CSlider::valueChangedManually, this, &CDistortionSettings::onSliderValueChangedManually);
    }
}

void CDistortionSettings::connectControls()
{
    // toggled fires on both checking and unchecking, including programmatic changes, which
    // deserializeUI suppresses with signal blockers.
    connect(m_form->autoDistortion, &QToolButton::toggled, this, &CDistortionSettings::activateAutoTool);
    connect(m_form->manualDistortion, &QToolButton::toggled, this, &CDistortionSettings::activateManualTool);
    // clicked, not toggled, so the shape buttons react only to user clicks.
    connect(m_form->toolButtonBarrel, &QToolButton::clicked, this, &CDistortionSettings::onBarrel);
    connect(m_form->toolButtonPincushion, &QToolButton::clicked, this, &CDistortionSettings::onPincushion);
    connect(m_form->toolButtonFishEye, &QToolButton::clicked, this, &CDistortionSettings::onFishEye);
    // Direct: the manager announces a loaded module while the choice dialog
    // call of activateAutoTool is still open, and that inner run switches
    // the correction on.
    connect(CAFModulesManager::instance(), &CAFModulesManager::arbitraryAvailableCalibrationModuleLoaded, this,
            &CDistortionSettings::activateAutoTool, Qt::DirectConnection);
    // The application object is the program's own class, which this library cannot name.
    QObject* application = QCoreApplication::instance();
    // Once the whole application state is restored, the header control and the calibration warning
    // are brought up to date.
    connectBySignature(application, "appStateWasRestored()", this, "enableDisableAdditionalHeaderControl()");
    connectBySignature(application, "appStateWasRestored()", this, "showHideWarningMessageForCaf()");
}

QList<QToolButton*> CDistortionSettings::toolButtons() const
{
    // Order matters: deserializeUI takes the first entry as the automatic tool and skips it with
    // mid(1); the object names serve as state keys.
    return {m_form->autoDistortion, m_form->manualDistortion, m_form->toolButtonBarrel, m_form->toolButtonPincushion,
            m_form->toolButtonFishEye};
}

CorrectionInfoWidget* CDistortionSettings::infoWidget()
{
    return m_form->distortionInfoWidget;
}

void CDistortionSettings::sliderValueChanged(QString key, int value)
{
    // Example: a value of 75 sets 0.75 on the module's engine; any other key goes to the base
    // class.
    if (key == QLatin1String(Orvo::Keys::kDistortionIntensity))
        m_module->setCEFloatProperty(key, value / 100.0);
    else
        CBaseCorrectionSettings::sliderValueChanged(key, value);
}

void CDistortionSettings::onSliderValueChangedManually(QString parameter, QString id)
{
    // Uses the name the module's touchAdditionalControl accepts without changing the shape.
    host()->makeAction(m_moduleId, UserActivity::AdditionalControlTouched, "slider");
    CBaseCorrectionSettings::onSliderValueChangedManually(parameter, id);
}

QByteArray CDistortionSettings::serializeUI()
{
    StateMap state;
    // Keys are the buttons' object names; the slider values are not part of this state.
    for (QToolButton* button : toolButtons())
        state.insert(button->objectName(), button->isChecked());
    return writeStateBlob(state);
}

// Restoring makes no host activity: the buttons' signals stay blocked.
void CDistortionSettings::deserializeUI(const QByteArray& bytes)
{
    const StateMap state = readStateBlob(bytes);
    // The blockers live to the end of the function, so updateControlsVisibility also runs with the
    // buttons' signals blocked.
    std::vector<QSignalBlocker> blockers;
    for (QToolButton* button : toolButtons())
        blockers.emplace_back(button);
    // The automatic tool is restored checked only while a calibration module is loaded; otherwise
    // it ends unchecked even if it was saved checked, and it is enabled only when restored
    // checked.
    const bool automatic =
        state.value("autoDistortion").toBool() && CAFModulesManager::instance()->currentCalibrationModule();
    if (automatic)
        m_form->autoDistortion->setEnabled(true);
    m_form->autoDistortion->setChecked(automatic);
    for (QToolButton* button : toolButtons().mid(1)) {
        // A button whose key is missing keeps its current state.
        if (state.contains(button->objectName()))
            button->setChecked(state.value(button->objectName()).toBool());
    }
    // Visibility is recomputed here because the blocked toggles do not trigger it.
    updateControlsVisibility();
}

QObject* CDistortionSettings::getQObject()
{
    return this;
}

bool CDistortionSettings::isAdditionalOptionsShown()
{
    // Both parts must be visible relative to the panel; isVisibleTo ignores whether the panel
    // itself is shown.
    return m_form->widget->isVisibleTo(this) && m_form->line->isVisibleTo(this);
}

void CDistortionSettings::onToolWasActivated(bool)
{
}

QString CDistortionSettings::getFileNameInDistortionPalette()
{
    // Returns the label's text exactly as displayed.
    return m_form->lbPathToExifInfo->text();
}

void CDistortionSettings::onShowAdditionalOptions(bool shown)
{
    // Stored for updateControlsVisibility, which reads it.
    m_additionalOptionsShown = shown;
    updateControlsVisibility();
}
