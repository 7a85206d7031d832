#pragma once

#include "utilsDll/singleton.h"

#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

// A label that cycles through its pictures, one every 200 ms while shown.
class AnimatedLabel : public QLabel
{
    Q_OBJECT

public:
    // At least one picture path.
    AnimatedLabel(const QStringList& framePaths, QWidget* parent = nullptr);

public slots:
    void changeImage();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QPixmap> m_frames;
    int m_nextFrame = 0;
    QTimer m_timer;
};

// The "Processing" box of a view, near its lower middle. A request to show it
// takes effect after 300 ms, a request to hide it after 200 ms, so a short
// render never shows it and a box once shown does not flicker away.
class CProgressDrawer : public QWidget
{
    Q_OBJECT

public:
    // covered: the widget the box is centred on; not owned.
    CProgressDrawer(QWidget* parent, QWidget* covered);

    void updatePosition();
    void showProgress(bool delayed);
    void hideProgress(bool delayed);
    // While a message is shown the view's requests do nothing.
    void setProgressEnabled(bool enabled);
    QString text() const;
    void setText(const QString& text);

public slots:
    void onHideTimer();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QTimer m_showTimer;
    QTimer m_hideTimer;
    QPointer<QWidget> m_covered;
    AnimatedLabel* m_indicator;
    QLabel* m_textLabel;
    bool m_enabled = true;
};

// Shows a short message ("Recording settings") in the boxes of all views.
class CProgressMessage : public QObject
{
    Q_OBJECT

public:
    static CProgressMessage* instance() { return ReleasableSingleton<CProgressMessage>::instance(); }
    // Destroys the object; the next instance() builds a fresh one.
    static void releaseInstance() { ReleasableSingleton<CProgressMessage>::release(); }

    // Boxes that are destroyed leave the list by themselves.
    void addDrawer(CProgressDrawer* drawer);
    // Shows text in every box that is not showing "Processing", for msec
    // milliseconds; nothing while a message is still shown.
    void showMessage(const QString& text, int msec);

public slots:
    void onTimerEvent();

private:
    friend class ReleasableSingleton<CProgressMessage>;
    CProgressMessage();

    struct Registered
    {
        QPointer<CProgressDrawer> drawer;
        // The same box, for recognising it while it is being destroyed.
        const QObject* key;
        // The text it had when it registered.
        QString text;
    };

    QList<Registered> m_drawers;
    QTimer m_timer;
};
