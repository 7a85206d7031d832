/*
 * Watches one widget through an event filter and records timings since construction. On each Show
 * event it appends the elapsed milliseconds to shownAt, and on each Hide event to hiddenAt.
 */
#pragma once

// Records when a widget appears and disappears, measured from the moment the
// recorder starts.

#include <QElapsedTimer>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class VisibilityRecorder : public QObject
{
public:
    explicit VisibilityRecorder(QWidget* watched) : m_watched(watched)
    {
        watched->installEventFilter(this);
        clock.start();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_watched && event->type() == QEvent::Show)
            shownAt.append(clock.elapsed());
        if (watched == m_watched && event->type() == QEvent::Hide)
            hiddenAt.append(clock.elapsed());
        // Returning false leaves the event to reach the widget as usual, so recording changes
        // nothing.
        return false;
    }

    QElapsedTimer clock;
    QList<qint64> shownAt;
    QList<qint64> hiddenAt;

private:
    QPointer<QWidget> m_watched;
};
