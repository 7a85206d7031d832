// The perspective module's identity, its on/off switch and its resets.

#include "qzKeystoningCorrection/keystoningCorrection.h"

#include "interfaces/IProcessEngine.h"
#include "interfaces/correctionIds.h"
#include "interfaces/correctionModuleHost.h"
#include "Orvo/ParameterKeys.h"
#include "qzKeystoningCorrection/keystoningSettings.h"
#include "processEngine/processEngine.h"
#include "utilsDll/logging.h"

#include <QGraphicsItemGroup>

namespace {

// What the engine last rendered with, or the neutral value when the key is
// absent (a state restored before any render carries none).
int lastRenderedValue(const Orvo::Dictionary& parameters, const char* key, int neutral)
{
    // AsInt sets read to say whether the key gave an int; otherwise the neutral value is returned,
    // so a missing kKeystoningBlendingIntensity gives 100 rather than 0.
    bool read = false;
    const int value = parameters.GetValueForKey(key).AsInt(&read);
    return read ? value : neutral;
}

} // namespace

CKeystoningCorrection::CKeystoningCorrection(const LinePointPixmaps* pixmaps, int order)
    : CBaseKeystoningCorrection(pixmaps, order)
{
    // Both item sets start empty; their handles are built only in doInitialize.
    setItemSets(std::make_unique<CCorrectionItems>(), std::make_unique<CCorrectionItems>());
}

CKeystoningCorrection::~CKeystoningCorrection() = default;

bool CKeystoningCorrection::isEqual(const QByteArray& first, const QByteArray& second)
{
    // Two states match only when their blobs are identical byte for byte.
    return first == second;
}

QString CKeystoningCorrection::id()
{
    return CorrectionId::Keystoning;
}

bool CKeystoningCorrection::isShownInSettingsWidget()
{
    return true;
}

QString CKeystoningCorrection::moduleDisplayName()
{
    return tr("PERSPECTIVE");
}

QWidget* CKeystoningCorrection::createSettingsWidget(QWidget* parent)
{
    auto* panel = new CKeystoningSettings(this, parent);
    // resetModule emits resetModuleUI, which this connection turns into the panel's moduleReseted,
    // so the panel's controls go back together with the module's remembered values.
    connect(this, &CKeystoningCorrection::resetModuleUI, panel, &CKeystoningSettings::moduleReseted);
    return panel;
}

void CKeystoningCorrection::doInitialize()
{
    // The before set is current until setSingleMode or setSplitedMode picks a view.
    setCurrentItems(beforeItems());
    auto* engine = qobject_cast<CProcessEngine*>(host()->processEngine()->getQObject());
    ASSERT_X(engine, "the host hands out the process engine");
    // Without an engine initialization still goes on, but the after handles will never follow a
    // render.
    if (engine)
        connect(engine, &CProcessEngine::transformOutParamsChanged, this,
                &CKeystoningCorrection::transformOutParamsChanged);
    initializeSceneItems(host()->beforeSceneItemsGroup(id()), beforeItems(), QStringLiteral("BeforeKeystoning"));
    initializeSceneItems(host()->afterSceneItemsGroup(id()), afterItems(), QStringLiteral("AfterKeystoning"));
    // The after handles are kept inside the picture only once initializeSceneItems has given the
    // set its handles.
    if (afterItems()->leftTop)
        afterItems()->setConstrainToImage(true);
    setToolColor(toolColor());
    setHorizontalLinesColor(horizontalLinesColor());
}

void CKeystoningCorrection::setModuleActivity(bool on)
{
    // Nothing is sent when the base's flag setter returns false.
    if (!setModuleActivityFlag(on))
        return;
    IProcessEngine* engine = host()->processEngine();
    Orvo::Dictionary parameters;
    // Switching on sends the remembered slider values, then the current tool's handles; with no
    // tool applyPartially adds nothing.
    if (on) {
        parameters.SetValueForKey(Orvo::Keys::kKeystoningActive, true);
        parameters.SetValueForKey(Orvo::Keys::kKeystoningUpDown, m_upDown);
        parameters.SetValueForKey(Orvo::Keys::kKeystoningLeftRight, m_leftRight);
        parameters.SetValueForKey(Orvo::Keys::kKeystoningHVRatio, m_hvRatio);
        parameters.SetValueForKey(Orvo::Keys::kKeystoningBlendingIntensity, m_intensity);
        engine->addCEDictionaryParameters(parameters);
        applyPartially();
        return;
    }

    // The horizon module drives the same engine correction: it stays on for it.
    const boost::shared_ptr<ICorrectionModuleInterface> horizon = host()->module(CorrectionId::Horizon);
    // Active is cleared only when a horizon module exists and is off; with no horizon module the
    // key is not sent at all.
    if (horizon && !horizon->moduleActivity())
        parameters.SetValueForKey(Orvo::Keys::kKeystoningActive, false);
    // The rendered values are remembered before the engine is neutralised: if UpDown last rendered
    // at 40, the engine now gets 0 while m_upDown keeps 40 for the next switch-on.
    const Orvo::Dictionary rendered = engine->getLastTransformInParams();
    m_upDown = lastRenderedValue(rendered, Orvo::Keys::kKeystoningUpDown, 0);
    m_leftRight = lastRenderedValue(rendered, Orvo::Keys::kKeystoningLeftRight, 0);
    m_hvRatio = lastRenderedValue(rendered, Orvo::Keys::kKeystoningHVRatio, 0);
    m_intensity = lastRenderedValue(rendered, Orvo::Keys::kKeystoningBlendingIntensity, 100);
    parameters.SetValueForKey(Orvo::Keys::kKeystoningMode, "");
    parameters.SetValueForKey(Orvo::Keys::kKeystoningUpDown, 0);
    parameters.SetValueForKey(Orvo::Keys::kKeystoningLeftRight, 0);
    parameters.SetValueForKey(Orvo::Keys::kKeystoningHVRatio, 0);
    parameters.SetValueForKey(Orvo::Keys::kKeystoningBlendingIntensity, 100);
    engine->addCEDictionaryParameters(parameters);
    hideSceneItemGroups();
}

void CKeystoningCorrection::resetModule()
{
    m_changedByTool = false;
    m_changedBySlider = false;
    if (!host())
        return;
    // While this module is current its tool stays and only its handles go back; otherwise the tool
    // is forgotten, the next activation places the handles afresh, the engine's mode is cleared
    // and both handle groups are hidden.
    if (host()->currentCorrectionId() == id()) {
        resetCurrentCorrection();
    } else {
        resetItemsPositions(beforeItems());
        resetItemsPositions(afterItems());
        // An active module sends the quarter-point handles, so the picture follows the reset.
        if (moduleActivity())
            applyPartially();
        m_firstUsage = true;
        m_toolType = NoTool;
        host()->processEngine()->onCEPropertyStringChanged(Orvo::Keys::kKeystoningMode, QString());
        for (QGraphicsItemGroup* group : {host()->beforeSceneItemsGroup(id()), host()->afterSceneItemsGroup(id())}) {
            if (group)
                group->hide();
        }
    }
    // The remembered slider values go back to neutral in both branches.
    m_upDown = 0;
    m_leftRight = 0;
    m_hvRatio = 0;
    m_intensity = 100;
    emit resetModuleUI();
}

void CKeystoningCorrection::resetCurrentCorrection()
{
    resetItemsPositions(beforeItems());
    resetItemsPositions(afterItems());
    // The same tool is activated again, so its colours and shown handles are refreshed over the
    // reset positions.
    activateTool(m_toolType);
    syncItemsPositions(beforeItems(), afterItems(), 0);
}

void CKeystoningCorrection::resetForNewImage()
{
    resetModule();
    dropPendingState();
    hideSceneItemGroups();
    emit resetForNewImageSignal();
}
