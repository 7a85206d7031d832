// The horizon module's identity, its on/off switch, its resets and its
// panels.

#include "qzHorizonCorrection/horizonCorrection.h"

#include "interfaces/IProcessEngine.h"
#include "interfaces/correctionIds.h"
#include "interfaces/correctionModuleHost.h"
#include "Orvo/ParameterKeys.h"
#include "processEngine/processEngine.h"
#include "qzBaseCorrection/edge.h"
#include "qzBaseCorrection/rectangleNode.h"
#include "qzHorizonCorrection/horizonCorrectionItems.h"
#include "qzHorizonCorrection/horizonSettings.h"
#include "qzHorizonCorrection/horizonToolPane.h"
#include "utilsDll/logging.h"
#include "utilsDll/settings.h"

#include <QGraphicsItemGroup>
#include <QGraphicsScene>
#include <QLayout>

namespace {

// Settings key for the edge colour, stored as a colour name string. toolColor falls back to blue
// when the key is unset.
const char kToolColorKey[] = "OrvoEdgePenColor";

} // namespace

CHorizonCorrection::CHorizonCorrection(const LinePointPixmaps* pixmaps, int order)
    : CBaseKeystoningCorrection(pixmaps, order)
{
    // Both sets are created as CHorizonCorrectionItems. beforeLine and afterLine depend on this
    // for their static_cast.
    setItemSets(std::make_unique<CHorizonCorrectionItems>(), std::make_unique<CHorizonCorrectionItems>());
}

CHorizonCorrection::~CHorizonCorrection() = default;

bool CHorizonCorrection::isEqual(const QByteArray& first, const QByteArray& second)
{
    // Byte-for-byte comparison: two states count as equal only when their serialized forms are
    // identical.
    return first == second;
}

QString CHorizonCorrection::id()
{
    return CorrectionId::Horizon;
}

bool CHorizonCorrection::isShownInSettingsWidget()
{
    return true;
}

QString CHorizonCorrection::moduleDisplayName()
{
    return tr("HORIZON");
}

CHorizonCorrectionItems* CHorizonCorrection::beforeLine() const
{
    return static_cast<CHorizonCorrectionItems*>(beforeItems());
}

CHorizonCorrectionItems* CHorizonCorrection::afterLine() const
{
    return static_cast<CHorizonCorrectionItems*>(afterItems());
}

void CHorizonCorrection::doInitialize()
{
    setCurrentItems(beforeItems());
    // transformOutParamsChanged moves the after line after each render. If the cast fails, no
    // connection is made and the lines stop following renders.
    auto* engine = qobject_cast<CProcessEngine*>(host()->processEngine()->getQObject());
    ASSERT_X(engine, "the host hands out the process engine");
    if (engine)
        connect(engine, &CProcessEngine::transformOutParamsChanged, this,
                &CHorizonCorrection::transformOutParamsChanged);
    initializeSceneItems(host()->beforeSceneItemsGroup(id()), beforeItems(), QStringLiteral("BeforeHorizon"));
    initializeSceneItems(host()->afterSceneItemsGroup(id()), afterItems(), QStringLiteral("AfterHorizon"));
    // leftTop is checked first, so the constraint is set only once the after set has its nodes.
    if (afterItems()->leftTop)
        afterItems()->setConstrainToImage(true);
    // Writes the stored colour back and paints both sets' edges with it, so both start in the same
    // colour.
    setToolColor(toolColor());
    // The module relays every dispatch of the host.
    connect(this, &CBaseCorrectionModule::correctionOrModuleStateIsChanged, this, &CHorizonCorrection::relayoutTools);
}

void CHorizonCorrection::setModuleActivity(bool on)
{
    if (!setModuleActivityFlag(on))
        return;
    IProcessEngine* engine = host()->processEngine();
    // Turning on marks keystoning active and sends the current angle through applyToEngine.
    // Turning off sends a zero horizon angle and hides the scene items.
    if (on) {
        engine->onCEPropertyBoolChanged(Orvo::Keys::kKeystoningActive, true);
        applyToEngine();
        return;
    }
    // The perspective module drives the same engine correction: it stays on for it.
    Orvo::Dictionary parameters;
    if (!host()->moduleActivity(CorrectionId::Keystoning))
        parameters.SetValueForKey(Orvo::Keys::kKeystoningActive, false);
    // The zero angle goes in the same dictionary as the optional inactive flag, so the engine gets
    // both in one call.
    parameters.SetValueForKey(Orvo::Keys::kKeystoningHorizon, 0.0);
    engine->addCEDictionaryParameters(parameters);
    hideSceneItemGroups();
}

void CHorizonCorrection::touchAdditionalControl(const QString&)
{
    sendChangeMarkers();
}

void CHorizonCorrection::sendChangeMarkers()
{
    IProcessEngine* engine = host()->processEngine();
    // Markers are only ever set to true here. Removing them is left to clearChangeMarkers.
    if (m_changedByTool)
        engine->onCEPropertyBoolChanged(Orvo::Keys::kHorizonChangedByTool, true);
    if (m_changedBySlider)
        engine->onCEPropertyBoolChanged(Orvo::Keys::kHorizonChangedBySlider, true);
}

void CHorizonCorrection::clearChangeMarkers()
{
    IProcessEngine* engine = host()->processEngine();
    // Both engine properties are removed and both flags cleared, so the next sendChangeMarkers
    // reports only changes made after this call.
    engine->removeCEProperty(Orvo::Keys::kHorizonChangedByTool);
    engine->removeCEProperty(Orvo::Keys::kHorizonChangedBySlider);
    m_changedByTool = false;
    m_changedBySlider = false;
}

void CHorizonCorrection::applyCorrection(bool* partially)
{
    // Does nothing while the module is off. *partially receives whether the engine took the
    // parameters.
    if (!moduleActivity())
        return;
    const bool applied = applyToEngine();
    sendChangeMarkers();
    if (partially)
        *partially = applied;
    hideSceneItemGroups();
}

void CHorizonCorrection::resetCurrentCorrection()
{
    const int tool = m_correctionMode;
    // restartTool places the default line and zeroes both angles, and activateTool shows it again.
    // m_resetTool then asks the next transformOutParamsChanged to place the default line once
    // more.
    restartTool(tool);
    activateTool(tool);
    clearChangeMarkers();
    m_resetTool = true;
}

void CHorizonCorrection::resetModule()
{
    clearChangeMarkers();
    if (host()->currentCorrectionId() == id()) {
        resetCurrentCorrection();
    } else {
        restartTool(m_correctionMode);
        if (moduleActivity())
            applyToEngine();
        m_correctionMode = NoHorizonTool;
        for (QGraphicsItemGroup* group : {host()->beforeSceneItemsGroup(id()), host()->afterSceneItemsGroup(id())}) {
            if (group)
                group->hide();
        }
    }
    // The settings panel receives this through the connection made in createSettingsWidget.
    emit resetModuleUI();
}

void CHorizonCorrection::resetForNewImage()
{
    // Resets as resetModule does, then also drops pending state and hides the groups, whichever
    // module is current.
    resetModule();
    dropPendingState();
    hideSceneItemGroups();
}

void CHorizonCorrection::setSingleMode()
{
    // Only with a tool open and this module current are the groups reshown for the single view and
    // the angle applied.
    if (m_correctionMode != NoHorizonTool && host()->currentCorrectionId() == id()) {
        showItemGroupsForView(true);
        applyPartially();
    }
    // The after set becomes current, and Preview is visible but disabled until a line move enables
    // it.
    setCurrentItems(afterItems());
    emit setPreviewButtonEnabled(false);
    emit setPreviewButtonVisible(true);
}

void CHorizonCorrection::setSplitedMode()
{
    if (m_correctionMode != NoHorizonTool && host()->currentCorrectionId() == id()) {
        showItemGroupsForView(false);
        applyPartially();
    }
    // The before set becomes current and Preview is hidden, since moves on the before picture
    // apply at once in sceneItemMoved.
    setCurrentItems(beforeItems());
    emit setPreviewButtonEnabled(false);
    emit setPreviewButtonVisible(false);
}

QWidget* CHorizonCorrection::createSettingsWidget(QWidget* parent)
{
    // The panel is parented to parent. resetModuleUI is wired to it so that module resets reach
    // its controls.
    auto* panel = new CHorizonSettings(this, parent);
    connect(this, &CHorizonCorrection::resetModuleUI, panel, &CHorizonSettings::moduleReseted);
    return panel;
}

QColor CHorizonCorrection::toolColor() const
{
    ORVO_lmrv2::CSettings settings;
    return QColor(settings.value(kToolColorKey, QColor(Qt::blue).name()).toString());
}

void CHorizonCorrection::setToolColor(QColor color)
{
    {
        ORVO_lmrv2::CSettings settings;
        settings.setValue(kToolColorKey, color.name());
    }
    // Both sets are recoloured, not only the current one, so switching views keeps one colour.
    for (CCorrectionItems* items : {beforeItems(), afterItems()})
        items->setEdgesColor(color);
    updateCurrentScene();
}

QPixmap CHorizonCorrection::toolIcon() const
{
    // The icon follows the current mode. With no tool, it asserts and returns an empty pixmap.
    switch (m_correctionMode) {
    case HorizontalHorizonTool:
        return QPixmap(QStringLiteral(":/icons/horizon/level-horizontal-no-border.png"));
    case VerticalHorizonTool:
        return QPixmap(QStringLiteral(":/icons/horizon/level-vertical-no-border.png"));
    default:
        ASSERT_X(false, "the tool pane is shown without a tool");
        return QPixmap();
    }
}

// Only one pane is ever wired to the module: the previous one goes at once.
QWidget* CHorizonCorrection::createToolPaneWidget(QWidget* parent)
{
    if (m_toolPane) {
        // Connections are cut in both directions before deletion, so the module never signals into
        // a deleted pane.
        m_toolPane->disconnect(this);
        disconnect(m_toolPane);
        delete m_toolPane;
    }
    auto* pane = new CHorizonToolPane(parent, this);
    m_toolPane = pane;
    pane->setToolIcon(toolIcon());
    pane->setColorSwatch(toolColor());
    connect(pane, &CHorizonToolPane::onColorChanged, this, &CHorizonCorrection::setToolColor);
    connect(this, &CHorizonCorrection::setPreviewButtonEnabled, pane, &CHorizonToolPane::onSetPreviewButtonEnabled);
    connect(this, &CHorizonCorrection::setPreviewButtonVisible, pane, &CHorizonToolPane::onSetPreviewButtonVisible);
    connect(this, &CHorizonCorrection::serializeToolPaneData, pane, &CHorizonToolPane::onSerializeToolPaneData);
    connect(this, &CHorizonCorrection::deserializeToolPaneData, pane, &CHorizonToolPane::onDeserializeToolPaneData);
    connect(pane, &CHorizonToolPane::preview, this,
            static_cast<void (CHorizonCorrection::*)()>(&CHorizonCorrection::applyManuallyPartially));
    emit setPreviewButtonEnabled(false);
    // A new pane starts with Preview disabled, and shows it only while the after set is current.
    emit setPreviewButtonVisible(isCurrentSceneItemsAfter());
    return pane;
}

void CHorizonCorrection::updateToolPaneIcon(QLayout* layout)
{
    if (!layout)
        return;
    ASSERT_X(layout->count() == 1, "the tool area holds one pane");
    // The first layout item must be the horizon pane. Otherwise the assertion fails and the icon
    // is left unchanged.
    auto* pane = layout->count() > 0 ? qobject_cast<CHorizonToolPane*>(layout->itemAt(0)->widget()) : nullptr;
    ASSERT_X_RETURN(pane, "the tool area holds the horizon pane");
    pane->setToolIcon(toolIcon());
}
