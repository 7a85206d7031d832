// The user moving handles, and the two ways of viewing them: on the after
// picture alone, or on the before picture of the pair.

#include "qzKeystoningCorrection/keystoningCorrection.h"

#include "interfaces/correctionModuleHost.h"
#include "qzBaseCorrection/edge.h"
#include "qzBaseCorrection/rectangleNode.h"
#include "undo/customUndoCommands.h"
#include "undo/undoController.h"

// On the after picture a move waits for Preview unless Ctrl was held; on the
// before picture it applies at once.
void CKeystoningCorrection::sceneItemMoved(const CRectangleNode* node, const CEdge* edge, bool controlPressed)
{
    m_changedByTool = true;
    CBaseKeystoningCorrection::sceneItemMoved(node, edge, controlPressed);
    if (isCurrentSceneItemsAfter()) {
        if (controlPressed)
            applyPartially();
        else
            emit setPreviewButtonEnabled(true);
    } else if (isCurrentSceneItemsBefore()) {
        applyPartially();
    }
    if (node)
        CUndoController::instance()->pushUndoCommand(new CGraphicsItemPosChangedByKeyEventCustomUndoCommand(
            QStringLiteral("Keystoning correction scene point moved"), node));
    else if (edge)
        CUndoController::instance()->pushUndoCommand(new CGraphicsItemPosChangedByKeyEventCustomUndoCommand(
            QStringLiteral("Keystoning correction scene edge moved"), edge));
}

void CKeystoningCorrection::setSingleMode()
{
    if (m_toolType != NoTool && host()->currentCorrectionId() == id()) {
        showItemGroupsForView(true);
        applyPartially();
    }
    setCurrentItems(afterItems());
    emit setPreviewButtonEnabled(false);
    emit setPreviewButtonVisible(true);
}

void CKeystoningCorrection::setSplitedMode()
{
    if (m_toolType != NoTool && host()->currentCorrectionId() == id()) {
        showItemGroupsForView(false);
        applyPartially();
    }
    setCurrentItems(beforeItems());
    emit setPreviewButtonEnabled(false);
    emit setPreviewButtonVisible(false);
}
