/*
 * Builds the volume panel's widgets in code. From top to bottom it lays out a row with the two
 * checkable tool buttons, a container for the info message, and a slider block. The slider block
 * holds one group for the horizontal and vertical sliders and one for the diagonal slider, and is
 * followed by a separating line and a stretch. The pointers stored in the form are the ones
 * CAnamorphosisSettings later shows, hides and connects. Every widget hangs from the panel, so Qt
 * deletes them together. setupUi must run before any of those pointers is used.
 */
#include "anamorphosisSettingsForm.h"

#include "uiControls/slider.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString volumeFormText(const char* text)
{
    // Texts are translated in the CAnamorphosisSettings context, the same context the panel's own
    // tr() calls use.
    return QCoreApplication::translate("CAnamorphosisSettings", text);
}

QToolButton* volumeToolButton(QWidget* parent, const char* name, const char* toolTip, const QSize& iconSize)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(volumeFormText(toolTip));
    // Both buttons get the same fixed size; only the icon size differs, 39 wide for
    // Horizontal/Vertical and 38 for Diagonal.
    button->setFixedSize(39, 35);
    button->setIconSize(iconSize);
    // Clicking a tool does not take keyboard focus away from other controls.
    button->setFocusPolicy(Qt::NoFocus);
    // Only a checkable button emits toggled, which the settings panel connects to.
    button->setCheckable(true);
    return button;
}

QWidget* sliderGroup(QWidget* parent, const char* name, const char* layoutName)
{
    auto* group = new QWidget(parent);
    group->setObjectName(name);
    auto* layout = new QVBoxLayout(group);
    layout->setObjectName(layoutName);
    // Zero margins and spacing let the sliders of both groups line up under one another.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return group;
}

CSlider* volumeSlider(QWidget* group, const char* name, const char* focusOrder, const char* guid)
{
    auto* slider = new CSlider(group);
    slider->setObjectName(name);
    // Set as Qt dynamic properties, readable by name with property().
    slider->setProperty("FocusOrder", QString::fromLatin1(focusOrder));
    slider->setProperty("GUID", QString::fromLatin1(guid));
    // This relies on the group having a layout, so a group must come from sliderGroup before
    // sliders are added to it.
    group->layout()->addWidget(slider);
    return slider;
}

} // namespace

void AnamorphosisSettingsForm::setupUi(QWidget* panel)
{
    panel->setWindowTitle(volumeFormText("Form"));
    panel->setMinimumSize(0, 0);
    panel->setProperty("ShowHideController", false);
    // The stray bracket is part of the key under which states were stored.
    panel->setProperty("GUID", QStringLiteral("{8BDA6E0C-1F36-424B-B19D-4B2E9968145A}]"));

    auto* verticalLayout_2 = new QVBoxLayout(panel);
    verticalLayout_2->setObjectName("verticalLayout_2");
    // The sliders take the column's whole width, as in the other panels, so
    // the longest caption is not cut.
    const QMargins panelMargins = verticalLayout_2->contentsMargins();
    // Only the side margins are cleared; the default top and bottom margins are kept.
    verticalLayout_2->setContentsMargins(0, panelMargins.top(), 0, panelMargins.bottom());

    auto* horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName("horizontalLayout");
    const QMargins margins = horizontalLayout->contentsMargins();
    // The default margins are kept except at the bottom, which is set to 1 pixel, so the tool row
    // sits close to what follows.
    horizontalLayout->setContentsMargins(margins.left(), margins.top(), margins.right(), 1);
    hvTool = volumeToolButton(panel, "hvTool", "Horizontal/Vertical", QSize(39, 35));
    fisheyeTool = volumeToolButton(panel, "fisheyeTool", "Diagonal", QSize(38, 35));
    horizontalLayout->addWidget(hvTool);
    horizontalLayout->addWidget(fisheyeTool);
    // The expanding spacer pushes both buttons to the left edge.
    horizontalLayout->addItem(new QSpacerItem(40, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_2->addLayout(horizontalLayout);

    infoWidgetContaier = new QWidget(panel);
    infoWidgetContaier->setObjectName("infoWidgetContaier");
    // A transparent background lets the info message sit on the panel's own background.
    infoWidgetContaier->setStyleSheet(QStringLiteral("background: transparent;"));
    verticalLayout_6 = new QVBoxLayout(infoWidgetContaier);
    verticalLayout_6->setObjectName("verticalLayout_6");
    verticalLayout_6->setContentsMargins(0, 0, 0, 0);
    verticalLayout_2->addWidget(infoWidgetContaier);

    widget = new QWidget(panel);
    widget->setObjectName("widget");
    auto* verticalLayout = new QVBoxLayout(widget);
    verticalLayout->setObjectName("verticalLayout");
    // No side margins, the default top margin and 6 pixels at the bottom before the line.
    verticalLayout->setContentsMargins(0, verticalLayout->contentsMargins().top(), 0, 6);
    auto* slidersLayout = new QVBoxLayout();
    slidersLayout->setObjectName("slidersLayout");
    horizontalIntensityWidget = sliderGroup(widget, "horizontalIntensityWidget", "verticalLayout_3");
    sliderHIntensity = volumeSlider(horizontalIntensityWidget, "sliderHIntensity", "8,9",
                                    "{A46607DD-B0E8-473B-A44C-45B2F4AEBFD7}");
    sliderVIntensity = volumeSlider(horizontalIntensityWidget, "sliderVIntensity", "10,11",
                                    "{6656542F-FEF5-4FE3-832B-B7BCE89906E3}");
    fisheyeIntensityWidget = sliderGroup(widget, "fisheyeIntensityWidget", "verticalLayout_4");
    sliderIntensity = volumeSlider(fisheyeIntensityWidget, "sliderIntensity", "12,13",
                                   "{33CF2FB9-6A25-4954-85B3-F4B14F41EA21}");
    // The horizontal group is added above the diagonal group; since only one is shown at a time,
    // the visible one takes the top of the block.
    slidersLayout->addWidget(horizontalIntensityWidget);
    slidersLayout->addWidget(fisheyeIntensityWidget);
    verticalLayout->addLayout(slidersLayout);
    verticalLayout_2->addWidget(widget);

    line = new QFrame(panel);
    line->setObjectName("line");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    verticalLayout_2->addWidget(line);
    // The expanding spacer keeps the content at the top when the column is taller than the panel.
    verticalLayout_2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}
