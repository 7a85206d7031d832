#pragma once

// Dragging with the mouse in a view in tests. QTest's own moves only set the
// cursor, which the offscreen platform never turns into events, so the
// moves go to the viewport with the button held.

#include <QApplication>
#include <QMouseEvent>
#include <QtTest>

inline void moveHeldMouse(QWidget* viewport, const QPoint& position, Qt::MouseButton button,
                          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent move(QEvent::MouseMove, position, viewport->mapToGlobal(position), Qt::NoButton, button, modifiers);
    QApplication::sendEvent(viewport, &move);
}

// Press, a move half way, a move to the end, release.
inline void dragMouse(QWidget* viewport, const QPoint& from, const QPoint& to,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(viewport, button, modifiers, from);
    moveHeldMouse(viewport, (from + to) / 2, button, modifiers);
    moveHeldMouse(viewport, to, button, modifiers);
    QTest::mouseRelease(viewport, button, modifiers, to);
}
