#pragma once

#include "qzBaseCorrection/baseCorrectionModule.h"

// Removes the optical distortion of the picture: automatically from the
// calibration module loaded for its camera and lens, or by hand with one of
// three shapes. The module holds only its mode and its shape, and turns them
// into the engine's "DistortionActive" and "DistortionType"; the intensity
// belongs to its settings panel.
class CDistortionCorrection : public CBaseCorrectionModule
{
    Q_OBJECT

public:
    enum Mode { AutomaticMode = 0, ManualMode = 1, OffMode = 2 };
    enum Shape { Barrel = 0, Pincushion = 1, FishEye = 2 };

    explicit CDistortionCorrection(int order = 0);

    int distortionType() const;
    int distortionMode() const;

    QByteArray serialize() override;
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
    void touchAdditionalControl(const QString& name) override;
    void resetForNewImage() override;
    void resetModule() override;
    void resetCurrentCorrection() override;
    // Closing the distortion tool leaves no distortion correction.
    void applyCorrection(bool* partially) override;
    QWidget* createSettingsWidget(QWidget* parent) override;
    bool isShownInSettingsWidget() override;
    QString moduleDisplayName() override;

signals:
    void resetModuleUI();

protected:
    void doInitialize() override;

private:
    void sendEngineParameters();

    int m_type = Barrel;
    int m_mode = OffMode;
};
