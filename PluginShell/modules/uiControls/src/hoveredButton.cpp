/*
 * A push button that draws the style's focus look while the mouse is over it, tracking hover in
 * event and applying it in paintEvent.
 */
#include "uiControls/hoveredButton.h"

#include <QEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

CHoveredButton::CHoveredButton(QWidget* parent) : QPushButton(parent)
{
    // Hover events come only to widgets that ask for them.
    setAttribute(Qt::WA_Hover);
}

bool CHoveredButton::event(QEvent* event)
{
    if (event->type() == QEvent::HoverEnter)
        m_hovered = true;
    else if (event->type() == QEvent::HoverLeave)
        m_hovered = false;
    return QPushButton::event(event);
}

void CHoveredButton::paintEvent(QPaintEvent*)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    // The focus state follows the hover alone, so real keyboard focus is not drawn while the mouse
    // is away.
    if (m_hovered)
        option.state |= QStyle::State_HasFocus;
    else
        option.state &= ~QStyle::State_HasFocus;
    QStylePainter painter(this);
    painter.drawControl(QStyle::CE_PushButton, option);
}
