/*
 * Holds pointers to the outside panel's widgets and layouts, which setupUi fills in. Every pointer
 * starts null, so none may be used before setupUi runs. The widgets belong to the panel passed to
 * setupUi, not to this struct.
 */
#pragma once

class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The widgets of the outside panel, built in code.
struct OutsidePanelForm
{
    // Each call creates a new set of widgets under the given panel.
    void setupUi(QWidget* panel);

    QVBoxLayout* verticalLayout_3 = nullptr;
    QFrame* panelWidget = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QWidget* header = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QCheckBox* checkBoxExpanded = nullptr;
    QCheckBox* checkBoxEnabled = nullptr;
    QLabel* labelWidgetName = nullptr;
    QPushButton* additionalHeaderControl = nullptr;
    QPushButton* pushButtonReset = nullptr;
    QWidget* central = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QWidget* expandingWidget = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QToolButton* toolButtonAdditionalOptions = nullptr;
};
