#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

// A keyboard chain of its own for a group of controls (widgets, or graphics
// objects on a scene such as the nodes of a point set), possibly spread over
// several panels: while a member is current, Tab and Shift+Tab move the focus
// to the next or previous member that can take it, wrapping at both ends. A
// press on a member (or the event 1001 that scene items send themselves on a
// press) makes it current; a press on any other focusable object leaves the
// chain. Members are given the focus through their "setFocus" slot.
class FocusController : public QObject
{
public:
    // The event a focusable scene item sends itself when pressed: graphics
    // objects get no mouse events that the application sees.
    static constexpr int kItemPressedEvent = 1001;

    FocusController(QObject* parent, const QList<QPointer<QObject>>& chain);
    ~FocusController() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Chain;
    std::unique_ptr<Chain> m_chain;
};
