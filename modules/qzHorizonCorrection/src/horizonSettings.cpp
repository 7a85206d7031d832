/*
 * Settings panel for the horizon module: two checkable tool buttons and an angle slider counted in
 * tenths of a degree. Button toggles become host actions and undo steps, and slider moves become
 * module angles. The module's onRotationAngleWasChanged moves the slider back. Which button is
 * checked follows the current module and the module's mode, and is saved and restored as a state
 * blob.
 */
#include "qzHorizonCorrection/horizonSettings.h"

#include "baseStandaloneApplication/applicationInterface.h"
#include "interfaces/IProcessEngine.h"
#include "interfaces/correctionModuleHost.h"
#include "interfaces/stateBlob.h"
#include "interfaces/userActivities.h"
#include "qzHorizonCorrection/horizonCorrection.h"
#include "uiControls/slider.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Keys of the blob written by serializeUI and read by deserializeUI.
const char kHorizontalToolKey[] = "ui.horizonHTool";
const char kVerticalToolKey[] = "ui.horizonVTool";
// Tenths of a degree: -90.0 to 90.0, one decimal after a point or a comma.
const char kAnglePattern[] = "^((\\-?90((\\.|\\,)0)?)|(\\-?[0-8]?[0-9]?((\\.|\\,)[0-9])?))$";

QString formText(const char* text)
{
    // Translated under the CHorizonSettings context, like the tr calls made in this class.
    return QCoreApplication::translate("CHorizonSettings", text);
}

QToolButton* toolButton(QWidget* parent, const char* name, const QSize& size, const char* toolTip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setFixedSize(size);
    button->setIconSize(size);
    button->setFocusPolicy(Qt::NoFocus);
    // Checkable buttons without focus, with the icon sized to the button.
    button->setCheckable(true);
    button->setToolTip(formText(toolTip));
    return button;
}

} // namespace

CHorizonSettings::CHorizonSettings(CHorizonCorrection* module, QWidget* parent)
    : CBaseCorrectionSettings(module->host(), module->id(), parent), m_module(module), m_moduleId(module->id())
{
    buildForm();
    // The slider works in tenths of a degree: -900..900 is -90.0 to 90.0, starting at 0.
    m_angleSlider->initialize({formText("Rotation"), -900, 900, 0, 1, true, 1.0});
    connect(m_horizontalTool, &QToolButton::toggled, this, &CHorizonSettings::activateHorizontalTool);
    connect(m_verticalTool, &QToolButton::toggled, this, &CHorizonSettings::activateVerticalTool);
    connect(m_angleSlider, &CSlider::parameterChanged, this, &CHorizonSettings::rotationAngleChanged);
    connect(m_angleSlider, &CSlider::valueChangedManually, this, &CHorizonSettings::onSliderValueChangedManually);
    // Angle changes made inside the module, by a line move, reset or restart, are shown on the
    // slider.
    connect(module, &CHorizonCorrection::onRotationAngleWasChanged, this, &CHorizonSettings::setRotationAngle);
}

void CHorizonSettings::buildForm()
{
    resize(271, 81);
    setMinimumSize(0, 0);
    setWindowTitle(formText("Form"));
    // A stored key: it stays the same in every language.
    setProperty("GUID", QStringLiteral("{2BD66769-ED52-4DAE-B9FA-45D89342DF1E}"));

    auto* panelLayout = new QVBoxLayout(this);
    panelLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    panelLayout->setSpacing(0);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    auto* tools = new QHBoxLayout();
    tools->setObjectName(QStringLiteral("horizontalLayout"));
    tools->setSpacing(0);
    m_horizontalTool = toolButton(this, "horizonHTool", QSize(39, 35), "Horizontal level");
    m_verticalTool = toolButton(this, "horizonVTool", QSize(38, 35), "Vertical level");
    tools->addWidget(m_horizontalTool);
    tools->addWidget(m_verticalTool);
    tools->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    panelLayout->addLayout(tools);

    // m_options and m_line are shown and hidden together by onShowAdditionalOptions and checked
    // together by isAdditionalOptionsShown.
    m_options = new QWidget(this);
    m_options->setObjectName(QStringLiteral("widget"));
    auto* optionsLayout = new QVBoxLayout(m_options);
    optionsLayout->setObjectName(QStringLiteral("verticalLayout"));
    const QMargins margins = optionsLayout->contentsMargins();
    optionsLayout->setContentsMargins(0, margins.top(), 0, 6);
    m_angleSlider = new CSlider(m_options);
    m_angleSlider->setObjectName(QStringLiteral("angleSlider"));
    m_angleSlider->setStyleSheet(QString());
    m_angleSlider->setProperty("RegExp", QString::fromLatin1(kAnglePattern));
    m_angleSlider->setProperty("FocusOrder", QStringLiteral("24,25"));
    m_angleSlider->setProperty("GUID", QStringLiteral("{021C54CB-9324-4DEC-9725-C345D97ECAA8}"));
    optionsLayout->addWidget(m_angleSlider);
    panelLayout->addWidget(m_options);

    m_line = new QFrame(this);
    m_line->setObjectName(QStringLiteral("line"));
    m_line->setFrameShape(QFrame::HLine);
    m_line->setFrameShadow(QFrame::Sunken);
    panelLayout->addWidget(m_line);
    panelLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void CHorizonSettings::activateHorizontalTool(bool checked)
{
    // QT_TR_NOOP only marks the texts; activateTool translates the chosen one with tr.
    activateTool(m_horizontalTool, m_verticalTool, checked, QStringLiteral("HorizontalCorrection"),
                 QT_TR_NOOP("Activate horizontal correction"), QT_TR_NOOP("Apply horizontal correction"));
}

void CHorizonSettings::activateVerticalTool(bool checked)
{
    activateTool(m_verticalTool, m_horizontalTool, checked, QStringLiteral("VerticalCorrection"),
                 QT_TR_NOOP("Activate vertical correction"), QT_TR_NOOP("Apply vertical correction"));
}

// The other button is unchecked silently, so switching tools is one activity.
void CHorizonSettings::activateTool(QToolButton* button, QToolButton* other, bool checked, const QString& tool,
                                    const char* activateText, const char* applyText)
{
    IProcessEngine* engine = getApplicationProcessEngine();
    // With no engine or no loaded picture, the button is unchecked with its signals blocked, so
    // the refusal starts no activity.
    if (!engine || !engine->isPictureLoaded()) {
        const QSignalBlocker blocked(button);
        button->setChecked(false);
        return;
    }
    if (checked) {
        {
            const QSignalBlocker blocked(other);
            other->setChecked(false);
        }
        // Checking sends SpecificCorrectionActivated with the tool name. Unchecking sends
        // CorrectionApplyed with no name.
        host()->makeAction(m_moduleId, UserActivity::SpecificCorrectionActivated, tool);
    } else {
        host()->makeAction(m_moduleId, UserActivity::CorrectionApplyed, QString());
    }
    // One undo step per toggle, named by whether the tool was activated or applied.
    emit onCreateUndoCommand(tr(checked ? activateText : applyText));
}

// A reset or a re-read of the slider brings the module nothing: the module
// reset its angle itself, and a restored state carries its own.
void CHorizonSettings::rotationAngleChanged(QString key, int value)
{
    if (!isResetting() && !isActualizing())
        m_module->setRotationAngle(value / 10.0);
    CBaseCorrectionSettings::sliderValueChanged(key, value);
}

void CHorizonSettings::setRotationAngle(double degrees)
{
    // Truncated toward zero: -4.56 degrees gives -45 tenths.
    m_angleSlider->setValue(static_cast<int>(degrees * 10), false);
}

void CHorizonSettings::modulesStateWasChanged()
{
    // Signals are blocked so that setting the buttons here does not call activateTool again.
    const QSignalBlocker horizontalBlocked(m_horizontalTool);
    const QSignalBlocker verticalBlocked(m_verticalTool);
    const bool current = host()->currentCorrectionId() == m_moduleId;
    // A button is checked only while this module is current and its tool is the mode; otherwise
    // both are unchecked.
    m_horizontalTool->setChecked(current && m_module->correctionMode() == HorizontalHorizonTool);
    m_verticalTool->setChecked(current && m_module->correctionMode() == VerticalHorizonTool);
}

void CHorizonSettings::resetWidgetControls()
{
    modulesStateWasChanged();
}

void CHorizonSettings::onShowAdditionalOptions(bool show)
{
    m_options->setVisible(show);
    m_line->setVisible(show);
}

bool CHorizonSettings::isAdditionalOptionsShown()
{
    // Visibility is checked relative to the panel, so the answer does not depend on whether the
    // panel itself is on screen.
    return m_options->isVisibleTo(this) && m_line->isVisibleTo(this);
}

QByteArray CHorizonSettings::serializeUI()
{
    return writeStateBlob({{kHorizontalToolKey, m_horizontalTool->isChecked()},
                           {kVerticalToolKey, m_verticalTool->isChecked()}});
}

void CHorizonSettings::deserializeUI(const QByteArray& state)
{
    const StateMap entries = readStateBlob(state);
    for (const auto& [key, button] : {std::make_pair(kHorizontalToolKey, m_horizontalTool),
                                      std::make_pair(kVerticalToolKey, m_verticalTool)}) {
        // Keys missing from the blob leave their button unchanged. Signals are blocked, so
        // restoring starts no action.
        if (!entries.contains(key))
            continue;
        const QSignalBlocker blocked(button);
        button->setChecked(entries.value(key).toBool());
    }
}

QObject* CHorizonSettings::getQObject()
{
    return this;
}
