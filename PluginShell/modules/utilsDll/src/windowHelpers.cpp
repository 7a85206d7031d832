#include "utilsDll/windowHelpers.h"

#include "utilsDll/logging.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace {

const char kCloseHoldName[] = "closeRequestHold";

// While it lives, the window it watches holds back the window system's
// requests to close it (the title bar's close button, the desktop's close
// key), and remembers that one came; the program's own close() still goes
// through.
class CloseRequestHold : public QObject
{
public:
    explicit CloseRequestHold(QWidget* window) : QObject(window)
    {
        setObjectName(QLatin1String(kCloseHoldName));
        window->installEventFilter(this);
    }

    bool closeRequested() const { return m_closeRequested; }
    void holdCloseRequest() { m_closeRequested = true; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Close || !event->spontaneous())
            return false;
        event->ignore();
        holdCloseRequest();
        return true;
    }

private:
    bool m_closeRequested = false;
};

CloseRequestHold* closeHoldOf(QWidget* window)
{
    return dynamic_cast<CloseRequestHold*>(
        window->findChild<QObject*>(QLatin1String(kCloseHoldName), Qt::FindDirectChildrenOnly));
}

// The close the user asked for while it was held, once the event loop is
// back: the window asks its usual questions then. Held again when closing
// was turned off again meanwhile.
void closeAsRequested(QWidget* window)
{
    QTimer::singleShot(0, window, [window] {
        if (CloseRequestHold* hold = closeHoldOf(window))
            hold->holdCloseRequest();
        else
            window->close();
    });
}

} // namespace

namespace ORVO_lmrv2 {

void centerDialogOnDesktop(QWidget* dialog)
{
    ASSERT_X_RETURN(dialog, "no dialog to centre");
    const QWidget* reference = dialog->parentWidget() ? dialog->parentWidget() : dialog;
    const QScreen* screen = reference->screen();
    ASSERT_X_RETURN(screen, "no screen");
    const QRect area = screen->geometry();
    dialog->move(area.center() - dialog->rect().center());
}

void enableWindowCloseButton(WId window, bool enable)
{
    QWidget* widget = QWidget::find(window);
    ASSERT_X_RETURN(widget, "no window with this handle");
    // The window's flags stay: changing them on a shown window makes the
    // window system unmap it and map it again.
    CloseRequestHold* hold = closeHoldOf(widget);
    if (!enable) {
        if (!hold)
            new CloseRequestHold(widget);
        return;
    }
    if (!hold)
        return;
    const bool closeRequested = hold->closeRequested();
    delete hold;
    if (closeRequested)
        closeAsRequested(widget);
}

void appendShortcutToActionToolTip(QAction* action)
{
    ASSERT_X_RETURN(action, "no action");
    action->setToolTip(action->toolTip() + " (" + action->shortcut().toString(QKeySequence::NativeText) + ")");
}

} // namespace ORVO_lmrv2
