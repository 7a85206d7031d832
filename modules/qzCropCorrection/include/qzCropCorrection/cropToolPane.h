#pragma once

#include "qzBaseCorrection/baseCorrectionToolPane.h"

#include <QPointer>

class CropOverlayOpacitySlider;
class QCheckBox;
class QPushButton;

// The crop tool's bar over the picture: "Show grid", the mask's opacity, and
// Reset and Apply. The grid box and the slider are kept in the settings
// store and record no undo step.
class CCropToolPane : public CBaseCorrectionToolPane
{
    Q_OBJECT

public:
    CCropToolPane(QWidget* parent, ICorrectionModuleHost* host, const QString& moduleId);

    // The box from the stored choice; the crop module calls it once it has
    // connected the pane.
    void restoreShowGridSetting();

signals:
    void showGrid(bool show);
    void backgroundOpacityChanged(int opacity);

public slots:
    void setShowGrid(bool show);

private:
    void buildForm();

    QPointer<QCheckBox> m_showGridBox;
    QPointer<CropOverlayOpacitySlider> m_opacitySlider;
    QPointer<QPushButton> m_resetButton;
    QPointer<QPushButton> m_applyButton;
};
