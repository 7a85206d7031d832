#pragma once

#include "utilsDll/utilsDllExport.h"

#include <QWidget>

class QAction;

namespace ORVO_lmrv2 {

// Moves the dialog so that its centre lies on the centre of the screen that
// holds its parent (the dialog itself when it has none).
UTILSDLL_EXPORT void centerDialogOnDesktop(QWidget* dialog);

// Shows or takes away the close button of the window with that native handle.
UTILSDLL_EXPORT void enableWindowCloseButton(WId window, bool enable);

// The action's tool tip followed by " (", its shortcut, ")".
UTILSDLL_EXPORT void appendShortcutToActionToolTip(QAction* action);

} // namespace ORVO_lmrv2
