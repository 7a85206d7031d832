/*
 * Builds the perspective settings panel in code, stacking from top to bottom a row of four
 * checkable tool buttons, a row with the Full and Natural buttons, an empty info container, a box
 * of four sliders, a sunken line and an expanding spacer. Three helpers make the repeated
 * controls, and setupUi stores each one in a field of the form so the owning panel can wire it up
 * afterwards. Every widget is parented to the panel or to a child of it, so Qt deletes them
 * together with the panel.
 */
#include "keystoningSettingsForm.h"

#include "uiControls/slider.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Uses the context CKeystoningSettings, so translations must be filed under that name to be found.
QString formText(const char* text)
{
    return QCoreApplication::translate("CKeystoningSettings", text);
}

// The buttons are checkable and never take focus, so choosing one leaves keyboard focus where it
// was; the given size fixes the button, not its icon.
QToolButton* toolButton(QWidget* parent, const char* name, const QSize& size, const char* toolTip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setFixedSize(size);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCheckable(true);
    button->setToolTip(formText(toolTip));
    return button;
}

// The height is fixed at 25, and the focus number is stored as a string property: 14 and 15 here,
// just ahead of the sliders' pairs 16 to 23.
QToolButton* intensityButton(QWidget* parent, const char* name, int width, const char* text, int focusNumber)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setFixedSize(width, 25);
    button->setFocusPolicy(Qt::ClickFocus);
    button->setCheckable(true);
    button->setText(formText(text));
    button->setProperty("settingsFocusNumber", QString::number(focusNumber));
    return button;
}

// The parent must already have a layout, because the slider is appended to it; the order of calls
// therefore sets the sliders' order from top to bottom.
CSlider* formSlider(QWidget* parent, const char* name, const char* focusOrder, const char* guid)
{
    auto* control = new CSlider(parent);
    control->setObjectName(name);
    // The minimum and maximum are reset so that the layout alone decides the slider's size.
    control->setMinimumSize(0, 0);
    control->setMaximumSize(16777215, 16777215);
    control->setProperty("FocusOrder", QString::fromLatin1(focusOrder));
    control->setProperty("GUID", QString::fromLatin1(guid));
    parent->layout()->addWidget(control);
    return control;
}

} // namespace

void KeystoningSettingsForm::setupUi(QWidget* panel)
{
    panel->resize(327, 156);
    panel->setMinimumSize(0, 0);
    panel->setWindowTitle(formText("Form"));
    panel->setProperty("GUID", QStringLiteral("{1F478843-C57E-4453-80B6-3D0871E0627C}"));

    auto* verticalLayout_2 = new QVBoxLayout(panel);
    verticalLayout_2->setObjectName("verticalLayout_2");
    // With no spacing and no margins, the rows sit flush against each other and against the
    // panel's edges.
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);

    auto* horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setSpacing(0);
    verticalTool = toolButton(panel, "verticalTool", QSize(39, 35), "Force vertical parallel");
    verticalTool->setIconSize(QSize(39, 35));
    horizontalTool = toolButton(panel, "horizontalTool", QSize(38, 35), "Force horizontal parallel");
    horizontalTool->setIconSize(QSize(38, 35));
    rectTool = toolButton(panel, "rectTool", QSize(38, 35), "Force Rectangle");
    rectTool->setIconSize(QSize(39, 35));
    pointTool = toolButton(panel, "pointTool", QSize(38, 35), "8 points");
    for (QToolButton* button : {verticalTool, horizontalTool, rectTool, pointTool})
        horizontalLayout->addWidget(button);
    // The expanding spacer pushes the four buttons against the left edge.
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_2->addLayout(horizontalLayout);

    auto* horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName("horizontalLayout_2");
    horizontalLayout_2->setSpacing(0);
    // Only the top margin is changed, to 6; the other three keep the style's defaults.
    const QMargins rowMargins = horizontalLayout_2->contentsMargins();
    horizontalLayout_2->setContentsMargins(rowMargins.left(), 6, rowMargins.right(), rowMargins.bottom());
    toolButtonFull = intensityButton(panel, "toolButtonFull", 77, "Full", 14);
    toolButtonNatural = intensityButton(panel, "toolButtonNatural", 76, "Natural", 15);
    horizontalLayout_2->addWidget(toolButtonFull);
    horizontalLayout_2->addWidget(toolButtonNatural);
    horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_2->addLayout(horizontalLayout_2);

    keystoningInfoContainer = new QWidget(panel);
    keystoningInfoContainer->setObjectName("keystoningInfoContainer");
    // The container's layout is kept in a field, and nothing is added to it here.
    verticalLayout_4 = new QVBoxLayout(keystoningInfoContainer);
    verticalLayout_4->setObjectName("verticalLayout_4");
    verticalLayout_4->setSpacing(0);
    verticalLayout_4->setContentsMargins(0, 0, 0, 0);
    verticalLayout_2->addWidget(keystoningInfoContainer);

    widget = new QWidget(panel);
    widget->setObjectName("widget");
    auto* verticalLayout = new QVBoxLayout(widget);
    verticalLayout->setObjectName("verticalLayout");
    const QMargins sliderMargins = verticalLayout->contentsMargins();
    // The side margins are 0 and the bottom margin is 6, while the top keeps the style's default.
    verticalLayout->setContentsMargins(0, sliderMargins.top(), 0, 6);
    verticalLayout->setSpacing(0);
    sliderUpDown = formSlider(widget, "sliderUpDown", "16,17", "{9A243110-39A0-44C4-BCE5-48375BBFC51B}");
    sliderLeftRight = formSlider(widget, "sliderLeftRight", "18,19", "{3BF5F80E-8307-44D2-B8EB-2B2E105DE5E2}");
    sliderHorizontalVerticalRatio =
        formSlider(widget, "sliderHorizontalVerticalRatio", "20,21", "{4ED0369A-0D16-4A1C-B036-0C46E3A73C81}");
    keystoningSliderIntensity =
        formSlider(widget, "keystoningSliderIntensity", "22,23", "{E3158D16-B099-4D93-83C4-ECD85E075EF9}");
    verticalLayout_2->addWidget(widget);

    line = new QFrame(panel);
    line->setObjectName("line");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    verticalLayout_2->addWidget(line);
    // The final expanding spacer takes up any extra height, which keeps every row at the top of
    // the panel.
    verticalLayout_2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}
