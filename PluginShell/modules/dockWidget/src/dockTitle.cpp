/*
 * Builds the dock's title bar: a caption on the left, then a row of buttons whose rightmost is the
 * pin made in the constructor. Buttons added later go in at the front of the row, so they line up
 * left of the pin, the latest furthest left. A pin click only toggles the owning dock's floating
 * state; the dock's topLevelChanged handler then calls setPinState and setFloatButtonToolTip, so
 * the pin's picture follows the real state. paintEvent draws the style's widget primitive so
 * stylesheet backgrounds reach this plain QWidget.
 */
#include "dockWidget/dockWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QToolButton>

namespace {

// The pin's pictures per state; %1 is "pin" while docked, "unpined" while floating.
const char* const kPinStyle =
    "QToolButton#float_button{background: url(:icons/pin/%1.png);}"
    "QToolButton#float_button:hover{background: url(:icons/pin/%1-hover.png);}"
    "QToolButton#float_button:disabled{background: url(:icons/pin/%1-disabled.png);}"
    "QToolButton#float_button:pressed{background: url(:icons/pin/%1-active.png);}";

} // namespace

CDockTitle::CDockTitle(CDockWidget* dock) : QWidget(dock), m_dock(dock)
{
    setObjectName("dockTitleWidget");
    // Fixed at the same 320 by kHeight that sizeHint reports.
    setFixedSize(320, kHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 4, 13, 4);
    m_caption = new QLabel(this);
    layout->addWidget(m_caption);
    m_buttonRow = new QHBoxLayout();
    m_buttonRow->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_buttonRow);

    m_floatButton = addButton(QSize(11, 13), tr("Unpin palette") + "  ", "float_button", Qt::NoFocus);
    // Starts pinned, as a new dock starts docked.
    setPinState(true);
    connect(m_floatButton, &QToolButton::clicked, this, &CDockTitle::onFloatButton);
}

QToolButton* CDockTitle::addButton(const QSize& size, const QString& toolTip, const QString& objectName,
                                   Qt::FocusPolicy policy)
{
    if (!m_buttonRow)
        return nullptr;
    auto* button = new QToolButton(this);
    button->setFixedSize(size);
    button->setFocusPolicy(policy);
    button->setToolTip(toolTip);
    button->setObjectName(objectName);
    // Index 0 puts each new button before those already in the row.
    m_buttonRow->insertWidget(0, button);
    return button;
}

void CDockTitle::setTitle(const QString& title)
{
    m_caption->setText(title);
}

void CDockTitle::setFloatButtonToolTip(const QString& toolTip)
{
    m_floatButton->setToolTip(toolTip);
}

void CDockTitle::setPinState(bool pinned)
{
    // The state picks the file names in all four pictures, e.g. ":icons/pin/unpined-hover.png"
    // while floating.
    m_floatButton->setStyleSheet(QString(kPinStyle).arg(pinned ? "pin" : "unpined"));
}

void CDockTitle::onFloatButton()
{
    m_dock->setFloating(!m_dock->isFloating());
}

void CDockTitle::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
