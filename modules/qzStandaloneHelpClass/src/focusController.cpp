/*
 * Keeps a separate Tab order for a list of objects, using an event filter installed on the
 * application object so that it sees events of every object. Presses and focus-in events decide
 * which member is current. Tab and Shift+Tab then move the index to the next or previous member
 * that can take the focus, wrapping around, and call that member's setFocus slot. Members are held
 * by QPointer, so a destroyed member stays in the list as null and is skipped.
 */
#include "qzStandaloneHelpClass/focusController.h"

#include "utilsDll/logging.h"

#include <QCoreApplication>
#include <QGraphicsObject>
#include <QKeyEvent>
#include <QWidget>

struct FocusController::Chain
{
    QList<QPointer<QObject>> members;
    // The member that has the focus; -1 while the focus is outside the chain.
    int current = -1;

    bool contains(int index) const { return index >= 0 && index < members.size(); }

    // A widget must be enabled and visible and must have a non-empty visible region, so a fully
    // covered widget is skipped. Other objects are judged by their "visible" and "enabled"
    // properties.
    bool canTakeFocus(int index) const
    {
        QObject* member = members.at(index);
        if (!member)
            return false;
        if (const QWidget* widget = qobject_cast<QWidget*>(member))
            return widget->isEnabled() && widget->isVisible() && !widget->visibleRegion().isEmpty();
        return member->property("visible").toBool() && member->property("enabled").toBool();
    }

    // The first member from `from` towards `to` (both included) that can take
    // the focus, else -1.
    int search(int from, int to) const
    {
        const int step = from <= to ? 1 : -1;
        // The `to + step` test stops just past `to` in either direction. For example, search(3, 0)
        // checks 3, 2, 1 and 0. contains also stops the loop at either end of the list.
        for (int index = from; contains(index) && index != to + step; index += step)
            if (canTakeFocus(index))
                return index;
        return -1;
    }

    int next() const
    {
        const int found = search(current + 1, members.size() - 1);
        // When current is -1, the first search already covers the whole list, so no wrap is tried.
        // Otherwise the wrap checks 0 up to current. With 4 members and current 2, the order is 3,
        // then 0, 1, 2.
        return found < 0 && current + 1 != 0 ? search(0, current) : found;
    }

    // The current member itself is found last.
    int previous() const
    {
        const int found = search(current - 1, 0);
        // With 4 members and current 2, the order is 1, 0, then 3, 2. With current 0, search(-1,
        // 0) finds nothing, and search(3, 0) checks 3, 2, 1, 0.
        return found < 0 ? search(members.size() - 1, qMax(current - 1, 0)) : found;
    }

    bool focusCurrent() const
    {
        if (!contains(current) || !members.at(current))
            return false;
        // A direct call gives the member the focus before the filter returns.
        const bool invoked = QMetaObject::invokeMethod(members.at(current), "setFocus", Qt::DirectConnection);
        ASSERT_X(invoked, "a chain member without a setFocus slot");
        return invoked;
    }
};

namespace {

// A graphics object needs ItemIsFocusable, and a widget needs any focus policy other than NoFocus.
// A press on any other object keeps the chain's current member.
bool acceptsFocus(QObject* object)
{
    if (const QGraphicsObject* item = qobject_cast<QGraphicsObject*>(object))
        return item->flags() & QGraphicsItem::ItemIsFocusable;
    if (const QWidget* widget = qobject_cast<QWidget*>(object))
        return widget->focusPolicy() != Qt::NoFocus;
    return false;
}

} // namespace

FocusController::FocusController(QObject* parent, const QList<QPointer<QObject>>& chain)
    : QObject(parent), m_chain(new Chain{chain})
{
    // Installed on the application object, so the filter sees the events of every object,
    // including event 1001 that items send themselves.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

FocusController::~FocusController()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool FocusController::eventFilter(QObject* watched, QEvent* event)
{
    const int type = event->type();
    // Presses are never consumed; they only move `current`.
    if (type == QEvent::MouseButtonPress || type == kItemPressedEvent) {
        const int position = m_chain->members.indexOf(watched);
        if (position >= 0)
            m_chain->current = position;
        else if (acceptsFocus(watched))
            m_chain->current = -1;
        return false;
    }
    if (type == QEvent::FocusIn) {
        const int position = m_chain->members.indexOf(watched);
        // Focus arriving at a member makes it current only while none is current. A chain entered
        // by keyboard or by code thus starts there, and a member chosen by a press is not
        // overridden.
        if (position >= 0 && m_chain->current == -1)
            m_chain->current = position;
        return false;
    }
    // Keys are handled only while a member is current.
    if (type != QEvent::KeyPress || !m_chain->contains(m_chain->current))
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Tab)
        m_chain->current = m_chain->next();
    else if (key == Qt::Key_Backtab)
        m_chain->current = m_chain->previous();
    else
        return false;
    // When nothing in the chain takes the focus, Qt's own tab order goes on.
    return m_chain->focusCurrent();
}
