#pragma once

// Answers the first modal window of a kind that an operation shows, from
// inside the window's own event loop, the way a user would: the test makes
// the answerer, then starts the operation. Windows of other kinds, and an
// operation that runs event loops of its own before its window comes, are
// waited out; the answerer stops looking when it goes.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

template <class Window>
class ModalAnswerer
{
public:
    using Answer = std::function<void(Window& modal)>;

    explicit ModalAnswerer(Answer answer) : m_answer(std::move(answer))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto* modal = qobject_cast<Window*>(QApplication::activeModalWidget());
            if (!modal)
                return;
            m_poll.stop();
            m_answered = true;
            m_answer(*modal);
        });
        m_poll.start(0);
    }

    // Whether a window of the kind came and was answered.
    bool answered() const { return m_answered; }

private:
    Answer m_answer;
    QTimer m_poll;
    bool m_answered = false;
};
