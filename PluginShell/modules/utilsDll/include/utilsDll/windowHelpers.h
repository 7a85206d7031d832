#pragma once

#include "utilsDll/utilsDllExport.h"

#include <QWidget>

class QAction;

namespace ORVO_lmrv2 {

// Moves the dialog so that its centre lies on the centre of the screen that
// holds its parent (the dialog itself when it has none).
UTILSDLL_EXPORT void centerDialogOnDesktop(QWidget* dialog);

// Lets the window with that native handle be closed from its title bar, or
// not yet: while disabled, the window holds back the window system's requests
// to close it (its close button, the desktop's close key) and keeps its flags,
// so that it stays mapped; the program's own close() still closes it. A
// request held back is carried out once closing is enabled again, as the
// window's own close(), when the event loop is back.
UTILSDLL_EXPORT void enableWindowCloseButton(WId window, bool enable);

// The action's tool tip followed by " (", its shortcut, ")".
UTILSDLL_EXPORT void appendShortcutToActionToolTip(QAction* action);

} // namespace ORVO_lmrv2
