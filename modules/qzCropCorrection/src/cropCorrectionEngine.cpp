// The crop module and the engine: the crop parameters for the tool now open,
// Apply, the engine's results, and the aspect ratio.

#include "qzCropCorrection/cropCorrection.h"

#include "interfaces/correctionIds.h"
#include "interfaces/correctionModuleHost.h"
#include "interfaces/IProcessEngine.h"
#include "interfaces/userActivities.h"
#include "Orvo/ParameterKeys.h"
#include "qzCropCorrection/cropGraphicsRect.h"
#include "qzCropCorrection/cropOverlayRect.h"
#include "cropSettingsKeys.h"
#include "utilsDll/debugOutput.h"
#include "utilsDll/logging.h"
#include "utilsDll/settings.h"

#include <QDebug>
#include <QGraphicsItemGroup>

#include <optional>

namespace {

// The tools that change the picture's geometry: while one is open the engine
// renders the picture uncropped.
bool isGeometricTool(const QString& correctionId)
{
    return correctionId == CorrectionId::Crop || correctionId == CorrectionId::Horizon
           || correctionId == CorrectionId::Keystoning;
}

} // namespace

void CCropCorrection::updateParametersInCE()
{
    ICorrectionModuleHost* moduleHost = host();
    IProcessEngine* processEngine = engine();
    if (!moduleHost || !processEngine)
        return;
    const QString current = moduleHost->currentCorrectionId();
    const bool cropCurrent = current == CorrectionId::Crop;
    QGraphicsItemGroup* items = moduleHost->afterSceneItemsGroup(id());
    if (items && items->isVisible() != cropCurrent) {
        items->setVisible(cropCurrent);
        if (cropCurrent && m_cropGraphicsRect)
            m_cropGraphicsRect->releaseFocus();
    }

    Orvo::Dictionary parameters;
    if (isGeometricTool(current)) {
        parameters.SetValueForKey(Orvo::Keys::kCropActive, false);
        if (moduleHost->moduleActivity(CorrectionId::Crop) && m_overlayRect) {
            m_overlayRect->show();
            m_overlayRect->setHideOnSceneRectChange(false);
        }
    } else {
        parameters.SetValueForKey(Orvo::Keys::kCropActive, moduleHost->moduleActivity(CorrectionId::Crop));
        if (m_overlayRect) {
            m_overlayRect->hide();
            m_overlayRect->setHideOnSceneRectChange(true);
        }
    }
    parameters.SetValueForKey(Orvo::Keys::kCropAuto, m_cropTypeIsAuto);
    processEngine->addCEDictionaryParameters(parameters);

    const bool engineIsAuto = processEngine->getLastTransformInParams().GetValueForKey(Orvo::Keys::kCropAuto).AsBool();
    ASSERT_X(engineIsAuto == m_cropTypeIsAuto, "the engine crops the way the module says");
}

void CCropCorrection::applyCorrection(bool*)
{
    updateParametersInCE();
    IProcessEngine* processEngine = engine();
    if (!processEngine)
        return;
    Orvo::Dictionary parameters;
    parameters.SetValueForKey(Orvo::Keys::kCropActive, true);
    parameters.SetValueForKey(Orvo::Keys::kCropAuto, m_cropTypeIsAuto);
    if (!m_cropTypeIsAuto && m_cropGraphicsRect) {
        m_lastUsedManualCropRect = m_cropGraphicsRect->normalizedCropRect();
        m_lastUsedManualCropRectIsInitialized = true;
        processEngine->setCropRect(m_lastUsedManualCropRect.toRect());
    }
    processEngine->addCEDictionaryParameters(parameters);
}

void CCropCorrection::activateSpecificCorrection(const QString&)
{
    if (!m_cropTypeIsAuto)
        setCropRectSilently(m_lastUsedManualCropRect);
    updateParametersInCE();
    if (m_cropGraphicsRect)
        m_cropGraphicsRect->releaseFocus();
}

void CCropCorrection::setModuleActivity(bool on)
{
    if (!setModuleActivityFlag(on))
        return;
    saveEnabledSetting(on);
    updateParametersInCE();
    if (!on && host())
        if (QGraphicsItemGroup* items = host()->afterSceneItemsGroup(id()))
            items->hide();
    if (m_overlayRect)
        m_overlayRect->setVisible(on);
}

// The first result of a new picture applies the saved settings; an automatic
// crop follows the engine's rectangle; a constrained manual crop that the
// picture no longer holds becomes automatic.
void CCropCorrection::transformOutParamsChanged()
{
    if (m_deferredStatePending) {
        m_deferredStatePending = false;
        restoreDeferredState(m_deferredState);
    }
    if (m_imageSetUpPending) {
        m_imageSetUpPending = false;
        ORVO_lmrv2::CSettings settings;
        settings.beginGroup(kCropSettingsGroup);
        m_constrainToImage = settings.value(kCropConstrainKey, false).toBool();
        if (m_cropGraphicsRect)
            m_cropGraphicsRect->setConstrainToImage(m_constrainToImage);
        if (host())
            host()->makeAction(id(),
                               isEnabledInSettings() ? UserActivity::ModuleActivate : UserActivity::ModuleDeactivate,
                               QString());
    }
    if (m_cropTypeIsAuto) {
        m_lastUsedAutoCropRect = autoCropRect();
        setCropRectSilently(m_lastUsedAutoCropRect);
    }
    if (m_constrainToImage && m_cropGraphicsRect && !m_cropGraphicsRect->isCropRectInsideImage() && isCropToolCurrent()
        && !m_cropTypeIsAuto)
        requestAutoCrop();
}

// The engine's ratio is the shape of the picture as shown: a quarter turn
// turns the crop with the picture, or the turned picture would be cut to the
// shape it had before. A free ratio has no shape to turn.
void CCropCorrection::onPictureTurned(RotationDirections::RotationDirectionsEnum turns)
{
    if (turns % 2 == 0)
        return;
    const qreal inForce = engineCropRatio();
    if (inForce > 0)
        setRatio(1 / inForce);
}

NormalizedCropRect CCropCorrection::autoCropRect()
{
    IProcessEngine* processEngine = engine();
    const QRectF rect = processEngine ? processEngine->getAutoCropRect() : QRectF();
    if (!rect.isValid())
        return NormalizedCropRect();
    NormalizedCropRect crop = NormalizedCropRect::fromRect(rect);
    crop.left = qMax(crop.left, 0.0);
    crop.top = qMax(crop.top, 0.0);
    crop.right = qMin(crop.right, 1.0);
    crop.bottom = qMin(crop.bottom, 1.0);
    return crop;
}

void CCropCorrection::setCropRectSilently(const NormalizedCropRect& rect)
{
    m_ignoreCropRectMoving = true;
    if (m_cropGraphicsRect)
        m_cropGraphicsRect->setCropRect(rect.left, rect.top, rect.right, rect.bottom);
    m_ignoreCropRectMoving = false;
}

// The chosen ratio keeps the crop's orientation: upright while the crop in
// force is upright, else the picture's.
void CCropCorrection::applyRatio(qreal value)
{
    IProcessEngine* processEngine = engine();
    if (!processEngine || !processEngine->isPictureLoaded())
        return;
    // The picture's own ratio is that of the picture as shown: a portrait stored
    // sideways and turned upright by its camera orientation is a portrait.
    const QSize stored = processEngine->getOriginalImageSize();
    const QSize picture = processEngine->getCurrentImageRotation() % 2 != 0 ? stored.transposed() : stored;
    const bool uprightPicture = !picture.isEmpty() && qreal(picture.width()) / picture.height() < 1;
    if (value == 0) {
        m_ratioIsPreserved = true;
        if (!picture.isEmpty()) {
            value = qreal(picture.width()) / picture.height();
            if (value < 1)
                value = 1 / value;
        }
    } else {
        m_ratioIsPreserved = false;
    }
    if (value > 0) {
        const qreal inForce = engineCropRatio();
        if (inForce > 0 && inForce < 1)
            value = 1 / value;
        else if ((inForce <= 0 || inForce == 1) && uprightPicture)
            value = 1 / value;
    }
    setRatio(value);
}

void CCropCorrection::setRatio(qreal ratio)
{
    IProcessEngine* processEngine = engine();
    if (!host() || !processEngine || processEngine->getLastTransformInParams().IsEmpty())
        return;
    qCDebug(ORVO_lmrv2::developerOutput) << "in setRatio" << m_ratioSent;
    const std::optional<qreal> inForce = cropRatioInEngine();
    if (inForce && qFuzzyCompare(*inForce, ratio) && m_ratioSent)
        return;

    Orvo::Dictionary parameters;
    parameters.SetValueForKey(Orvo::Keys::kCropRatio, double(ratio));
    qCDebug(ORVO_lmrv2::developerOutput) << "CropRatio: " << ratio;
    m_ratioSent = true;
    processEngine->addCEDictionaryParameters(parameters);
    // The picture's own ratio alone does not make the picture changed.
    processEngine->setIgnoreCropRatio(m_ratioIsPreserved);
    if (!m_cropGraphicsRect)
        return;
    if (m_cropTypeIsAuto)
        m_cropGraphicsRect->setCropRatio(ratio);
    else
        m_cropGraphicsRect->setCropRatioAndMoveRect(ratio);
}

// Sent in single precision, as the frame's turn computes it.
void CCropCorrection::invertCropRatio()
{
    IProcessEngine* processEngine = engine();
    const qreal inForce = engineCropRatio();
    if (!processEngine || inForce == 0)
        return;
    const double inverted = double(float(1 / inForce));
    Orvo::Dictionary parameters;
    parameters.SetValueForKey(Orvo::Keys::kCropRatio, inverted);
    qCDebug(ORVO_lmrv2::developerOutput) << "CropRatio: " << inverted;
    m_ratioSent = true;
    processEngine->addCEDictionaryParameters(parameters);
}

qreal CCropCorrection::engineCropRatio()
{
    return cropRatioInEngine().value_or(0);
}

std::optional<qreal> CCropCorrection::cropRatioInEngine() const
{
    IProcessEngine* processEngine = engine();
    if (!processEngine)
        return std::nullopt;
    bool isNumber = false;
    const qreal ratio =
        processEngine->getLastTransformInParams().GetValueForKey(Orvo::Keys::kCropRatio).AsDouble(&isNumber);
    if (!isNumber)
        return std::nullopt;
    return ratio;
}
