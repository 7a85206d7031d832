#pragma once

#include "qzBaseCorrection/baseCorrectionSettings.h"
#include "undo/serializableUiImpl.h"

class CHorizonCorrection;
class CSlider;
class QFrame;
class QToolButton;

// The horizon panel of the settings column: two buttons pick the tool (as
// activities for the host, whose state machine drives the module), and the
// rotation slider hands its angle to the module and shows the module's.
class CHorizonSettings : public CBaseCorrectionSettings, public SerializableUiImpl
{
    Q_OBJECT
    Q_INTERFACES(ISerializableInterface ISerializableUiInterface SerializableUiImpl)

public:
    // The module outlives its panel.
    CHorizonSettings(CHorizonCorrection* module, QWidget* parent);

    // The checked tool buttons.
    QByteArray serializeUI() override;
    void deserializeUI(const QByteArray& state) override;
    QObject* getQObject() override;

public slots:
    void resetWidgetControls() override;
    // The checked button follows the module's tool while it is current.
    void modulesStateWasChanged() override;
    bool isAdditionalOptionsShown();
    void activateHorizontalTool(bool checked);
    void activateVerticalTool(bool checked);
    // The slider counts tenths of a degree.
    void rotationAngleChanged(QString key, int value);
    // Shows the angle truncated to tenths, silently.
    void setRotationAngle(double degrees);
    void onShowAdditionalOptions(bool show) override;

private:
    void buildForm();
    void activateTool(QToolButton* button, QToolButton* other, bool checked, const QString& tool,
                      const char* activateText, const char* applyText);

    CHorizonCorrection* m_module;
    QString m_moduleId;
    QToolButton* m_horizontalTool = nullptr;
    QToolButton* m_verticalTool = nullptr;
    QWidget* m_options = nullptr;
    CSlider* m_angleSlider = nullptr;
    QFrame* m_line = nullptr;
};
