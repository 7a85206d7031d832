/*
 * Builds the perspective panel from its form and routes its controls two ways. The four sliders
 * are bound in order to four engine keys: the position sliders go through the base class, while
 * the intensity slider goes straight to the module and keeps the Natural and Full buttons marked.
 * A toggled tool button goes through activateTool, which unchecks the other buttons with their
 * signals blocked, reports one activity to the host and asks for an undo step.
 * modulesStateWasChanged later mirrors the module's tool back onto the buttons. The checked state
 * of all six buttons is kept in a state map of its own.
 */
#include "qzKeystoningCorrection/keystoningSettings.h"

#include "interfaces/IProcessEngine.h"
#include "interfaces/correctionModuleHost.h"
#include "interfaces/stateBlob.h"
#include "interfaces/userActivities.h"
#include "keystoningSettingsForm.h"
#include "baseStandaloneApplication/applicationInterface.h"
#include "Orvo/ParameterKeys.h"
#include "qzBaseCorrection/correctionInfoWidget.h"
#include "qzKeystoningCorrection/keystoningCorrection.h"
#include "uiControls/slider.h"
#include "undo/customUndoCommands.h"
#include "utilsDll/settings.h"

#include <QAction>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The natural intensity can be changed in the application settings and is 75 when absent; full is
// always 100.
const char kNaturalIntensityKey[] = "natural.intensity";
const int kDefaultNaturalIntensity = 75;
const int kFullIntensity = 100;

// The engine's intensity keeps its own name toward the host.
const char kIntensityActivityArgument[] = "slider";

// What activateTool needs per button: the name the host gets on activation and the two undo texts,
// left untranslated until they are used.
struct ToolButtonRole
{
    QString tool;
    const char* activateText;
    const char* applyText;
    int toolType;
};

// Read on every use, so a changed setting applies to the next click and the next marking.
int naturalIntensity()
{
    ORVO_lmrv2::CSettings settings;
    return settings.value(kNaturalIntensityKey, kDefaultNaturalIntensity).toInt();
}

// Blocks the buttons' signals for as long as it lives.
class BlockedButtons
{
public:
    // Destruction leaves every button unblocked whatever its state before, so a second blocker
    // over the same buttons would unblock them early; the blockers here cover distinct buttons.
    explicit BlockedButtons(const QList<QToolButton*>& buttons) : m_buttons(buttons)
    {
        for (QToolButton* button : m_buttons)
            button->blockSignals(true);
    }
    ~BlockedButtons()
    {
        for (QToolButton* button : m_buttons)
            button->blockSignals(false);
    }
    BlockedButtons(const BlockedButtons&) = delete;
    BlockedButtons& operator=(const BlockedButtons&) = delete;

private:
    QList<QToolButton*> m_buttons;
};

} // namespace

CKeystoningSettings::CKeystoningSettings(CKeystoningCorrection* module, QWidget* parent)
    : CBaseCorrectionSettings(module->host(), module->id(), parent), m_form(new KeystoningSettingsForm),
      m_moduleId(module->id()), m_module(module)
{
    m_form->setupUi(this);
    // Slider i drives engine key i of the list below, so the two lists keep the same order.
    const QList<QPair<CSlider*, SSliderParams>> sliders{
        {m_form->sliderUpDown, {tr("Up / Down"), -125, 125, 0, 1, false, 1.0}},
        {m_form->sliderLeftRight, {tr(" Left / Right"), -125, 125, 0, 1, false, 1.0}},
        {m_form->sliderHorizontalVerticalRatio, {tr("Horizontal / Vertical Ratio"), -100, 100, 0, 1, false, 1.0}},
        {m_form->keystoningSliderIntensity, {tr("Intensity"), 0, 100, 100, 1, false, 1.0}}};
    const QStringList parameters{Orvo::Keys::kKeystoningUpDown, Orvo::Keys::kKeystoningLeftRight,
                                 Orvo::Keys::kKeystoningHVRatio, Orvo::Keys::kKeystoningBlendingIntensity};
    for (int i = 0; i < sliders.size(); ++i) {
        CSlider* slider = sliders[i].first;
        slider->initialize(sliders[i].second);
        slider->setParameterName(parameters[i]);
        // parameterChanged carries the engine key and value to sliderValueChanged; manual changes
        // go to the base's handler.
        connect(slider, &CSlider::parameterChanged, this, &CKeystoningSettings::sliderValueChanged);
        connect(slider, &CSlider::valueChangedManually, this, &CKeystoningSettings::onSliderValueChangedManually);
    }
    connect(m_form->verticalTool, &QToolButton::toggled, this, &CKeystoningSettings::activateVerticalTool);
    connect(m_form->horizontalTool, &QToolButton::toggled, this, &CKeystoningSettings::activateHorizontalTool);
    connect(m_form->rectTool, &QToolButton::toggled, this, &CKeystoningSettings::activateRectTool);
    connect(m_form->pointTool, &QToolButton::toggled, this, &CKeystoningSettings::activate8pointsTool);

    // The intensity slider's starting value decides which intensity button starts checked.
    const int intensity = m_form->keystoningSliderIntensity->value();
    m_form->toolButtonNatural->installEventFilter(this);
    connect(m_form->toolButtonNatural, &QToolButton::clicked, this, &CKeystoningSettings::onNaturalIntensity);
    m_form->toolButtonNatural->setChecked(intensity == naturalIntensity());
    m_form->toolButtonFull->installEventFilter(this);
    connect(m_form->toolButtonFull, &QToolButton::clicked, this, &CKeystoningSettings::onFullIntensity);
    m_form->toolButtonFull->setChecked(intensity == kFullIntensity);

    // Ctrl+Shift+1 and Ctrl+Shift+2 run the same slots as clicking Natural and Full.
    auto* natural = new QAction(tr("Natural"), this);
    natural->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_1));
    natural->setStatusTip(tr("Move intensity to natural value"));
    connect(natural, &QAction::triggered, this, &CKeystoningSettings::onNaturalIntensity);
    addAction(natural);
    auto* full = new QAction(tr("Full"), this);
    full->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_2));
    full->setStatusTip(tr("Move intensity to full value"));
    connect(full, &QAction::triggered, this, &CKeystoningSettings::onFullIntensity);
    addAction(full);

    m_form->keystoningInfoContainer->setStyleSheet(QStringLiteral("background: transparent;"));
}

CKeystoningSettings::~CKeystoningSettings()
{
    // The form is owned through a raw pointer and deleted here.
    delete m_form;
}

QList<QToolButton*> CKeystoningSettings::toolButtons() const
{
    // The order matters: serializeUI and deserializeUI pair these buttons with the first four
    // state keys.
    return {m_form->verticalTool, m_form->horizontalTool, m_form->rectTool, m_form->pointTool};
}

void CKeystoningSettings::activateHorizontalTool(bool checked)
{
    activateTool(m_form->horizontalTool, checked);
}

void CKeystoningSettings::activateVerticalTool(bool checked)
{
    activateTool(m_form->verticalTool, checked);
}

void CKeystoningSettings::activateRectTool(bool checked)
{
    activateTool(m_form->rectTool, checked);
}

void CKeystoningSettings::activate8pointsTool(bool checked)
{
    activateTool(m_form->pointTool, checked);
}

// Checking one button unchecks the others silently, so the host hears of
// one activity only.
void CKeystoningSettings::activateTool(QToolButton* button, bool checked)
{
    const QMap<QToolButton*, ToolButtonRole> roles{
        {m_form->verticalTool,
         {"VerticalCorrection", QT_TR_NOOP("Activate vertical correction"), QT_TR_NOOP("Apply vertical correction"),
          CKeystoningCorrection::VerticalTool}},
        {m_form->horizontalTool,
         {"HorizontalCorrection", QT_TR_NOOP("Activate horizontal correction"),
          QT_TR_NOOP("Apply horizontal correction"), CKeystoningCorrection::HorizontalTool}},
        {m_form->rectTool,
         {"RectangleCorrection", QT_TR_NOOP("Activate rectangle correction"), QT_TR_NOOP("Apply rectangle correction"),
          CKeystoningCorrection::RectangleTool}},
        {m_form->pointTool,
         {"8PointsCorrection", QT_TR_NOOP("Activate 8 points correction"), QT_TR_NOOP("Apply 8 points correction"),
          CKeystoningCorrection::EightPointsTool}}};
    const ToolButtonRole role = roles.value(button);
    // Signals stay blocked until return, so unchecking the other buttons or reverting this one
    // never re-enters activateTool.
    const BlockedButtons blocked(toolButtons());
    IProcessEngine* engine = getApplicationProcessEngine();
    // Without a loaded picture the button is unchecked again and nothing is reported or recorded.
    if (!engine || !engine->isPictureLoaded()) {
        button->setChecked(false);
        return;
    }
    const char* text = nullptr;
    // Checking reports SpecificCorrectionActivated with the tool's name; unchecking reports
    // CorrectionApplyed with no argument.
    if (checked) {
        for (QToolButton* other : toolButtons()) {
            if (other != button)
                other->setChecked(false);
        }
        host()->makeAction(m_moduleId, UserActivity::SpecificCorrectionActivated, role.tool);
        text = role.activateText;
    } else {
        host()->makeAction(m_moduleId, UserActivity::CorrectionApplyed, QString());
        text = role.applyText;
    }
    // The stored text is translated only here, as the undo step is requested.
    emit onCreateUndoCommand(tr(text));
}

void CKeystoningSettings::modulesStateWasChanged()
{
    // Blocked so that mirroring the module's tool reports no activity. Example: with this module
    // current and tool 4, only the point button is checked; with another module current all four
    // are unchecked.
    const BlockedButtons blocked(toolButtons());
    const bool current = host()->currentCorrectionId() == m_moduleId;
    const QList<QPair<QToolButton*, int>> buttons{{m_form->verticalTool, CKeystoningCorrection::VerticalTool},
                                                  {m_form->horizontalTool, CKeystoningCorrection::HorizontalTool},
                                                  {m_form->rectTool, CKeystoningCorrection::RectangleTool},
                                                  {m_form->pointTool, CKeystoningCorrection::EightPointsTool}};
    for (const auto& [button, toolType] : buttons)
        button->setChecked(current && m_module->toolType() == toolType);
}

void CKeystoningSettings::resetWidgetControls()
{
    CBaseCorrectionSettings::resetWidgetControls();
    // After the base's reset the tool buttons follow the module again.
    modulesStateWasChanged();
}

// Sliders moved by a reset or a re-read only send their values: the host
// hears of no activity then, or a reset of everything would switch the
// perspective on and open a tool.
void CKeystoningSettings::sliderValueChanged(QString key, int value)
{
    // True while the base resets or re-reads the controls.
    const bool byProgram = isResetting() || isActualizing();
    // Position sliders go through the base; only a user's move marks the module as changed by a
    // slider.
    if (key != Orvo::Keys::kKeystoningBlendingIntensity) {
        CBaseCorrectionSettings::sliderValueChanged(key, value);
        if (!byProgram)
            m_module->setChangedBySlider();
        return;
    }
    // The intensity reports AdditionalControlTouched with the argument slider rather than its
    // engine key.
    if (!byProgram)
        host()->makeAction(m_moduleId, UserActivity::AdditionalControlTouched, kIntensityActivityArgument);
    // The value goes straight to the module as a float property, bypassing the base's handling.
    if (!key.isEmpty())
        m_module->setCEFloatPropertyFromInt(key, value);
    // Example: with the natural setting at 75, a value of 75 checks Natural only and 100 checks
    // Full only; with the setting at 100 both end up checked.
    markIntensityButtons(value);
}

void CKeystoningSettings::markIntensityButtons(int value)
{
    m_form->toolButtonNatural->setChecked(value == naturalIntensity());
    m_form->toolButtonFull->setChecked(value == kFullIntensity);
}

void CKeystoningSettings::onFullIntensity()
{
    moveIntensityTo(kFullIntensity, QStringLiteral("Full intensity applied"));
    // Marked here too, because moveIntensityTo returns early when the slider already holds the
    // value.
    m_form->toolButtonNatural->setChecked(false);
    m_form->toolButtonFull->setChecked(true);
}

void CKeystoningSettings::onNaturalIntensity()
{
    moveIntensityTo(naturalIntensity(), QStringLiteral("Natural intensity applied"));
    m_form->toolButtonNatural->setChecked(true);
    m_form->toolButtonFull->setChecked(false);
}

// The step first, then the move: the undo controller refreshes the step's
// after-state when the engine has rendered the new intensity.
void CKeystoningSettings::moveIntensityTo(int value, const QString& undoText)
{
    CSlider* slider = m_form->keystoningSliderIntensity;
    // No undo step and no move when the slider already shows the value.
    if (slider->value() == value)
        return;
    emit onPushUndoCommand(new CSliderCustomUndoCommnd(undoText, Orvo::Keys::kKeystoningBlendingIntensity));
    slider->setValue(value, true);
}

bool CKeystoningSettings::eventFilter(QObject* watched, QEvent* event)
{
    // Return on a watched intensity button clicks it; the filter returns false, so the key event
    // still reaches the button.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return) {
        if (watched == m_form->toolButtonFull || watched == m_form->toolButtonNatural)
            static_cast<QToolButton*>(watched)->click();
    }
    return false;
}

void CKeystoningSettings::onShowAdditionalOptions(bool show)
{
    // The extra options and their separator line are shown and hidden together.
    m_form->widget->setVisible(show);
    m_form->line->setVisible(show);
}

bool CKeystoningSettings::isAdditionalOptionsShown()
{
    // True only when both are visible relative to this panel, whether or not the panel itself is
    // on screen.
    return m_form->widget->isVisibleTo(this) && m_form->line->isVisibleTo(this);
}

void CKeystoningSettings::createInfoWidget()
{
    // The info widget is created once; later calls leave it as it is.
    if (infoWidget())
        return;
    auto* info = new CorrectionInfoWidget(this);
    setInfoWidget(info);
    m_form->verticalLayout_4->addWidget(info);
    info->setText(tr("EXIF data present in this image did not allow for a fully automated correction. Please use "
                     "the \"Ratio\" slider to more accurately recover the proportions of the image."));
    info->setLink(QPixmap(":/icons/correctionInfo/palette-message-ic-choose.png"),
                  QPixmap(":/icons/correctionInfo/palette-message-ic-choose-hover.png"), tr("OK"));
}

namespace {

// Indexes 0 to 3 follow toolButtons, 4 is Full and 5 is Natural; saving and restoring the UI state
// both rely on this order.
const char* const kButtonStateKeys[] = {"ui.verticalTool", "ui.horizontalTool", "ui.rectTool",
                                        "ui.pointTool",    "ui.toolButtonFull", "ui.toolButtonNatural"};

} // namespace

QByteArray CKeystoningSettings::serializeUI()
{
    const QList<QToolButton*> buttons = toolButtons() + QList<QToolButton*>{m_form->toolButtonFull,
                                                                           m_form->toolButtonNatural};
    StateMap state;
    // Each button's checked state goes under the key with the same index.
    for (int i = 0; i < buttons.size(); ++i)
        state.insert(kButtonStateKeys[i], buttons[i]->isChecked());
    return writeStateBlob(state);
}

void CKeystoningSettings::deserializeUI(const QByteArray& state)
{
    const StateMap entries = readStateBlob(state);
    // Absent keys leave their buttons as they are; the tool buttons are blocked so restoring them
    // starts no tool.
    const BlockedButtons blocked(toolButtons());
    const QList<QToolButton*> tools = toolButtons();
    for (int i = 0; i < tools.size(); ++i) {
        if (entries.contains(kButtonStateKeys[i]))
            tools[i]->setChecked(entries.value(kButtonStateKeys[i]).toBool());
    }
    const QList<QToolButton*> intensity{m_form->toolButtonFull, m_form->toolButtonNatural};
    // The intensity buttons get a blocker of their own, over buttons distinct from the first
    // one's.
    const BlockedButtons blockedIntensity(intensity);
    for (int i = 0; i < intensity.size(); ++i) {
        if (entries.contains(kButtonStateKeys[4 + i]))
            intensity[i]->setChecked(entries.value(kButtonStateKeys[4 + i]).toBool());
    }
}

QObject* CKeystoningSettings::getQObject()
{
    return this;
}
