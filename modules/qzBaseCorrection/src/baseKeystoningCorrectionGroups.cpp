// The module's item groups on the two scenes, and the user's releases in
// the picture views.

#include "qzBaseCorrection/baseKeystoningCorrection.h"

#include "baseImageView/baseGraphicsView.h"
#include "interfaces/correctionModuleHost.h"
#include "qzBaseCorrection/rectangleNode.h"
#include "utilsDll/logging.h"

#include <QApplication>
#include <QGraphicsItemGroup>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>

QGraphicsItem* CBaseKeystoningCorrection::currentSceneItemsGroup()
{
    // The before set is checked first.
    if (isCurrentSceneItemsBefore())
        return host()->beforeSceneItemsGroup(id());
    if (isCurrentSceneItemsAfter())
        return host()->afterSceneItemsGroup(id());
    ASSERT_X(false, "no item set is current");
    return nullptr;
}

void CBaseKeystoningCorrection::showChosenTool(bool moduleIsCurrent)
{
    // Null when neither set is current; the show and update below are then skipped.
    QGraphicsItem* group = currentSceneItemsGroup();
    // A tool whose items changed nothing shows them at once; one that
    // changed the picture shows them when the new render has placed them.
    const bool applied = applyPartially();
    if (group && (!applied || moduleIsCurrent))
        group->show();
    // The before scene's group is shown in every case, even when the after set is current.
    host()->beforeSceneItemsGroup(id())->show();
    emit setPreviewButtonEnabled(false);
    clearNodesFocus();
    // Repaints the scene so the newly shown items appear.
    if (group && group->scene())
        group->scene()->update();
}

void CBaseKeystoningCorrection::hideSceneItemGroups()
{
    if (!host())
        return;
    QGraphicsItemGroup* before = host()->beforeSceneItemsGroup(id());
    QGraphicsItemGroup* after = host()->afterSceneItemsGroup(id());
    // Both groups must exist; if either is missing, neither is hidden.
    if (!before || !after)
        return;
    for (QGraphicsItemGroup* group : {before, after}) {
        group->hide();
        if (group->scene())
            group->scene()->update();
    }
}

void CBaseKeystoningCorrection::showItemGroupsForView(bool single)
{
    // A single view shows only the after group, and otherwise only the before group shows.
    host()->beforeSceneItemsGroup(id())->setVisible(!single);
    host()->afterSceneItemsGroup(id())->setVisible(single);
}

void CBaseKeystoningCorrection::clearNodesFocus()
{
    // Focus is cleared on the nodes of both sets, not only the current one.
    for (CCorrectionItems* items : {beforeItems(), afterItems()}) {
        for (CRectangleNode* node : items->nodes())
            node->clearFocus();
    }
}

void CBaseKeystoningCorrection::updateCurrentScene()
{
    QGraphicsItem* group = currentSceneItemsGroup();
    if (group && group->scene())
        group->scene()->update();
}

void CBaseKeystoningCorrection::onMouseReleaseEvent(const CRectangleNode* node, const CEdge* edge,
                                                    QGraphicsSceneMouseEvent* event)
{
    QWidget* viewport = event->widget();
    // Only releases made in a viewport whose parent is a CBaseGraphicsView sync the other set; a
    // release with no widget is ignored.
    if (viewport && qobject_cast<CBaseGraphicsView*>(viewport->parentWidget()))
        sceneItemMoved(node, edge, event->modifiers().testFlag(Qt::ControlModifier));
}

void CBaseKeystoningCorrection::onKeyReleaseEvent(const CRectangleNode* node, QKeyEvent* event)
{
    // A key release syncs only while a graphics view holds keyboard focus.
    if (qobject_cast<CBaseGraphicsView*>(QApplication::focusWidget()))
        sceneItemMoved(node, nullptr, event->modifiers().testFlag(Qt::ControlModifier));
}
