/*
 * Pointers to the settings panel's widgets; each one stays null until setupUi builds the widgets
 * under the given panel, which then owns them.
 */
#pragma once

class CSlider;
class QFrame;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The widgets of the perspective settings panel, built in code.
struct KeystoningSettingsForm
{
    // Read no field before this runs. The panel needs no layout of its own beforehand, because one
    // is created here.
    void setupUi(QWidget* panel);

    QToolButton* verticalTool = nullptr;
    QToolButton* horizontalTool = nullptr;
    QToolButton* rectTool = nullptr;
    QToolButton* pointTool = nullptr;
    QToolButton* toolButtonFull = nullptr;
    QToolButton* toolButtonNatural = nullptr;
    QWidget* keystoningInfoContainer = nullptr;
    QVBoxLayout* verticalLayout_4 = nullptr;
    QWidget* widget = nullptr;
    CSlider* sliderUpDown = nullptr;
    CSlider* sliderLeftRight = nullptr;
    CSlider* sliderHorizontalVerticalRatio = nullptr;
    CSlider* keystoningSliderIntensity = nullptr;
    QFrame* line = nullptr;
};
