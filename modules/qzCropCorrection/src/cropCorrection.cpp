// The crop module's set-up, its panels and the pieces of the module interface
// that need nothing of the crop's state.

#include "qzCropCorrection/cropCorrection.h"

#include "baseUIPanelWidget/outsidePanelWidget.h"
#include "correctionModuleHost/correctionModuleHost.h"
#include "interfaces/correctionIds.h"
#include "processEngine/processEngine.h"
#include "qzCropCorrection/cropGraphicsRect.h"
#include "qzCropCorrection/cropOverlayOpacitySlider.h"
#include "qzCropCorrection/cropOverlayRect.h"
#include "qzCropCorrection/cropSettings.h"
#include "qzCropCorrection/cropSizeLabel.h"
#include "qzCropCorrection/cropToolPane.h"
#include "utilsDll/logging.h"
#include "utilsDll/settings.h"

#include "cropSettingsKeys.h"

#include <QGraphicsItemGroup>
#include <QGraphicsScene>

CCropCorrection::CCropCorrection(int order) : CBaseCorrectionModule(order)
{
}

// The frame, the mask and the label belong to the scene; the controller is a child.
CCropCorrection::~CCropCorrection() = default;

QString CCropCorrection::id()
{
    return CorrectionId::Crop;
}

bool CCropCorrection::isEqual(const QByteArray& first, const QByteArray& second)
{
    return first == second;
}

IProcessEngine* CCropCorrection::engine() const
{
    return host() ? host()->processEngine() : nullptr;
}

// The engine connections come first, so the crop follows the engine's results and quarter turns.
// Then the controller is built on the host's item group, and the mask and the size label both
// listen to its cropRectChanged. The default state is set last, once every piece it touches
// exists.
void CCropCorrection::doInitialize()
{
    ICorrectionModuleHost* moduleHost = host();
    ASSERT_X_RETURN(moduleHost, "the crop module starts with its host");
    IProcessEngine* processEngine = engine();
    auto* engineObject = qobject_cast<CProcessEngine*>(processEngine ? processEngine->getQObject() : nullptr);
    // Without the engine object the module still builds its items, but it never hears of the
    // engine's results or turns.
    ASSERT_X(engineObject, "the crop follows the process engine's results");
    if (engineObject) {
        connect(engineObject, &CProcessEngine::transformOutParamsChanged, this,
                &CCropCorrection::transformOutParamsChanged);
        connect(engineObject, &CProcessEngine::rotationProcessed, this, &CCropCorrection::onPictureTurned);
    }

    // May be null; the scene connection below is made only when the group belongs to a scene.
    QGraphicsItemGroup* items = moduleHost->afterSceneItemsGroup(id());
    m_cropGraphicsRect = new CCropGraphicsRect(this, items, this);

    auto* overlay = new CCropOverlayRect(QStringLiteral("overlayRect"));
    m_overlayRect = overlay;
    // The mask starts at the opacity last stored by the tool pane's slider, or 100 when none is
    // stored.
    overlay->setBackgroundOpacity(CropOverlayOpacitySlider::savedOpacity());
    connect(m_cropGraphicsRect, &CCropGraphicsRect::cropRectChanged, overlay, &CCropOverlayRect::onCropRectChanged);
    // Lets the mask hide itself when the cropped picture changes the scene, once the flag is set.
    if (QGraphicsScene* scene = items ? items->scene() : nullptr)
        connect(scene, &QGraphicsScene::sceneRectChanged, overlay, &CCropOverlayRect::sceneRectChanged);
    moduleHost->addItemToAfterScene(overlay);

    m_cropSizeLabel = new CCropSizeLabel(items, QStringLiteral("CropSizeLabel"));
    connect(m_cropGraphicsRect, &CCropGraphicsRect::cropRectChanged, m_cropSizeLabel.data(),
            &CCropSizeLabel::onCropRectChanged);

    auto* hostObject = qobject_cast<CCorrectionModuleHost*>(moduleHost->getQObject());
    ASSERT_X(hostObject, "modules are registered with the module host");
    if (hostObject)
        connect(hostObject, &CCorrectionModuleHost::correctionOrModuleStateIsChanged, this,
                &CCropCorrection::updateParametersInCE);

    // applyRatio(0) asks for the picture's own ratio; it does nothing until a picture is loaded.
    setAutoCrop(true);
    setShowGrid(true);
    applyRatio(0);
    overlay->show();
}

QWidget* CCropCorrection::createToolPaneWidget(QWidget* parent)
{
    auto* pane = new CCropToolPane(parent, host(), id());
    // Kept so later code can reach the pane; the pane's grid box and opacity slider drive the
    // controller and the mask directly.
    m_toolPane = pane;
    connect(pane, &CCropToolPane::showGrid, this, &CCropCorrection::setShowGrid);
    if (m_overlayRect)
        connect(pane, &CCropToolPane::backgroundOpacityChanged, m_overlayRect.data(),
                &CCropOverlayRect::setBackgroundOpacity);
    // May already turn the grid off through the connection just made.
    pane->restoreShowGridSetting();
    return pane;
}

COutsidePanelWidget* CCropCorrection::createOutsidePanelWidget(QWidget* parent)
{
    return new COutsidePanelWidget(parent);
}

QWidget* CCropCorrection::createSettingsWidget(QWidget* parent)
{
    auto* panel = new CCropSettings(this, parent);
    // The panel redraws itself from the module's state whenever a reset emits resetModuleUI.
    connect(this, &CCropCorrection::resetModuleUI, panel, &CCropSettings::moduleReseted);
    return panel;
}

void CCropCorrection::updateToolPaneIcon(QLayout*)
{
}

void CCropCorrection::setSingleMode()
{
}

void CCropCorrection::setSplitedMode()
{
}

bool CCropCorrection::isShownInSettingsWidget()
{
    return true;
}

QString CCropCorrection::moduleDisplayName()
{
    return tr("Crop");
}

// The signal is emitted even while the controller does not exist yet.
void CCropCorrection::setShowGrid(bool show)
{
    if (m_cropGraphicsRect)
        m_cropGraphicsRect->setShowGrid(show);
    emit cropShowGridChanged(show);
}

void CCropCorrection::showCropSizeLabel()
{
    if (m_cropSizeLabel)
        m_cropSizeLabel->showForAWhile();
}

void CCropCorrection::onUpdateCropSizeLabelUnits()
{
    // Both steps need the label: updateSize sets the text and the width that updatePosition relies
    // on to keep the label inside the scene.
    if (!m_cropSizeLabel)
        return;
    m_cropSizeLabel->updateSize();
    m_cropSizeLabel->updatePosition();
}

NormalizedCropRect CCropCorrection::cropRect() const
{
    // Gives the whole picture, 0 to 1 on both axes, while no controller exists.
    return m_cropGraphicsRect ? m_cropGraphicsRect->normalizedCropRect() : NormalizedCropRect();
}

QString CCropCorrection::cropTypeName() const
{
    // These strings are the same arguments that touchAdditionalControl takes as host actions.
    return m_cropTypeIsAuto ? QStringLiteral("autoCrop") : QStringLiteral("manualCrop");
}

bool CCropCorrection::isConstrainToImage() const
{
    return m_constrainToImage;
}

bool CCropCorrection::isRatioPreserved() const
{
    return m_ratioIsPreserved;
}

bool CCropCorrection::isRatioSent() const
{
    return m_ratioSent;
}

bool CCropCorrection::isCropToolCurrent()
{
    // False while the module has no host.
    return host() && host()->currentCorrectionId() == CorrectionId::Crop;
}

// Read back by isEnabledInSettings when a new picture's first result arrives.
void CCropCorrection::saveEnabledSetting(bool enabled)
{
    ORVO_lmrv2::CSettings settings;
    settings.beginGroup(kCropSettingsGroup);
    settings.setValue(kCropEnabledKey, enabled);
}

bool CCropCorrection::isEnabledInSettings() const
{
    ORVO_lmrv2::CSettings settings;
    settings.beginGroup(kCropSettingsGroup);
    // True when nothing has been stored, so the crop starts switched on.
    return settings.value(kCropEnabledKey, true).toBool();
}
