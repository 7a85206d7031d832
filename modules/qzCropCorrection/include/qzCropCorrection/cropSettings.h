#pragma once

#include "qzBaseCorrection/baseCorrectionSettings.h"
#include "undo/serializableUiImpl.h"

#include <QPointer>

class ARWidget;
class CCropCorrection;
class QCheckBox;
class QComboBox;
class QToolButton;

// The crop's panel in the settings column: the crop tool button, automatic or
// manual crop, the aspect ratio and "Constrain to image". It never changes
// the crop itself: what the user does becomes a host action with an undo
// step, and every change the host reports is shown again from the module's
// state with the controls' signals blocked.
class CCropSettings : public CBaseCorrectionSettings, public SerializableUiImpl
{
    Q_OBJECT
    Q_INTERFACES(ISerializableInterface ISerializableUiInterface SerializableUiImpl)

public:
    CCropSettings(CCropCorrection* module, QWidget* parent);

    QByteArray serializeUI() override;
    void deserializeUI(const QByteArray& state) override;
    QObject* getQObject() override;

    QToolButton* cropToolButton() const;
    QComboBox* correctionTypeBox() const;
    ARWidget* aspectRatioControl() const;
    QCheckBox* constrainToImageBox() const;

public slots:
    void resetWidgetControls() override;
    void modulesStateWasChanged() override;
    bool isAdditionalOptionsShown();
    void onActivateCropTool(bool on);
    void onAspectRatioChangedManually(qreal ratio);
    void onAspectRatioChangedAuto(qreal ratio);
    void onCorrectionTypeChangedManually(int index);
    void onConstrainToImageChangedManually(bool on);
    void onShowAdditionalOptions(bool show) override;

private:
    void buildForm();
    // The fixed ratios, "Preserve" selected, and the user's own.
    void fillAspectRatios();
    // Checks the tool button while the crop tool is current; whether the
    // crop's type and constraint may be changed now.
    bool syncCropToolButton();
    // A distortion whose outline the crop cannot be held inside.
    bool isDistortionActive() const;
    void sendAction(const QString& activity, const QString& argument);

    CCropCorrection* m_module;
    QPointer<QToolButton> m_cropTool;
    QPointer<QWidget> m_optionsContainer;
    QPointer<QComboBox> m_correctionType;
    QPointer<ARWidget> m_aspectRatio;
    QPointer<QCheckBox> m_constrainToImage;
};
