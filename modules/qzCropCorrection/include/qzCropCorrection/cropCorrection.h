#pragma once

#include "qzBaseCorrection/baseCorrectionModule.h"
#include "qzCropCorrection/normalizedCropRect.h"

#include <QMap>
#include <QPointer>
#include <QVariant>
#include <QPointF>

#include <optional>

class CCropGraphicsRect;
class CCropOverlayRect;
class CCropSizeLabel;
class CCropToolPane;
class IProcessEngine;

// The crop correction: automatic (the engine's own largest clean rectangle)
// or manual (the frame the user drew), with an aspect ratio and, on request,
// kept inside the uncorrected picture. It owns the crop frame on the after
// picture, the mask and the size label, and it alone writes the engine's crop
// parameters. While a geometric tool is open the engine renders the picture
// uncropped and the mask shows what the crop will keep.
class CCropCorrection : public CBaseCorrectionModule
{
    Q_OBJECT

public:
    explicit CCropCorrection(int order);
    ~CCropCorrection() override;

    QByteArray serialize() override;
    // The frame, the mask and the label wait for the next engine result when
    // the restore changes what the engine renders.
    void deserialize(const QByteArray& state, bool imageProcessingNeeded, const QString& undoText) override;
    bool isEqual(const QByteArray& first, const QByteArray& second) override;
    QString id() override;

    QWidget* createToolPaneWidget(QWidget* parent) override;
    COutsidePanelWidget* createOutsidePanelWidget(QWidget* parent) override;
    void updateToolPaneIcon(QLayout* layout) override;
    void setSingleMode() override;
    void setSplitedMode() override;
    void setModuleActivity(bool on) override;
    void activateSpecificCorrection(const QString& tool) override;
    // "manualCrop", "autoCrop", "constrainToImage", "freeToImage" or a ratio.
    void touchAdditionalControl(const QString& name) override;
    void resetForNewImage() override;
    void resetModule() override;
    void resetCurrentCorrection() override;
    void applyCorrection(bool* partially) override;
    QWidget* createSettingsWidget(QWidget* parent) override;
    bool isShownInSettingsWidget() override;
    QString moduleDisplayName() override;

    // A ratio the user chose (width / height, -1 free); 0 is the picture's
    // own. It keeps the orientation of the crop in force.
    void applyRatio(qreal value);
    // The crop turned between landscape and portrait.
    void invertCropRatio();
    // The engine's "CropRatio"; 0 without one.
    qreal engineCropRatio();
    // "autoCrop" or "manualCrop".
    QString cropTypeName() const;
    bool isConstrainToImage() const;
    bool isRatioPreserved() const;
    // A ratio went to the engine since the last new picture.
    bool isRatioSent() const;
    void showCropSizeLabel();
    NormalizedCropRect cropRect() const;

signals:
    void cropShowGridChanged(bool show);
    void resetModuleUI();

public slots:
    // The user moved the frame.
    void onCropRectMoved();
    void setShowGrid(bool show);
    void setRatio(qreal ratio);
    // A new engine result.
    void transformOutParamsChanged();
    // The engine's crop parameters and the items' visibility for the tool now open.
    void updateParametersInCE();
    // The size label measures itself again in the size unit now chosen.
    void onUpdateCropSizeLabelUnits();

protected:
    void doInitialize() override;

private:
    IProcessEngine* engine() const;
    // The engine's "CropRatio", when it holds one.
    std::optional<qreal> cropRatioInEngine() const;
    void setAutoCrop(bool automatic);
    NormalizedCropRect autoCropRect();
    // Moves the frame without taking it for a user's edit.
    void setCropRectSilently(const NormalizedCropRect& rect);
    void restoreDeferredState(const QByteArray& state);
    void restoreImmediateState(const QByteArray& state);
    void restoreFlags(const QMap<QString, QVariant>& map);
    void saveEnabledSetting(bool enabled);
    bool isEnabledInSettings() const;
    bool isCropToolCurrent();
    void requestAutoCrop();

    bool m_ignoreCropRectMoving = false;
    bool m_cropTypeIsAuto = true;
    bool m_imageSetUpPending = false;
    QPointF m_delta;
    CCropGraphicsRect* m_cropGraphicsRect = nullptr;
    NormalizedCropRect m_lastUsedManualCropRect;
    NormalizedCropRect m_lastUsedAutoCropRect;
    bool m_lastUsedManualCropRectIsInitialized = false;
    QPointer<CCropOverlayRect> m_overlayRect;
    QPointer<CCropSizeLabel> m_cropSizeLabel;
    bool m_deferredStatePending = false;
    QByteArray m_deferredState;
    QPointer<CCropToolPane> m_toolPane;
    bool m_constrainToImage = false;
    bool m_ratioIsPreserved = false;
    bool m_ratioSent = false;
};
