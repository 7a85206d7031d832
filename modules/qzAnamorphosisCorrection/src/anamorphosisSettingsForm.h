/*
 * Forward declarations let this header hold widget pointers without including the Qt or slider
 * headers; every pointer starts null.
 */
#pragma once

class CSlider;
class QFrame;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The widgets of the volume settings panel, built in code.
struct AnamorphosisSettingsForm
{
    // Call this before reading any field, since until then every pointer is null.
    void setupUi(QWidget* panel);

    QToolButton* hvTool = nullptr;
    QToolButton* fisheyeTool = nullptr;
    QWidget* infoWidgetContaier = nullptr;
    QVBoxLayout* verticalLayout_6 = nullptr;
    QWidget* widget = nullptr;
    QWidget* horizontalIntensityWidget = nullptr;
    QWidget* fisheyeIntensityWidget = nullptr;
    CSlider* sliderHIntensity = nullptr;
    CSlider* sliderVIntensity = nullptr;
    CSlider* sliderIntensity = nullptr;
    QFrame* line = nullptr;
};
