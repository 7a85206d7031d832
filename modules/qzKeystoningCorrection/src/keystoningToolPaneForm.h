/*
 * Pointers to the tool pane's widgets, null until setupUi runs. The widgets belong to the pane
 * passed in, and this struct deletes none of them.
 */
#pragma once

class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QWidget;

// The widgets of the perspective tool pane, built in code.
struct KeystoningToolPaneForm
{
    void setupUi(QWidget* pane);

    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* correctionIcon = nullptr;
    QStackedWidget* keystoningToolStackWidget = nullptr;
    // colorPicker lives on page 0; the vertical and horizontal pickers live on page 1.
    QLabel* colorPicker = nullptr;
    QLabel* verticalColorPicker = nullptr;
    QLabel* horizontalColorPicker = nullptr;
    QPushButton* previewButton = nullptr;
    QPushButton* resetButton = nullptr;
    QPushButton* applyButton = nullptr;
};
