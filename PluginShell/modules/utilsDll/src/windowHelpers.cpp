#include "utilsDll/windowHelpers.h"

#include "utilsDll/logging.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>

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
    const bool visible = widget->isVisible();
    widget->setWindowFlag(Qt::WindowCloseButtonHint, enable);
    if (visible)
        widget->show();
}

void appendShortcutToActionToolTip(QAction* action)
{
    ASSERT_X_RETURN(action, "no action");
    action->setToolTip(action->toolTip() + " (" + action->shortcut().toString(QKeySequence::NativeText) + ")");
}

} // namespace ORVO_lmrv2
