/*
 * Builds the perspective tool bar, fixed at 39 pixels high: an icon, a vertical separator, a
 * two-page stack of colour controls, then the Preview, Reset and Apply buttons. Page 0 holds one
 * line-colour picker, and page 1 holds vertical and horizontal pickers, each after its icon. The
 * pickers are empty labels, which the tool pane paints with swatches and whose clicks it filters.
 * The stack starts on page 1.
 */
#include "keystoningToolPaneForm.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>

namespace {

// Uses the context CKeystoningToolPane, which translations must match.
QString paneText(const char* text)
{
    return QCoreApplication::translate("CKeystoningToolPane", text);
}

// Used for both the line icons and the pickers, all of them fixed at 17 by 17.
QLabel* smallLabel(QWidget* parent, const char* name, const QString& toolTip)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFixedSize(17, 17);
    label->setToolTip(toolTip);
    return label;
}

// The page is created without a parent, and addWidget reparents it into the stack; its index is
// the order of the calls, so the first page created is page 0.
QWidget* toolPage(QStackedWidget* stack, const char* name, const char* layoutName)
{
    auto* widget = new QWidget();
    widget->setObjectName(name);
    auto* layout = new QHBoxLayout(widget);
    layout->setObjectName(layoutName);
    layout->setSpacing(6);
    layout->setContentsMargins(9, 0, 9, 0);
    stack->addWidget(widget);
    return widget;
}

// The minimum height is 25, and the width follows the translated text.
QPushButton* paneButton(QWidget* parent, const char* name, const char* text)
{
    auto* button = new QPushButton(paneText(text), parent);
    button->setObjectName(name);
    button->setMinimumHeight(25);
    return button;
}

} // namespace

void KeystoningToolPaneForm::setupUi(QWidget* pane)
{
    // A name the caller has already set is kept.
    if (pane->objectName().isEmpty())
        pane->setObjectName("CKeystoningToolPane");
    // The height is pinned to 39 by the minimum, the maximum and the Fixed policy, while the width
    // stays free.
    pane->resize(1012, 39);
    pane->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    pane->setMinimumSize(0, 39);
    pane->setMaximumSize(16777215, 39);
    pane->setWindowTitle(paneText("Form"));
    // The frame is removed only when the pane is a QFrame; for other widgets this step is skipped.
    if (auto* frame = qobject_cast<QFrame*>(pane))
        frame->setFrameShape(QFrame::NoFrame);

    horizontalLayout = new QHBoxLayout(pane);
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setSpacing(6);
    // Only the right margin is set, to 9, so the Apply button stays clear of the edge.
    horizontalLayout->setContentsMargins(0, 0, 9, 0);

    correctionIcon = new QLabel(pane);
    correctionIcon->setObjectName("correctionIcon");
    correctionIcon->setFixedSize(35, 35);
    horizontalLayout->addWidget(correctionIcon);

    auto* verticalLine = new QFrame(pane);
    verticalLine->setObjectName("verticalLine");
    verticalLine->setFrameShape(QFrame::VLine);
    verticalLine->setFrameShadow(QFrame::Sunken);
    verticalLine->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    horizontalLayout->addWidget(verticalLine);

    keystoningToolStackWidget = new QStackedWidget(pane);
    keystoningToolStackWidget->setObjectName("keystoningToolStackWidget");
    horizontalLayout->addWidget(keystoningToolStackWidget);

    QWidget* fourHandles = toolPage(keystoningToolStackWidget, "page", "horizontalLayout_2");
    auto* textLabel = new QLabel(paneText("Line Color"), fourHandles);
    textLabel->setObjectName("textLabel");
    fourHandles->layout()->addWidget(textLabel);
    colorPicker = smallLabel(fourHandles, "colorPicker", paneText("Line Color"));
    fourHandles->layout()->addWidget(colorPicker);
    // The expanding spacer pushes the label and the picker to the left.
    fourHandles->layout()->addItem(new QSpacerItem(613, 18, QSizePolicy::Expanding, QSizePolicy::Minimum));

    QWidget* eightPoints = toolPage(keystoningToolStackWidget, "page_2", "horizontalLayout_3");
    auto* textLabel2 = new QLabel(paneText("Line Color"), eightPoints);
    textLabel2->setObjectName("textLabel_2");
    eightPoints->layout()->addWidget(textLabel2);
    eightPoints->layout()->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    QLabel* verticalImage = smallLabel(eightPoints, "verticalLinesColorImage", paneText("Vertical lines"));
    verticalImage->setPixmap(QPixmap(":/icons/perspective/8-points-bar-ic-vertical-lines.png"));
    eightPoints->layout()->addWidget(verticalImage);
    verticalColorPicker = smallLabel(eightPoints, "verticalColorPicker", paneText("Vertical lines"));
    eightPoints->layout()->addWidget(verticalColorPicker);
    eightPoints->layout()->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    QLabel* horizontalImage = smallLabel(eightPoints, "horizontalLinesColorImage", paneText("Horizontal lines"));
    horizontalImage->setPixmap(QPixmap(":/icons/perspective/8-points-bar-ic-horizontal-lines.png"));
    eightPoints->layout()->addWidget(horizontalImage);
    horizontalColorPicker = smallLabel(eightPoints, "horizontalColorPicker", paneText("Horizontal lines"));
    eightPoints->layout()->addWidget(horizontalColorPicker);
    eightPoints->layout()->addItem(new QSpacerItem(512, 18, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // The eight-point page shows first unless setToolPage or deserialising changes it.
    keystoningToolStackWidget->setCurrentIndex(1);

    previewButton = paneButton(pane, "previewButton", "Preview");
    horizontalLayout->addWidget(previewButton);
    resetButton = paneButton(pane, "resetButton", "Reset");
    // Reset and Apply never take focus, while Preview keeps the default focus policy.
    resetButton->setFocusPolicy(Qt::NoFocus);
    horizontalLayout->addWidget(resetButton);
    applyButton = paneButton(pane, "applyButton", "Apply");
    applyButton->setFocusPolicy(Qt::NoFocus);
    horizontalLayout->addWidget(applyButton);
}
