#pragma once

#include "qzBaseCorrection/baseCorrectionSettings.h"
#include "undo/serializableUiImpl.h"

class CDistortionCorrection;
class CSlider;
class QFrame;
class QLabel;
class QToolButton;
struct DistortionSettingsForm;

// The distortion correction's settings panel: the automatic and the manual
// tool, an intensity slider for each, the camera, lens and original file the
// automatic correction uses, the three manual shapes, and a message that
// tells what the automatic correction still needs. Every user action becomes
// a host activity of the module "Distortion" and an undo step; after every
// dispatch the panel shows the module's state again.
class CDistortionSettings : public CBaseCorrectionSettings, public SerializableUiImpl
{
    Q_OBJECT
    Q_INTERFACES(ISerializableInterface ISerializableUiInterface SerializableUiImpl)

public:
    CDistortionSettings(CDistortionCorrection* module, QWidget* parent);
    ~CDistortionSettings() override;

    CorrectionInfoWidget* infoWidget() override;

    QByteArray serializeUI() override;
    void deserializeUI(const QByteArray& state) override;
    QObject* getQObject() override;

signals:
    // Whether a tool is active: the outside panel shows its options button on it.
    void showHideAvailable(bool available);

public slots:
    bool isAdditionalOptionsShown();
    void onToolWasActivated(bool on) override;
    void onAdditionalHeaderButtonClicked() override;
    QString getFileNameInDistortionPalette();
    void onResetForNewImage() override;
    void resetWidgetControls() override;
    void modulesStateWasChanged() override;
    void moduleReseted() override;
    void onInfoLinkWasClicked() override;
    void activateAutoTool(bool on);
    void activateManualTool(bool on);
    void onBarrel();
    void onPincushion();
    void onFishEye();
    void onShowAdditionalOptions(bool shown) override;
    void sliderValueChanged(QString key, int value) override;
    void onSliderValueChangedManually(QString parameter, QString id) override;
    void enableDisableAdditionalHeaderControl();
    void showHideWarningMessageForCaf();

private:
    struct ToolSwitch
    {
        QToolButton* otherTool;
        QString name;
        CSlider* intensity;
        QString onText;
        QString offText;
    };

    void initializeSliders();
    void connectControls();
    QList<QToolButton*> toolButtons() const;
    // True, having unchecked the button, when an engine exists without a picture.
    bool uncheckWithoutPicture(QToolButton* button);
    // True when a module was chosen.
    bool askForModule();
    void switchAutoTool(bool on);
    void switchTool(bool on, const ToolSwitch& tool);
    void onShape(const QString& control, const QString& undoText, QToolButton* button);
    void updateControlsVisibility();
    void updateBodyAndLensLabels();
    bool updateInfoWidgetMessage();
    void setMessage(const QString& text, const QString& link, const QString& icon);

    CDistortionCorrection* m_module;
    QString m_moduleId;
    bool m_additionalOptionsShown = false;
    DistortionSettingsForm* m_form;
};
