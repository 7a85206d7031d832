/*
 * Keeps one relative scroll position per view and pushes them all to the views on request. addView
 * and setPosition both store the view after registering its destruction, so the entry goes away
 * with the view. onUpdateViewPosition hands every stored pair to changePreviewPosition.
 */
#include "zoomController/positionController.h"

#include "baseImageView/viewInterface.h"

void CPositionController::addView(IViewInterface* view)
{
    if (!view)
        return;
    // Called before the entry is stored, because the hook is connected only for a view not yet in
    // the map.
    forgetWhenDestroyed(view);
    m_positions[view] = QPointF(0.5, 0.5);
}

void CPositionController::setPosition(IViewInterface* view, QPointF position)
{
    if (!view)
        return;
    forgetWhenDestroyed(view);
    m_positions[view] = position;
}

void CPositionController::forgetWhenDestroyed(IViewInterface* view)
{
    // A stored view is already connected; without this check every setPosition would add another
    // destroyed connection.
    if (m_positions.contains(view))
        return;
    // The key is only compared once the view is gone, never followed.
    connect(view->getQObject(), &QObject::destroyed, this, [this, view] { m_positions.remove(view); });
}

void CPositionController::onUpdateViewPosition()
{
    const QList<IViewInterface*> views = m_positions.keys();
    for (IViewInterface* view : views) {
        const QPointF position = m_positions.value(view);
        view->changePreviewPosition(position.x(), position.y());
    }
}
