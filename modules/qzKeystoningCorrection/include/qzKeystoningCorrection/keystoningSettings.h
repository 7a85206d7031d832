#pragma once

#include "qzBaseCorrection/baseCorrectionSettings.h"
#include "undo/serializableUiImpl.h"

class CKeystoningCorrection;
class QToolButton;
struct KeystoningSettingsForm;

// The perspective panel of the settings column: four buttons pick the tool
// (reported to the host, whose state machine drives the module), "Full" and
// "Natural" set the correction's intensity, and four sliders send their
// engine parameters at once.
class CKeystoningSettings : public CBaseCorrectionSettings, public SerializableUiImpl
{
    Q_OBJECT
    Q_INTERFACES(ISerializableInterface ISerializableUiInterface SerializableUiImpl)

public:
    // The module outlives its panel.
    CKeystoningSettings(CKeystoningCorrection* module, QWidget* parent);
    ~CKeystoningSettings() override;

    void resetWidgetControls() override;
    void createInfoWidget() override;
    // Return on "Full" or "Natural" clicks it.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The checked buttons.
    QByteArray serializeUI() override;
    void deserializeUI(const QByteArray& state) override;
    QObject* getQObject() override;

public slots:
    void sliderValueChanged(QString key, int value) override;
    // The checked tool button follows the module's tool while it is current.
    void modulesStateWasChanged() override;
    bool isAdditionalOptionsShown();
    void activateHorizontalTool(bool checked);
    void activateVerticalTool(bool checked);
    void activateRectTool(bool checked);
    void activate8pointsTool(bool checked);
    void onShowAdditionalOptions(bool show) override;
    void onNaturalIntensity();
    void onFullIntensity();

private:
    void activateTool(QToolButton* button, bool checked);
    void moveIntensityTo(int value, const QString& undoText);
    void markIntensityButtons(int value);
    QList<QToolButton*> toolButtons() const;

    KeystoningSettingsForm* m_form;
    QString m_moduleId;
    CKeystoningCorrection* m_module;
};
