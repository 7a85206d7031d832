#include "utilsDll/windowHelpers.h"

#include "utilsDll/logging.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace {

const char kCloseRefusalName[] = "closeRequestRefusal";

// While it lives, the window it watches turns down the window system's
// requests to close it (the title bar's close button, the desktop's close
// key); the program's own close() still goes through.
class CloseRequestRefusal : public QObject
{
public:
    explicit CloseRequestRefusal(QWidget* window) : QObject(window)
    {
        setObjectName(QLatin1String(kCloseRefusalName));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Close || !event->spontaneous())
            return false;
        event->ignore();
        return true;
    }
};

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
    QObject* refusal = widget->findChild<QObject*>(QLatin1String(kCloseRefusalName), Qt::FindDirectChildrenOnly);
    if (enable)
        delete refusal;
    else if (!refusal)
        new CloseRequestRefusal(widget);
}

void appendShortcutToActionToolTip(QAction* action)
{
    ASSERT_X_RETURN(action, "no action");
    action->setToolTip(action->toolTip() + " (" + action->shortcut().toString(QKeySequence::NativeText) + ")");
}

} // namespace ORVO_lmrv2
