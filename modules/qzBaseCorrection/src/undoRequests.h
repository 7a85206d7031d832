#pragma once

#include "undo/undoController.h"

#include <QObject>

// Connects a panel's two undo signals to the undo controller's slots of the
// same kind; the controller takes over every command pushed.
template <class Panel>
void connectUndoRequests(Panel* panel)
{
    CUndoController* controller = CUndoController::instance();
    QObject::connect(panel, &Panel::onCreateUndoCommand, controller,
                     qOverload<const QString&>(&CUndoController::createUndoCommand));
    QObject::connect(panel, &Panel::onPushUndoCommand, controller, &CUndoController::pushUndoCommand);
}
