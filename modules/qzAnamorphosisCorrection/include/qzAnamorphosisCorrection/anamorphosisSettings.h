#pragma once

#include "qzBaseCorrection/baseCorrectionSettings.h"
#include "undo/serializableUiImpl.h"

class CAnamorphosisCorrection;
class QToolButton;
struct AnamorphosisSettingsForm;

// The volume panel of the settings column: two tools, Horizontal/Vertical
// (the cylindrical projection) and Diagonal (the spherical one), of which at
// most one is checked, and the strength sliders of the checked tool. A tool
// becomes a user activity of the host, a slider an engine parameter.
class CAnamorphosisSettings : public CBaseCorrectionSettings, public SerializableUiImpl
{
    Q_OBJECT
    Q_INTERFACES(ISerializableInterface ISerializableUiInterface SerializableUiImpl)

public:
    // The module outlives its panel.
    CAnamorphosisSettings(CAnamorphosisCorrection* module, QWidget* parent);
    ~CAnamorphosisSettings() override;

    void resetWidgetControls() override;
    void createInfoWidget() override;

    QByteArray serializeUI() override;
    void deserializeUI(const QByteArray& state) override;
    QObject* getQObject() override;

signals:
    // Whether a tool is checked: the outside panel offers its additional
    // options only then.
    void showHideAvailable(bool available);

public slots:
    void modulesStateWasChanged() override;
    void onHVCorrection(bool checked);
    void onFisheye(bool checked);
    void sliderValueChanged(QString key, int value) override;
    void onShowAdditionalOptions(bool show) override;
    Q_INVOKABLE bool isAdditionalOptionsShown();

private:
    void chooseTool(QToolButton* button, QToolButton* other, bool checked, const QString& tool,
                    const QString& enabledText, const QString& disabledText);
    void showSliders(QWidget* shown, QWidget* hidden);
    // Both tools' sliders, the additional options and the separating line.
    void hideSliders();

    AnamorphosisSettingsForm* m_form;
    bool m_additionalOptionsShown = false;
    CAnamorphosisCorrection* m_module;
};
