// What the user does to the crop besides opening and applying the tool: the
// panel's controls, moving the frame, and the two resets.

#include "qzCropCorrection/cropCorrection.h"

#include "cropSettingsKeys.h"
#include "interfaces/correctionModuleHost.h"
#include "interfaces/IProcessEngine.h"
#include "interfaces/userActivities.h"
#include "Orvo/ParameterKeys.h"
#include "qzCropCorrection/cropGraphicsRect.h"
#include "qzCropCorrection/cropOverlayRect.h"
#include "utilsDll/settings.h"

#include <cmath>
#include <optional>

namespace {

// A ratio as text: a finite ratio above 0, 0 for the picture's own, or -1
// for a free ratio. Nothing else reaches the engine.
std::optional<qreal> ratioFromText(const QString& text)
{
    bool isNumber = false;
    const qreal value = text.toDouble(&isNumber);
    if (!isNumber || !std::isfinite(value))
        return std::nullopt;
    if (value >= 0 || qFuzzyCompare(value, -1.0))
        return value;
    return std::nullopt;
}

void storeConstrainSetting(bool on)
{
    ORVO_lmrv2::CSettings settings;
    settings.beginGroup(kCropSettingsGroup);
    settings.setValue(kCropConstrainKey, on);
}

} // namespace

void CCropCorrection::touchAdditionalControl(const QString& name)
{
    if (name == QLatin1String("manualCrop")) {
        m_cropTypeIsAuto = false;
    } else if (name == QLatin1String("autoCrop")) {
        setAutoCrop(true);
    } else if (name == QLatin1String("constrainToImage")) {
        m_constrainToImage = true;
        if (m_cropGraphicsRect)
            m_cropGraphicsRect->setConstrainToImage(true);
        storeConstrainSetting(true);
        if (m_cropGraphicsRect && !m_cropGraphicsRect->isCropRectInsideImage())
            requestAutoCrop();
    } else if (name == QLatin1String("freeToImage")) {
        m_constrainToImage = false;
        if (m_cropGraphicsRect)
            m_cropGraphicsRect->setConstrainToImage(false);
        storeConstrainSetting(false);
    } else if (const std::optional<qreal> ratio = ratioFromText(name)) {
        applyRatio(*ratio);
        if (IProcessEngine* processEngine = engine())
            processEngine->setIgnoreCropRatio(false);
    }
    updateParametersInCE();
}

// Through the host, so the state machine and the panel follow.
void CCropCorrection::requestAutoCrop()
{
    if (host())
        host()->makeAction(id(), UserActivity::AdditionalControlTouched, QStringLiteral("autoCrop"));
}

void CCropCorrection::setAutoCrop(bool automatic)
{
    if (automatic == m_cropTypeIsAuto)
        return;
    if (!m_cropTypeIsAuto && m_cropGraphicsRect) {
        m_lastUsedManualCropRect = m_cropGraphicsRect->normalizedCropRect();
        m_lastUsedManualCropRectIsInitialized = true;
    }
    m_cropTypeIsAuto = automatic;
    if (!automatic)
        return;
    if (const std::optional<qreal> ratio = cropRatioInEngine())
        setRatio(*ratio);
    else
        applyRatio(0);
}

// Moving the frame by hand makes an automatic crop manual; the module's own
// moves of the frame are not the user's.
void CCropCorrection::onCropRectMoved()
{
    if (m_ignoreCropRectMoving || !m_cropGraphicsRect)
        return;
    m_lastUsedManualCropRect = m_cropGraphicsRect->normalizedCropRect();
    m_lastUsedManualCropRectIsInitialized = true;
    if (m_cropTypeIsAuto && host())
        host()->makeAction(id(), UserActivity::AdditionalControlTouched, QStringLiteral("manualCrop"));
}

void CCropCorrection::resetCurrentCorrection()
{
    applyRatio(0);
    if (!m_cropTypeIsAuto) {
        if (m_constrainToImage) {
            if (isCropToolCurrent())
                requestAutoCrop();
            else
                setAutoCrop(true);
        } else {
            setCropRectSilently(NormalizedCropRect());
        }
        m_lastUsedManualCropRect = NormalizedCropRect();
        m_lastUsedManualCropRectIsInitialized = true;
    }
    updateParametersInCE();
}

void CCropCorrection::resetModule()
{
    resetCurrentCorrection();
    IProcessEngine* processEngine = engine();
    if (processEngine) {
        Orvo::Dictionary parameters;
        parameters.SetValueForKey(Orvo::Keys::kCropAuto, m_cropTypeIsAuto);
        if (!m_cropTypeIsAuto)
            processEngine->setCropRect(m_lastUsedManualCropRect.toRect());
        processEngine->addCEDictionaryParameters(parameters);
    }
    emit resetModuleUI();
}

// The host has switched the other modules off; crop keeps its flag until the
// picture's first result applies the user's setting.
void CCropCorrection::resetForNewImage()
{
    if (m_overlayRect)
        m_overlayRect->hide();
    applyRatio(0);
    m_cropTypeIsAuto = true;
    m_imageSetUpPending = true;
    m_ratioIsPreserved = false;
    m_ratioSent = false;
    setCropRectSilently(NormalizedCropRect());
    m_deferredStatePending = false;
    m_deferredState.clear();
    m_lastUsedManualCropRect = NormalizedCropRect();
    m_lastUsedAutoCropRect = NormalizedCropRect();
    m_lastUsedManualCropRectIsInitialized = false;
    if (m_cropGraphicsRect)
        m_cropGraphicsRect->releaseFocus();
    updateParametersInCE();
    emit resetModuleUI();
}
