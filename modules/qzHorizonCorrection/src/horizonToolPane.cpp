/*
 * Builds a fixed-height strip for the horizon tool: an icon, a separator, a "Line Color" label
 * with a clickable color swatch, and Preview, Reset and Apply buttons, all in one horizontal
 * layout. The constructor builds the widgets first and only then wires their clicks, because the
 * connections use the pointers that buildForm creates. A press on the swatch is caught by
 * eventFilter, which opens a color chooser, repaints the swatch and emits onColorChanged. The
 * Preview button starts hidden and disabled, and the two onSetPreviewButton slots change that. Its
 * enabled state and the icon pixmap go out and come back through a string-keyed QVariant map.
 */
#include "qzHorizonCorrection/horizonToolPane.h"

#include "qzHorizonCorrection/horizonCorrection.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>

namespace {

// Both serialization slots use these keys, so renaming one stops older saved maps from restoring
// that value.
const char kPreviewEnabledKey[] = "PreviewButtonEnabled";
const char kCorrectionIconKey[] = "correctionIcon";

// Every pane string is translated under the "CHorizonToolPane" context.
QString paneText(const char* text)
{
    return QCoreApplication::translate("CHorizonToolPane", text);
}

// The object name matters: the tests find "applyButton" and "previewButton" with findChild by this
// name.
QPushButton* paneButton(QWidget* parent, const char* name, const char* text)
{
    auto* button = new QPushButton(paneText(text), parent);
    button->setObjectName(name);
    return button;
}

} // namespace

// The module is dereferenced here for its host and id, so it must not be null.
CHorizonToolPane::CHorizonToolPane(QWidget* parent, CHorizonCorrection* module)
    : CBaseCorrectionToolPane(parent, module->host(), module->id())
{
    buildForm();
    connect(m_applyButton, &QPushButton::clicked, this, &CHorizonToolPane::apply);
    connect(m_resetButton, &QPushButton::clicked, this, &CHorizonToolPane::reset);
    connect(m_previewButton, &QPushButton::clicked, this, &CHorizonToolPane::preview);
    // Without this filter a press on the swatch label would do nothing, because a QLabel has no
    // click signal.
    m_colorPicker->installEventFilter(this);
    m_colorPicker->setToolTip(m_colorPicker->toolTip() + QLatin1Char(' '));
    // Preview stays hidden and disabled until the owner calls onSetPreviewButtonVisible and
    // onSetPreviewButtonEnabled.
    m_previewButton->hide();
    m_previewButton->setEnabled(false);
}

void CHorizonToolPane::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CHorizonToolPane"));
    // The height is held at 39 by equal minimum and maximum heights and a Fixed vertical policy,
    // while the width stays free.
    resize(539, 39);
    setMinimumSize(0, 39);
    setMaximumSize(QWIDGETSIZE_MAX, 39);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setWindowTitle(paneText("Form"));

    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 9, 0);
    m_correctionIcon = new QLabel(this);
    m_correctionIcon->setObjectName(QStringLiteral("correctionIcon"));
    // The icon is 35 by 35, which fits inside the 39-pixel pane, and scaled contents stretch any
    // later pixmap from setToolIcon to that size.
    m_correctionIcon->setFixedSize(35, 35);
    m_correctionIcon->setScaledContents(true);
    m_correctionIcon->setPixmap(QPixmap(QStringLiteral(":/icons/Rect_Tool.png")));
    layout->addWidget(m_correctionIcon);
    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("verticalLine"));
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    layout->addWidget(separator);
    layout->addItem(new QSpacerItem(12, 20));
    auto* label = new QLabel(paneText("Line Color"), this);
    label->setObjectName(QStringLiteral("label_2"));
    layout->addWidget(label);
    m_colorPicker = new QLabel(this);
    m_colorPicker->setObjectName(QStringLiteral("colorPicker"));
    // The label is 17 by 17, so the 14 by 14 swatch from setColorSwatch sits inside it without
    // being scaled.
    m_colorPicker->setFixedSize(17, 17);
    m_colorPicker->setToolTip(paneText("Line Color"));
    layout->addWidget(m_colorPicker);
    // This expanding spacer pushes the buttons to the right edge.
    layout->addItem(new QSpacerItem(29, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_previewButton = paneButton(this, "previewButton", "Preview");
    // Preview is added as it is, without the minimum height and no-focus settings that the loop
    // gives Reset and Apply.
    layout->addWidget(m_previewButton);
    m_resetButton = paneButton(this, "resetButton", "Reset");
    m_applyButton = paneButton(this, "applyButton", "Apply");
    for (QPushButton* button : {m_resetButton, m_applyButton}) {
        button->setMinimumHeight(25);
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
    }
}

void CHorizonToolPane::setToolIcon(const QPixmap& picture)
{
    m_correctionIcon->setPixmap(picture);
}

void CHorizonToolPane::setColorSwatch(const QColor& color)
{
    // The swatch is a single-color 14 by 14 pixmap that replaces whatever the label showed before.
    QPixmap swatch(14, 14);
    swatch.fill(color);
    m_colorPicker->setPixmap(swatch);
}

bool CHorizonToolPane::eventFilter(QObject* watched, QEvent* event)
{
    // Other objects and events return false so they are handled as usual; returning true for a
    // swatch press keeps the label from also handling it.
    if (watched != m_colorPicker || event->type() != QEvent::MouseButtonPress)
        return false;
    selectToolColor();
    return true;
}

void CHorizonToolPane::selectToolColor()
{
    const QColor color = chooseColor(this);
    // An invalid color, as when the chooser gives none, leaves the swatch as it was and emits
    // nothing.
    if (!color.isValid())
        return;
    setColorSwatch(color);
    emit onColorChanged(color);
}

void CHorizonToolPane::onSetPreviewButtonEnabled(bool enabled)
{
    m_previewButton->setEnabled(enabled);
}

void CHorizonToolPane::onSetPreviewButtonVisible(bool visible)
{
    m_previewButton->setVisible(visible);
}

void CHorizonToolPane::onSerializeToolPaneData(QMap<QString, QVariant>& state)
{
    state.insert(kPreviewEnabledKey, m_previewButton->isEnabled());
    state.insert(kCorrectionIconKey, m_correctionIcon->pixmap(Qt::ReturnByValue));
}

// The map is taken by value, and a missing key leaves that setting as it is, so a partial map
// restores only what it holds.
void CHorizonToolPane::onDeserializeToolPaneData(QMap<QString, QVariant> state)
{
    if (state.contains(kPreviewEnabledKey))
        m_previewButton->setEnabled(state.value(kPreviewEnabledKey).toBool());
    if (state.contains(kCorrectionIconKey))
        m_correctionIcon->setPixmap(state.value(kCorrectionIconKey).value<QPixmap>());
}
