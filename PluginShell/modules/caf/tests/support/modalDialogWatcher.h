#pragma once

// Answers the modal dialogs a test opens: each one that shows is handed to
// the answer once its own event loop runs, so the test's call that opened it
// returns as if a user had answered.

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>

#include <functional>

class ModalDialogWatcher : public QObject
{
public:
    explicit ModalDialogWatcher(std::function<void(QWidget*)> answer) : m_answer(std::move(answer))
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (event->type() == QEvent::Show && dialog && dialog->isModal()) {
            QPointer<QDialog> shown(dialog);
            QMetaObject::invokeMethod(
                this, [this, shown] {
                    if (shown)
                        m_answer(shown);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void(QWidget*)> m_answer;
};
