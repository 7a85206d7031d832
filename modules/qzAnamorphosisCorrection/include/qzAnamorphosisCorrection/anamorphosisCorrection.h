#pragma once

#include "qzBaseCorrection/baseCorrectionModule.h"

// The volume correction: it undoes the stretching a wide-angle lens gives to
// people and objects near the picture's edges. The engine does the work; the
// module only says whether the correction is on and which projection it
// uses. The strengths are sent by its settings panel.
class CAnamorphosisCorrection : public CBaseCorrectionModule
{
    Q_OBJECT

public:
    // The selected type, as the engine's "AnamorphosisType" knows it.
    enum Type
    {
        Cylindrical = 0,
        Spherical = 1,
        NoType = 2
    };

    explicit CAnamorphosisCorrection(int order);

    QByteArray serialize() override;
    // Restores the flag and the type only: the engine restores its own parameters.
    void deserialize(const QByteArray& state, bool imageProcessingNeeded, const QString& undoText) override;
    bool isEqual(const QByteArray& first, const QByteArray& second) override;
    QString id() override;

    QWidget* createToolPaneWidget(QWidget* parent) override;
    void updateToolPaneIcon(QLayout* layout) override;
    void setSingleMode() override;
    void setSplitedMode() override;
    // The engine ignores an unchanged value, so the parameters go out on every call.
    void setModuleActivity(bool on) override;
    // "hvCorrection" or "fisheyeCorrection"; any other name resends the current type.
    void activateSpecificCorrection(const QString& tool) override;
    void touchAdditionalControl(const QString& name) override;
    void resetForNewImage() override;
    void resetModule() override;
    void resetCurrentCorrection() override;
    // Nothing is ever partly applied.
    void applyCorrection(bool* partially) override;
    QWidget* createSettingsWidget(QWidget* parent) override;
    bool isShownInSettingsWidget() override;
    QString moduleDisplayName() override;

    int selectedType() const { return m_selectedType; }

signals:
    void resetModuleUI();

protected:
    void doInitialize() override;

private:
    // The correction is on only while the module is on and a projection is chosen.
    void updateEngineParameters();

    int m_selectedType = NoType;
};
