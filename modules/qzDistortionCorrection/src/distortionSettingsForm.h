/*
 * Holds plain pointers to the panel's widgets, all null until setupUi builds them into the given
 * panel. The panel's object tree owns the widgets, and the settings code reads and toggles them
 * through these fields.
 */
#pragma once

class CorrectionInfoWidget;
class CSlider;
class QFormLayout;
class QFrame;
class QLabel;
class QToolButton;
class QWidget;

// The widgets of the distortion settings panel, built in code.
struct DistortionSettingsForm
{
    void setupUi(QWidget* panel);

    QToolButton* autoDistortion = nullptr;
    QToolButton* manualDistortion = nullptr;
    CorrectionInfoWidget* distortionInfoWidget = nullptr;
    // Container for both tool areas; hidden together with the line.
    QWidget* widget = nullptr;
    QWidget* autoDistortionWidget = nullptr;
    CSlider* autoDistorsionIntensity = nullptr;
    QLabel* lbBodyImage = nullptr;
    QLabel* lbBodyInfo = nullptr;
    QLabel* lbLensImage = nullptr;
    QLabel* lbLensInfo = nullptr;
    QLabel* lbPathToExifImage = nullptr;
    QLabel* lbPathToExifInfo = nullptr;
    QWidget* manualDistortionWidget = nullptr;
    CSlider* manualDistorsionIntensity = nullptr;
    QToolButton* toolButtonBarrel = nullptr;
    QToolButton* toolButtonPincushion = nullptr;
    QToolButton* toolButtonFishEye = nullptr;
    QFrame* line = nullptr;
};
