/*
 * Drives the volume panel: the two tool buttons pick a projection, and the sliders under the
 * checked tool send strengths to the engine. A tool click goes through chooseTool to the host as a
 * user activity and creates an undo command. When the host reports a change of state,
 * modulesStateWasChanged makes the visible sliders match the checked tool. Button states are
 * changed with signals blocked, so changes made by code do not re-enter the toggle handlers. The
 * checked tools and the visibility of the slider block and the line are written to a UI blob and
 * restored from it in deserializeUI.
 */
#include "qzAnamorphosisCorrection/anamorphosisSettings.h"

#include "anamorphosisSettingsForm.h"
#include "baseStandaloneApplication/applicationInterface.h"
#include "interfaces/IProcessEngine.h"
#include "interfaces/correctionModuleHost.h"
#include "interfaces/stateBlob.h"
#include "interfaces/userActivities.h"
#include "Orvo/ParameterKeys.h"
#include "qzAnamorphosisCorrection/anamorphosisCorrection.h"
#include "qzBaseCorrection/correctionInfoWidget.h"
#include "uiControls/slider.h"
#include "utilsDll/logging.h"

#include <QFrame>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Keys of the UI blob written by serializeUI and read by deserializeUI; renaming one makes older
// blobs lose that entry.
const char kFisheyeToolKey[] = "ui.fisheyeTool";
const char kHVToolKey[] = "ui.hvTool";
const char kSlidersVisibleKey[] = "ui.widget(Anamorphosis)";
const char kLineVisibleKey[] = "CAnamorphosisSettingsSeparateLineVisible";
// The strengths reach the host under one name.
const char kStrengthActivityArgument[] = "slider";

// Changes the check state without emitting toggled, so onHVCorrection and onFisheye are not called
// again. The earlier blocking state is restored rather than forced off, so a button that was
// already blocked stays blocked.
void setCheckedSilently(QToolButton* button, bool checked)
{
    const bool blocked = button->blockSignals(true);
    button->setChecked(checked);
    button->blockSignals(blocked);
}

// Same pattern for visibility, restoring the earlier blocking state afterwards.
void setVisibleSilently(QWidget* widget, bool visible)
{
    const bool blocked = widget->blockSignals(true);
    widget->setVisible(visible);
    widget->blockSignals(blocked);
}

} // namespace

CAnamorphosisSettings::CAnamorphosisSettings(CAnamorphosisCorrection* module, QWidget* parent)
    : CBaseCorrectionSettings(module->host(), module->id(), parent), m_form(new AnamorphosisSettingsForm),
      m_module(module)
{
    TRACE_SCOPE;
    m_form->setupUi(this);
    // Each entry pairs a slider with its SSliderParams and the engine key its value is written
    // under, for example sliderHIntensity with kAnamorphosisHorizontal.
    const QList<QPair<CSlider*, QPair<SSliderParams, QString>>> sliders{
        {m_form->sliderHIntensity,
         {{tr("Horizontal intensity"), 0, 200, 100, 1, false, 1.0}, Orvo::Keys::kAnamorphosisHorizontal}},
        {m_form->sliderVIntensity,
         {{tr("Vertical intensity"), 0, 200, 0, 1, false, 1.0}, Orvo::Keys::kAnamorphosisVertical}},
        {m_form->sliderIntensity, {{tr("Intensity"), 0, 200, 150, 1, false, 1.0}, Orvo::Keys::kAnamorphosisRadial}}};
    for (const auto& [slider, setup] : sliders) {
        slider->initialize(setup.first);
        slider->setParameterName(setup.second);
        // parameterChanged carries the key set just above, and sliderValueChanged uses that key to
        // write the engine property.
        connect(slider, &CSlider::parameterChanged, this, &CAnamorphosisSettings::sliderValueChanged);
        connect(slider, &CSlider::valueChangedManually, this, &CAnamorphosisSettings::onSliderValueChangedManually);
    }
    // No tool is checked when the panel is created, so all sliders start hidden.
    hideSliders();
    connect(m_form->hvTool, &QToolButton::toggled, this, &CAnamorphosisSettings::onHVCorrection);
    connect(m_form->fisheyeTool, &QToolButton::toggled, this, &CAnamorphosisSettings::onFisheye);
}

CAnamorphosisSettings::~CAnamorphosisSettings()
{
    // The form struct is not a QObject and is deleted by hand; the widgets it points to are
    // children of the panel and are freed with it.
    delete m_form;
}

void CAnamorphosisSettings::onHVCorrection(bool checked)
{
    TRACE_SCOPE;
    chooseTool(m_form->hvTool, m_form->fisheyeTool, checked, QStringLiteral("hvCorrection"),
               tr("Anamorphosis HV tool enabled"), tr("Anamorphosis HV tool disabled"));
}

void CAnamorphosisSettings::onFisheye(bool checked)
{
    TRACE_SCOPE;
    chooseTool(m_form->fisheyeTool, m_form->hvTool, checked, QStringLiteral("fisheyeCorrection"),
               tr("Anamorphosis Fisheye tool enabled"), tr("Anamorphosis Fisheye tool disabled"));
}

// Without a picture a tool cannot stay checked and the host hears nothing.
void CAnamorphosisSettings::chooseTool(QToolButton* button, QToolButton* other, bool checked, const QString& tool,
                                       const QString& enabledText, const QString& disabledText)
{
    setCheckedSilently(button, checked);
    IProcessEngine* engine = getApplicationProcessEngine();
    // A missing engine lets the check stand; only an engine that is present with no picture undoes
    // it. For example, clicking Diagonal with no image leaves both buttons unchecked and creates
    // no undo command.
    if (engine && !engine->isPictureLoaded()) {
        setCheckedSilently(button, false);
        return;
    }
    if (checked) {
        // Unchecking the other tool silently keeps at most one tool checked without sending a
        // second activity for it.
        setCheckedSilently(other, false);
        host()->makeAction(moduleId(), UserActivity::SpecificCorrectionActivated, tool);
    } else {
        // Unchecking a tool is reported as an applied correction, with no tool name.
        host()->makeAction(moduleId(), UserActivity::CorrectionApplyed, QString());
    }
    // The undo text follows the new state: enabledText when checked, disabledText when unchecked.
    emit onCreateUndoCommand(checked ? enabledText : disabledText);
}

void CAnamorphosisSettings::modulesStateWasChanged()
{
    // A module turned off elsewhere unchecks both tools, so the last branch below hides the
    // sliders.
    if (!m_module->moduleActivity()) {
        setCheckedSilently(m_form->hvTool, false);
        setCheckedSilently(m_form->fisheyeTool, false);
    }
    // Fisheye is tested first, so if both are checked (possible after deserializeUI) the diagonal
    // sliders are the ones shown.
    if (m_form->fisheyeTool->isChecked()) {
        showSliders(m_form->fisheyeIntensityWidget, m_form->horizontalIntensityWidget);
    } else if (m_form->hvTool->isChecked()) {
        showSliders(m_form->horizontalIntensityWidget, m_form->fisheyeIntensityWidget);
    } else {
        hideSliders();
        emit showHideAvailable(false);
    }
}

// The checked tool's sliders, shown as far as the additional options are.
void CAnamorphosisSettings::showSliders(QWidget* shown, QWidget* hidden)
{
    hidden->hide();
    shown->show();
    // The tool's group lives inside m_form->widget, so with the additional options hidden its
    // sliders stay out of sight until the outside panel asks for them.
    m_form->widget->setVisible(m_additionalOptionsShown);
    m_form->line->setVisible(m_additionalOptionsShown);
    emit showHideAvailable(true);
}

void CAnamorphosisSettings::hideSliders()
{
    // The cast gives the initializer list a single element type, because line is a QFrame and not
    // a plain QWidget pointer.
    for (QWidget* hidden : {m_form->fisheyeIntensityWidget, m_form->horizontalIntensityWidget, m_form->widget,
                            static_cast<QWidget*>(m_form->line)})
        hidden->hide();
}

void CAnamorphosisSettings::onShowAdditionalOptions(bool show)
{
    m_additionalOptionsShown = show;
    // The flag is kept even when no tool is checked; showSliders applies it once a tool is checked
    // later.
    if (m_form->hvTool->isChecked() || m_form->fisheyeTool->isChecked()) {
        m_form->widget->setVisible(show);
        m_form->line->setVisible(show);
    }
}

bool CAnamorphosisSettings::isAdditionalOptionsShown()
{
    // isVisibleTo(this) asks whether the widgets would be visible if the panel were shown, so the
    // answer holds while the panel itself is hidden.
    return m_form->widget->isVisibleTo(this) && m_form->line->isVisibleTo(this);
}

// A reset or a re-read of the sliders only sends their values: the host
// hears of no activity then.
void CAnamorphosisSettings::sliderValueChanged(QString key, int value)
{
    if (isResetting() || isActualizing()) {
        CBaseCorrectionSettings::sliderValueChanged(key, value);
        return;
    }
    // A slider with no parameter name writes nothing and reports nothing.
    if (key.isEmpty())
        return;
    // Every strength change is reported under the same argument, whichever slider moved, before
    // the value is written.
    host()->makeAction(moduleId(), UserActivity::AdditionalControlTouched, kStrengthActivityArgument);
    m_module->setCEFloatPropertyFromInt(key, value);
}

void CAnamorphosisSettings::resetWidgetControls()
{
    TRACE_SCOPE;
    CBaseCorrectionSettings::resetWidgetControls();
    // The base reset runs first; only then are the sliders hidden and both tools unchecked
    // silently, so no activity reaches the host.
    hideSliders();
    setCheckedSilently(m_form->hvTool, false);
    setCheckedSilently(m_form->fisheyeTool, false);
    emit showHideAvailable(false);
}

void CAnamorphosisSettings::createInfoWidget()
{
    // The info widget is created once; later calls keep the existing one.
    if (infoWidget())
        return;
    auto* info = new CorrectionInfoWidget(m_form->infoWidgetContaier);
    m_form->verticalLayout_6->addWidget(info);
    info->setText(tr("EXIF data present in this image did not allow for a fully automated correction. Please use "
                     "the \"Intensity\" slider to more accurately recover the proportions of the image."));
    info->setLink(QPixmap(":/icons/correctionInfo/palette-message-ic-choose.png"),
                  QPixmap(":/icons/correctionInfo/palette-message-ic-choose-hover.png"), tr("OK"));
    setInfoWidget(info);
    info->setTopMargin();
}

QByteArray CAnamorphosisSettings::serializeUI()
{
    // Visibility is taken relative to the panel, so a state saved while the panel is hidden still
    // records what it would show.
    return writeStateBlob({{kFisheyeToolKey, m_form->fisheyeTool->isChecked()},
                           {kHVToolKey, m_form->hvTool->isChecked()},
                           {kSlidersVisibleKey, m_form->widget->isVisibleTo(this)},
                           {kLineVisibleKey, m_form->line->isVisibleTo(this)}});
}

void CAnamorphosisSettings::deserializeUI(const QByteArray& state)
{
    // lockedDeserialize runs first. The entries below then set the controls silently, so restoring
    // creates no activity and no undo command.
    lockedDeserialize(state, QString());
    const StateMap entries = readStateBlob(state);
    if (entries.contains(kFisheyeToolKey)) {
        const bool checked = entries.value(kFisheyeToolKey).toBool();
        setCheckedSilently(m_form->fisheyeTool, checked);
        // Each tool's slider group follows its check state directly, without going through
        // modulesStateWasChanged.
        setVisibleSilently(m_form->fisheyeIntensityWidget, checked);
    }
    if (entries.contains(kHVToolKey)) {
        const bool checked = entries.value(kHVToolKey).toBool();
        setCheckedSilently(m_form->hvTool, checked);
        setVisibleSilently(m_form->horizontalIntensityWidget, checked);
    }
    if (entries.contains(kSlidersVisibleKey))
        setVisibleSilently(m_form->widget, entries.value(kSlidersVisibleKey).toBool());
    if (entries.contains(kLineVisibleKey))
        setVisibleSilently(m_form->line, entries.value(kLineVisibleKey).toBool());
}

QObject* CAnamorphosisSettings::getQObject()
{
    return this;
}
