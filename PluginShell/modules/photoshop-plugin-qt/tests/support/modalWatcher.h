#pragma once

// Acts on the first modal window that an operation shows, from inside its
// event loop, the way a user would.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

class ModalWatcher
{
public:
    using Action = std::function<void(QWidget& modal)>;

    explicit ModalWatcher(Action action) : m_action(std::move(action))
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                m_seen = true;
                m_action(*modal);
            }
        });
        m_timer.start();
    }

    bool sawModalWindow() const { return m_seen; }

private:
    Action m_action;
    QTimer m_timer;
    bool m_seen = false;
};
