/*
 * Builds the outside panel's widget tree in code. An outer frame holds a 30-pixel header row, a
 * central area that later receives the settings panel, and a 19-pixel strip that carries the
 * additional-options button. Every widget is parented to the panel or to one of its children, so
 * Qt deletes them with the panel and the form only keeps pointers.
 */
#include "outsidePanelForm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shared setup for the header's push and tool buttons: the given object name, a fixed size, an
// icon size and no keyboard focus.
template <class Button>
Button* headerButton(QWidget* parent, const char* name, const QSize& size, const QSize& iconSize)
{
    auto* button = new Button(parent);
    button->setObjectName(name);
    button->setFixedSize(size);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(iconSize);
    return button;
}

} // namespace

void OutsidePanelForm::setupUi(QWidget* panel)
{
    // A name the caller has already set is kept; only an unnamed panel gets the default.
    if (panel->objectName().isEmpty())
        panel->setObjectName("baseUIPanelWidget");
    panel->resize(261, 135);
    panel->setWindowTitle("Form");

    verticalLayout_3 = new QVBoxLayout(panel);
    verticalLayout_3->setObjectName("verticalLayout_3");
    verticalLayout_3->setSpacing(0);
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);

    panelWidget = new QFrame(panel);
    panelWidget->setObjectName("panelWidget");
    panelWidget->setLineWidth(0);
    verticalLayout_3->addWidget(panelWidget);
    verticalLayout_2 = new QVBoxLayout(panelWidget);
    verticalLayout_2->setObjectName("verticalLayout_2");
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);

    header = new QWidget(panelWidget);
    header->setObjectName("header");
    header->setMinimumSize(0, 30);
    // 16777215 is QWIDGETSIZE_MAX, so equal minimum and maximum heights of 30 fix the header's
    // height while its width stays free.
    header->setMaximumSize(16777215, 30);
    horizontalLayout = new QHBoxLayout(header);
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setSpacing(4);
    // Margins are left 4, top 3, right 8 and bottom 3, which leaves 24 pixels of the 30 for the
    // controls.
    horizontalLayout->setContentsMargins(4, 3, 8, 3);

    checkBoxExpanded = new QCheckBox(header);
    checkBoxExpanded->setObjectName("checkBoxExpanded");
    checkBoxExpanded->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    checkBoxExpanded->setMaximumWidth(10);
    checkBoxExpanded->setFocusPolicy(Qt::NoFocus);
    checkBoxEnabled = new QCheckBox(header);
    checkBoxEnabled->setObjectName("checkBoxEnabled");
    checkBoxEnabled->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    checkBoxEnabled->setFixedSize(11, 12);
    checkBoxEnabled->setFocusPolicy(Qt::NoFocus);
    // Placeholder text that is replaced with the module's display name when a module is bound.
    labelWidgetName = new QLabel("BaseUiWidgetName", header);
    labelWidgetName->setObjectName("labelWidgetName");
    additionalHeaderControl =
        headerButton<QPushButton>(header, "additionalHeaderControl", QSize(22, 21), QSize(22, 21));
    // The reset button draws a 12 by 12 icon inside a 22 by 21 button, while the header control's
    // icon fills its whole button.
    pushButtonReset = headerButton<QPushButton>(header, "pushButtonReset", QSize(22, 21), QSize(12, 12));
    // Translated under the "baseUIPanelWidget" context, which is also the panel's default object
    // name.
    pushButtonReset->setToolTip(QCoreApplication::translate("baseUIPanelWidget", "Reset correction"));
    horizontalLayout->addWidget(checkBoxExpanded);
    horizontalLayout->addWidget(checkBoxEnabled);
    horizontalLayout->addWidget(labelWidgetName);
    // The layout order is the left-to-right order. The expanding spacer pushes the header control
    // and the reset button to the right end.
    horizontalLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    horizontalLayout->addWidget(additionalHeaderControl);
    horizontalLayout->addWidget(pushButtonReset);
    verticalLayout_2->addWidget(header);

    // The bound module's settings panel is added to this area's layout.
    central = new QWidget(panelWidget);
    central->setObjectName("central");
    central->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    verticalLayout = new QVBoxLayout(central);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(0);
    // Keeps the style's default side margins but sets the top to 3 and the bottom to 0.
    const QMargins defaults = verticalLayout->contentsMargins();
    verticalLayout->setContentsMargins(defaults.left(), 3, defaults.right(), 0);
    verticalLayout_2->addWidget(central);

    // Shown and hidden together with the central area when the panel is expanded or collapsed.
    expandingWidget = new QWidget(panelWidget);
    expandingWidget->setObjectName("expandingWidget");
    expandingWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    expandingWidget->setFixedHeight(19);
    horizontalLayout_3 = new QHBoxLayout(expandingWidget);
    horizontalLayout_3->setObjectName("horizontalLayout_3");
    horizontalLayout_3->setSpacing(0);
    horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
    // The spacer pushes the additional-options button to the right end of the strip.
    horizontalLayout_3->addItem(new QSpacerItem(233, 13, QSizePolicy::Expanding, QSizePolicy::Minimum));
    toolButtonAdditionalOptions =
        headerButton<QToolButton>(expandingWidget, "toolButtonAdditionalOptions", QSize(20, 19), QSize(20, 19));
    horizontalLayout_3->addWidget(toolButtonAdditionalOptions);
    verticalLayout_2->addWidget(expandingWidget);
}
