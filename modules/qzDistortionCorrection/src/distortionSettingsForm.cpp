/*
 * Builds the distortion settings panel in code and stores each widget in the form's fields. From
 * top to bottom the panel holds a row of two checkable tool buttons, an info widget, and a
 * container with two areas. The automatic area has a slider spanning a form row above three
 * icon-and-text rows. The manual area has a slider above three shape buttons. A separator line and
 * a spacer follow. Small helpers give each kind of widget its shared setup, and every widget gets
 * the panel or one of its children as parent, so Qt deletes them with the panel.
 */
#include "distortionSettingsForm.h"

#include "qzBaseCorrection/correctionInfoWidget.h"
#include "uiControls/slider.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Looks the text up under the context named CDistortionSettings, so the form's strings share one
// translation context with that name.
QString translated(const char* text)
{
    return QCoreApplication::translate("CDistortionSettings", text);
}

// The icon size equals the fixed button size, so the icon fills the whole 35-pixel-high button.
// NoFocus keeps a click from taking keyboard focus from other controls.
QToolButton* toolButton(QWidget* parent, const char* name, int width, const QString& toolTip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setFixedSize(width, 35);
    button->setIconSize(QSize(width, 35));
    button->setFocusPolicy(Qt::NoFocus);
    button->setCheckable(true);
    button->setToolTip(toolTip);
    return button;
}

// The focus number is stored as a string property. Equal minimum and maximum heights pin the
// height at 25 while the width follows the layout. ClickFocus lets onShape give the button focus
// after a click.
QToolButton* shapeButton(QWidget* parent, const char* name, const QString& text, int focusNumber)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setProperty("settingsFocusNumber", QString::number(focusNumber));
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    button->setMinimumSize(0, 25);
    button->setMaximumSize(16777215, 25);
    button->setFocusPolicy(Qt::ClickFocus);
    button->setCheckable(true);
    return button;
}

// Each slider carries its GUID and FocusOrder as dynamic properties exactly as passed. The
// automatic slider gets "1,2" and the manual one "3,4".
CSlider* intensitySlider(QWidget* parent, const char* name, const char* guid, const char* focusOrder)
{
    auto* slider = new CSlider(parent);
    slider->setObjectName(name);
    slider->setProperty("GUID", guid);
    slider->setProperty("FocusOrder", focusOrder);
    return slider;
}

// The pixmap comes from a resource path. A null tool tip is allowed and can be set later by the
// view code.
QLabel* pictureLabel(QWidget* parent, const char* name, const char* picture, const QString& toolTip)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(QPixmap(picture));
    label->setToolTip(toolTip);
    return label;
}

QLabel* textLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

} // namespace

// Must run before any field is used, since every field starts as nullptr.
void DistortionSettingsForm::setupUi(QWidget* panel)
{
    panel->resize(349, 213);
    panel->setMinimumSize(0, 0);
    panel->setWindowTitle(translated("Form"));
    panel->setProperty("GUID", "{A2516082-8BE1-4182-9DB6-04C81B6FA11B}");
    panel->setProperty("ShowHideController", false);

    // Constructing the layout with the panel installs it there. Zero spacing and margins let the
    // child widgets sit edge to edge.
    auto* layout = new QVBoxLayout(panel);
    layout->setObjectName("verticalLayout_2");
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* tools = new QHBoxLayout;
    tools->setObjectName("horizontalLayout");
    tools->setSpacing(0);
    autoDistortion = toolButton(panel, "autoDistortion", 39, translated("Automatic with Orvo Optics Module"));
    manualDistortion = toolButton(panel, "manualDistortion", 38, translated("Manual"));
    tools->addWidget(autoDistortion);
    tools->addWidget(manualDistortion);
    // The expanding spacer takes the spare width, so the two tool buttons stay at the left.
    tools->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(tools);

    distortionInfoWidget = new CorrectionInfoWidget(panel);
    distortionInfoWidget->setObjectName("distortionInfoWidget");
    layout->addWidget(distortionInfoWidget);

    widget = new QWidget(panel);
    widget->setObjectName("widget");
    auto* areas = new QVBoxLayout(widget);
    areas->setObjectName("verticalLayout");
    // Keeps the style's default top margin but sets zero side margins and a 6-pixel bottom margin.
    const QMargins defaults = areas->contentsMargins();
    areas->setContentsMargins(0, defaults.top(), 0, 6);

    autoDistortionWidget = new QWidget(widget);
    autoDistortionWidget->setObjectName("autoDistortionWidget");
    autoDistortionWidget->setMinimumSize(0, 0);
    auto* form = new QFormLayout(autoDistortionWidget);
    form->setObjectName("formLayout");
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setHorizontalSpacing(6);
    form->setVerticalSpacing(6);
    autoDistorsionIntensity = intensitySlider(autoDistortionWidget, "autoDistorsionIntensity",
                                              "{671289FB-7D35-4E5F-9FF5-D2A9A733C94F}", "1,2");
    // The slider fills row 0 across both columns, and the following addRow calls append rows 1 to
    // 3 below it.
    form->setWidget(0, QFormLayout::SpanningRole, autoDistorsionIntensity);
    lbBodyImage = pictureLabel(autoDistortionWidget, "lbBodyImage", ":/icons/distortion/distortion-ic-camera.png",
                               translated("Tooltip on the camera icon"));
    lbBodyInfo = textLabel(autoDistortionWidget, "lbBodyInfo");
    form->addRow(lbBodyImage, lbBodyInfo);
    lbLensImage = pictureLabel(autoDistortionWidget, "lbLensImage", ":/icons/distortion/distortion-ic-lens.png",
                               translated("Tooltip on the lens icon"));
    lbLensInfo = textLabel(autoDistortionWidget, "lbLensInfo");
    form->addRow(lbLensImage, lbLensInfo);
    // Created without a tool tip; updateControlsVisibility shows this row and sets its tip only
    // when an opened file path is known.
    lbPathToExifImage =
        pictureLabel(autoDistortionWidget, "lbPathToExifImage", ":/icons/distortion/distortion-ic-file.png", QString());
    lbPathToExifInfo = textLabel(autoDistortionWidget, "lbPathToExifInfo");
    form->addRow(lbPathToExifImage, lbPathToExifInfo);
    areas->addWidget(autoDistortionWidget);

    manualDistortionWidget = new QWidget(widget);
    manualDistortionWidget->setObjectName("manualDistortionWidget");
    manualDistortionWidget->setMinimumSize(0, 0);
    auto* manual = new QVBoxLayout(manualDistortionWidget);
    manual->setObjectName("verticalLayout_3");
    manual->setSpacing(8);
    manual->setContentsMargins(0, 0, 0, 0);
    manualDistorsionIntensity = intensitySlider(manualDistortionWidget, "manualDistorsionIntensity",
                                                "{F26551ED-E2E3-496F-85C2-72AF5238F0F8}", "3,4");
    manual->addWidget(manualDistorsionIntensity);
    auto* shapes = new QHBoxLayout;
    shapes->setObjectName("horizontalLayout_2");
    shapes->setSpacing(0);
    // The focus numbers 5, 6 and 7 continue after the slider focus orders "1,2" and "3,4".
    toolButtonBarrel = shapeButton(manualDistortionWidget, "toolButtonBarrel", translated("Barrel"), 5);
    toolButtonPincushion = shapeButton(manualDistortionWidget, "toolButtonPincushion", translated("Pincushion"), 6);
    toolButtonFishEye = shapeButton(manualDistortionWidget, "toolButtonFishEye", translated("FishEye"), 7);
    shapes->addWidget(toolButtonBarrel);
    shapes->addWidget(toolButtonPincushion);
    shapes->addWidget(toolButtonFishEye);
    manual->addLayout(shapes);
    areas->addWidget(manualDistortionWidget);
    // Added after the info widget, so the container sits between the info message and the
    // separator line.
    layout->addWidget(widget);

    line = new QFrame(panel);
    line->setObjectName("line");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    // The bottom spacer absorbs extra height, so the content stays packed at the top.
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}
