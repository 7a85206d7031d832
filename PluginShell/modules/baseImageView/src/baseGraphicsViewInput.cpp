// The view's mouse, wheel, keyboard and visibility events.

#include "baseImageView/baseGraphicsView.h"

#include "baseImageView/progressOverlay.h"
#include "interfaces/sceneItemInterface.h"

#include <QGraphicsItem>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

// One notch of a mouse wheel, in eighths of a degree.
constexpr int kWheelNotch = 120;

} // namespace

void CBaseGraphicsView::mousePressEvent(QMouseEvent* event)
{
    QGraphicsView::mousePressEvent(event);
    emit mousePressSignal(event, this);
    QGraphicsItem* item = itemAt(event->pos());
    const ISceneItemInterface* sceneItem = dynamic_cast<ISceneItemInterface*>(item);
    if (sceneItem && sceneItem->isPointItem())
        emit mouseOnScenePoint(item->scenePos(), m_initial, true);
}

void CBaseGraphicsView::mouseReleaseEvent(QMouseEvent* event)
{
    emit mouseReleaseSignal(event, this);
    QGraphicsView::mouseReleaseEvent(event);
}

void CBaseGraphicsView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QGraphicsView::mouseDoubleClickEvent(event);
    emit mouseDoubleClickSignal(event, this);
}

void CBaseGraphicsView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF scenePoint = mapToScene(event->pos());
    if (sceneRect().contains(scenePoint))
        emit mouseOnScenePoint(scenePoint, m_initial, event->buttons() & Qt::LeftButton);
    else
        emit mouseLeaveScene();
    emit mouseMoveSignal(event, this);
    QGraphicsView::mouseMoveEvent(event);
}

void CBaseGraphicsView::wheelEvent(QWheelEvent* event)
{
    // The wheel zooms; it never scrolls the view.
    event->accept();
    if (event->buttons() & (Qt::LeftButton | Qt::RightButton))
        return;
    // Touchpads send small steps and sideways swipes: a sideways swipe is no
    // zoom, and small steps zoom once they add up to a notch.
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    if (m_wheelDelta != 0 && (delta > 0) != (m_wheelDelta > 0))
        m_wheelDelta = 0;
    m_wheelDelta += delta;
    if (qAbs(m_wheelDelta) < kWheelNotch)
        return;
    m_wheelDelta = 0;
    const QPoint pos = event->position().toPoint();
    if (delta > 0)
        onZoomIn(pos);
    else
        onZoomOut(pos);
}

void CBaseGraphicsView::keyPressEvent(QKeyEvent* event)
{
    // Keys belong to a focused scene item (a node moved by the arrows).
    if (scene() && scene()->focusItem())
        QGraphicsView::keyPressEvent(event);
    else
        event->ignore();
}

void CBaseGraphicsView::keyReleaseEvent(QKeyEvent* event)
{
    if (scene() && scene()->focusItem())
        QGraphicsView::keyReleaseEvent(event);
    else
        event->ignore();
}

void CBaseGraphicsView::enterEvent(QEvent* event)
{
    QGraphicsView::enterEvent(event);
    emit mouseEnteredOnView(m_initial);
}

void CBaseGraphicsView::leaveEvent(QEvent* event)
{
    QGraphicsView::leaveEvent(event);
    emit mouseLeavedFromView();
}

void CBaseGraphicsView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    m_progressDrawer->updatePosition();
    onVisibleRectChanged(false);
    emit fitToViewZoomIsChanged(this);
}

void CBaseGraphicsView::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    enableDisableHiResRegionProcessing();
    emit viewActivityChanged(this);
}

void CBaseGraphicsView::hideEvent(QHideEvent* event)
{
    QGraphicsView::hideEvent(event);
    enableDisableHiResRegionProcessing();
}
