// What the crop panel does: the user's choices become host actions with their
// undo steps, and the host's changes are shown from the crop module's state.

#include "qzCropCorrection/cropSettings.h"

#include "baseStandaloneApplication/applicationInterface.h"
#include "engineHelpers/CEutils.h"
#include "interfaces/correctionIds.h"
#include "interfaces/correctionModuleHost.h"
#include "interfaces/IProcessEngine.h"
#include "interfaces/stateBlob.h"
#include "interfaces/userActivities.h"
#include "qzCropCorrection/cropCorrection.h"
#include "uiControls/arWidget.h"
#include "utilsDll/logging.h"

#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>

namespace {

// Keys of the map that serializeUI writes and deserializeUI reads; the correction type sits in a
// nested map under kCorrectionTypeKey, with its index stored under kCurrentIndexKey.
const char kCropToolKey[] = "ui.cropTool";
const char kAspectRatioKey[] = "ui.comboBoxAspectRatio";
const char kCorrectionTypeKey[] = "ui.comboBoxCorrectionType";
const char kCurrentIndexKey[] = "current index";
const char kConstrainKey[] = "ui.cbConstrainToImage";

// Six significant digits: the form in which every ratio reaches the module.
QString ratioText(qreal ratio)
{
    // 'g' with precision 6 drops trailing zeros: 16/9 becomes "1.77778", 1.25 becomes "1.25", and
    // the Unconstrained value -1 becomes "-1".
    return QString::number(ratio, 'g', 6);
}

} // namespace

// The host and id given to the base come from the module, so every action the panel sends goes to
// that module's id.
CCropSettings::CCropSettings(CCropCorrection* module, QWidget* parent)
    : CBaseCorrectionSettings(module->host(), module->id(), parent), m_module(module)
{
    // buildForm creates every control that the connects below name, so it must run before them.
    buildForm();
    connect(m_aspectRatio, &ARWidget::aspectRatioChanged, this, &CCropSettings::onAspectRatioChangedManually);
    connect(m_aspectRatio, &ARWidget::autoAspectRatioChanged, this, &CCropSettings::onAspectRatioChangedAuto);
    // activated fires only when the user picks an item, never on setCurrentIndex, so the panel
    // setting the index itself sends no action.
    connect(m_correctionType, QOverload<int>::of(&QComboBox::activated), this,
            &CCropSettings::onCorrectionTypeChangedManually);
    // toggled also fires on a setChecked call in code, which is why the panel's own updates of
    // these two controls run under a QSignalBlocker.
    connect(m_cropTool, &QToolButton::toggled, this, &CCropSettings::onActivateCropTool);
    connect(m_constrainToImage, &QCheckBox::toggled, this, &CCropSettings::onConstrainToImageChangedManually);
    // Filled after the connects, so the controls are already wired when the ratio list arrives.
    fillAspectRatios();
}

QObject* CCropSettings::getQObject()
{
    return this;
}

// With no host nothing is sent. makeAction goes through the host under this panel's module id,
// unlike the doMakeAction call in onAspectRatioChangedAuto.
void CCropSettings::sendAction(const QString& activity, const QString& argument)
{
    if (host())
        host()->makeAction(moduleId(), activity, argument);
}

void CCropSettings::onActivateCropTool(bool on)
{
    IProcessEngine* engine = getApplicationProcessEngine();
    // With no engine or no loaded picture the click is undone. The blocker keeps that
    // setChecked(false) from re-entering this slot, so neither an action nor an undo step is made.
    if (!engine || !engine->isPictureLoaded()) {
        const QSignalBlocker blocker(m_cropTool);
        m_cropTool->setChecked(false);
        return;
    }
    // Checking the button opens the tool and unchecking it applies the crop. In both branches the
    // undo step is created only after the action has been sent.
    if (on) {
        sendAction(UserActivity::SpecificCorrectionActivated, QString());
        emit onCreateUndoCommand(tr("Crop correction is activated"));
    } else {
        sendAction(UserActivity::CorrectionApplyed, QString());
        emit onCreateUndoCommand(tr("Crop correction is applied"));
    }
}

void CCropSettings::onAspectRatioChangedManually(qreal ratio)
{
    // The ratio goes as text, for example 4/3 as "1.33333".
    sendAction(UserActivity::AdditionalControlTouched, ratioText(ratio));
    emit onCreateUndoCommand(tr("Aspect ratio changed"));
}

// The control's own choice: dispatched without the host's signal, and no
// step of the user's.
void CCropSettings::onAspectRatioChangedAuto(qreal ratio)
{
    // doMakeAction is used instead of sendAction, and no undo step is created here.
    if (host())
        host()->doMakeAction(moduleId(), UserActivity::AdditionalControlTouched, ratioText(ratio));
}

void CCropSettings::onCorrectionTypeChangedManually(int index)
{
    // Index 0 is "Auto" and any other index is "Manual", in the order buildForm adds the items.
    sendAction(UserActivity::AdditionalControlTouched,
               index == 0 ? QStringLiteral("autoCrop") : QStringLiteral("manualCrop"));
    emit onCreateUndoCommand(tr("Correction type changed"));
}

// Each state sends its own argument, constrainToImage or freeToImage, and creates its own undo
// step.
void CCropSettings::onConstrainToImageChangedManually(bool on)
{
    if (on) {
        sendAction(UserActivity::AdditionalControlTouched, QStringLiteral("constrainToImage"));
        emit onCreateUndoCommand(tr("Crop constrain to image - on"));
    } else {
        sendAction(UserActivity::AdditionalControlTouched, QStringLiteral("freeToImage"));
        emit onCreateUndoCommand(tr("Crop constrain to image - off"));
    }
}

void CCropSettings::modulesStateWasChanged()
{
    // This runs first and sets the enabled state of both controls. The distortion branch below may
    // then disable the constraint box again.
    const bool enabled = syncCropToolButton();
    // The freeToImage argument is sent through makeAction without an undo step, and only when the
    // module is still constrained.
    if (isDistortionActive()) {
        // The crop cannot be held inside a picture whose outline the
        // distortion bends.
        if (m_module->isConstrainToImage())
            sendAction(UserActivity::AdditionalControlTouched, QStringLiteral("freeToImage"));
        m_constrainToImage->setEnabled(false);
    } else {
        m_constrainToImage->setEnabled(enabled);
    }
    {
        // The blocker is a second guard, because activated is not emitted by setCurrentIndex
        // anyway.
        const QSignalBlocker blocker(m_correctionType);
        // "autoCrop" selects index 0 and any other type name selects 1 (Manual).
        m_correctionType->setCurrentIndex(m_module->cropTypeName() == QLatin1String("autoCrop") ? 0 : 1);
    }
    // The ratio control's combo signals are muted around both applyRatio and
    // setCurrentAspectRatio, and unmuted afterwards.
    m_aspectRatio->blockComboSignals(true);
    // The first refresh after a new picture sends the picture's own ratio.
    if (!m_module->isRatioSent())
        m_module->applyRatio(0);
    // A preserved ratio selects the entry whose value is 0.0 ("Preserve"). Otherwise the engine's
    // ratio is selected, for example 1.5 picks "3/2".
    m_aspectRatio->setCurrentAspectRatio(m_module->isRatioPreserved() ? 0 : m_module->engineCropRatio());
    m_aspectRatio->blockComboSignals(false);
    {
        const QSignalBlocker blocker(m_constrainToImage);
        m_constrainToImage->setChecked(m_module->isConstrainToImage());
    }
}

// While the perspective or horizon tool works the crop follows the engine:
// a manual crop becomes automatic, and its type and constraint are locked.
bool CCropSettings::syncCropToolButton()
{
    // With no host the id is Empty, so the button is unchecked and both controls stay enabled.
    const QString current = host() ? host()->currentCorrectionId() : CorrectionId::Empty;
    bool enabled = true;
    {
        const QSignalBlocker blocker(m_cropTool);
        m_cropTool->setChecked(current == CorrectionId::Crop);
    }
    // Only a manual crop is switched, sent through makeAction with no undo step. The false result
    // also reaches modulesStateWasChanged, which uses it for the constraint box.
    if (current == CorrectionId::Keystoning || current == CorrectionId::Horizon) {
        if (m_module->cropTypeName() == QLatin1String("manualCrop"))
            sendAction(UserActivity::AdditionalControlTouched, QStringLiteral("autoCrop"));
        enabled = false;
    } else if (current != CorrectionId::Crop) {
        // Besides the two geometric tools, only Crop and Empty are expected here.
        ASSERT_X(current == CorrectionId::Empty, "the crop panel knows the geometric tools");
    }
    m_correctionType->setEnabled(enabled);
    m_constrainToImage->setEnabled(enabled);
    return enabled;
}

// A pincushion leaves the picture's outline inside its frame; the other
// distortions push it out.
bool CCropSettings::isDistortionActive() const
{
    // With no host or no engine, no distortion is reported, so the constraint box follows
    // syncCropToolButton's result.
    IProcessEngine* engine = host() ? host()->processEngine() : nullptr;
    if (!engine)
        return false;
    // The decision reads the engine's last transform input parameters, not the module's state.
    const Orvo::Dictionary parameters = engine->getLastTransformInParams();
    return isAutoDistortionActive(parameters) || isBarrelDistortionActive(parameters)
           || isFisheyeDistortionActive(parameters);
}

// The base reset runs first. The button is then unchecked without a signal, so no apply action or
// undo step follows. Both controls are re-enabled even if syncCropToolButton had disabled them.
void CCropSettings::resetWidgetControls()
{
    CBaseCorrectionSettings::resetWidgetControls();
    {
        const QSignalBlocker blocker(m_cropTool);
        m_cropTool->setChecked(false);
    }
    m_correctionType->setEnabled(true);
    m_constrainToImage->setEnabled(true);
}

// A null container gives false. isVisible is also false while any parent is hidden.
bool CCropSettings::isAdditionalOptionsShown()
{
    return m_optionsContainer && m_optionsContainer->isVisible();
}

void CCropSettings::onShowAdditionalOptions(bool)
{
}

QByteArray CCropSettings::serializeUI()
{
    StateMap state;
    state.insert(kCropToolKey, m_cropTool->isChecked());
    // The aspect ratio is saved as its list index, not as the ratio value.
    state.insert(kAspectRatioKey, m_aspectRatio->currentAspectRatioIndex());
    QVariantMap correctionType;
    correctionType.insert(kCurrentIndexKey, m_correctionType->currentIndex());
    state.insert(kCorrectionTypeKey, correctionType);
    state.insert(kConstrainKey, m_constrainToImage->isChecked());
    return writeStateBlob(state);
}

// A restored look reaches neither the host nor the undo stack.
void CCropSettings::deserializeUI(const QByteArray& bytes)
{
    // Every key is optional. A key missing from the blob leaves that control as it is.
    const StateMap state = readStateBlob(bytes);
    if (state.contains(kCropToolKey)) {
        const QSignalBlocker blocker(m_cropTool);
        m_cropTool->setChecked(state.value(kCropToolKey).toBool());
    }
    if (state.contains(kAspectRatioKey)) {
        const QSignalBlocker blocker(m_aspectRatio);
        m_aspectRatio->setCurrentAspectRatioIndex(state.value(kAspectRatioKey).toInt());
    }
    if (state.contains(kCorrectionTypeKey)) {
        const QVariantMap correctionType = state.value(kCorrectionTypeKey).toMap();
        // No blocker is needed here, because the panel listens to this box only through activated.
        if (correctionType.contains(kCurrentIndexKey))
            m_correctionType->setCurrentIndex(correctionType.value(kCurrentIndexKey).toInt());
    }
    if (state.contains(kConstrainKey)) {
        const QSignalBlocker blocker(m_constrainToImage);
        m_constrainToImage->setChecked(state.value(kConstrainKey).toBool());
    }
}
