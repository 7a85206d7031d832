/*
 * Switches the preview between panning and fast preview and pans every registered view together:
 * onHandTool and onFastPreview set the two actions, the zoom controller's flag, the cursors and
 * scene switching. m_grabbedPoints doubles as the registry of views. A press records the picture
 * point under the mouse and holds back visible-rectangle reports; each move scrolls that view so
 * the point stays under the mouse and centres the others on the matching point of the picture each
 * shows. Position changes restart a 500 ms timer that triggers one position-controller update.
 */
#include "handTool/handTool.h"

#include "baseImageView/baseGraphicsView.h"
#include "baseImageView/viewCoordinatesConverter.h"
#include "utilsDll/logging.h"
#include "zoomController/positionController.h"
#include "zoomController/zoomController.h"

#include <QAction>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>

namespace {

// A hotspot of -1, -1 puts it at the middle of the picture, as QCursor does for negative hotspot
// coordinates.
QCursor pictureCursor(const char* path)
{
    return QCursor(QPixmap(path), -1, -1);
}

QCursor handCursor()
{
    return pictureCursor(":/icons/cursors/hand.png");
}

QCursor closedHandCursor()
{
    return pictureCursor(":/icons/cursors/draging.png");
}

QPointF centreOf(const IViewInterface* view)
{
    return QPointF(view->width() / 2, view->height() / 2);
}

} // namespace

// The timer is a child of the tool and single-shot at 500 ms: each restart pushes the update back,
// so a run of moves ends in one update after the last.
CHandTool::CHandTool() : m_positionTimer(new QTimer(this))
{
    m_positionTimer->setSingleShot(true);
    m_positionTimer->setInterval(500);
    // The controller is looked up at each timeout, so a released and rebuilt controller is the one
    // reached.
    connect(m_positionTimer, &QTimer::timeout, this, [] { CPositionController::instance()->onUpdateViewPosition(); });
}

void CHandTool::setActions(QAction* handAction, QAction* fastPreviewAction)
{
    // The QPointer members turn null if an action is destroyed; the checks here and elsewhere
    // simply skip a null action.
    m_handAction = handAction;
    m_fastPreviewAction = fastPreviewAction;
    if (handAction)
        connect(handAction, &QAction::triggered, this, &CHandTool::onHandTool);
    if (fastPreviewAction)
        connect(fastPreviewAction, &QAction::triggered, this, &CHandTool::onFastPreview);
}

void CHandTool::addView(IViewInterface* view)
{
    // The cast is null for a null view and for any view that is not a CBaseGraphicsView.
    auto* source = qobject_cast<CBaseGraphicsView*>(view ? view->getQObject() : nullptr);
    ASSERT_X_RETURN(source, "the hand tool works with the preview views");
    // The destroyed connection is made once per view, so a dying view leaves the map and every
    // loop over its keys; adding it again only resets its point.
    if (!m_grabbedPoints.contains(view))
        connect(source, &QObject::destroyed, this, [this, view] { m_grabbedPoints.remove(view); });
    m_grabbedPoints[view] = QPointF(0, 0);
    CPositionController::instance()->addView(view);
    connect(source, &CBaseGraphicsView::mouseMoveSignal, this, &CHandTool::onMouseMoveEvent);
    connect(source, &CBaseGraphicsView::mousePressSignal, this, &CHandTool::onMouseButtonPressEvent);
    connect(source, &CBaseGraphicsView::mouseReleaseSignal, this, &CHandTool::onMouseButtonReleaseEvent);
    connect(source, &CBaseGraphicsView::mouseDoubleClickSignal, this, &CHandTool::onMouseDoubleClickEvent);
    // Connected again on each addView, so with two views a zoom change runs onZoomChanged twice.
    connect(CZoomController::instance(), &CZoomController::zoomChanged, this, &CHandTool::onZoomChanged);
}

void CHandTool::setPreviewViewsCursor()
{
    // The cursor follows the hand action's check mark, not m_active; with no hand action it is the
    // arrow.
    const QCursor cursor = m_handAction && m_handAction->isChecked() ? handCursor() : QCursor(Qt::ArrowCursor);
    for (IViewInterface* view : m_grabbedPoints.keys())
        view->setViewCursor(cursor, 0);
}

void CHandTool::setSceneSwitchingBlocked(bool blocked)
{
    for (IViewInterface* view : m_grabbedPoints.keys())
        view->setSceneSwitchingBlocked(blocked);
}

void CHandTool::onHandTool()
{
    // The actions are checked before setPreviewViewsCursor, which reads the hand action's check
    // mark to pick the cursor.
    m_active = true;
    if (m_fastPreviewAction)
        m_fastPreviewAction->setChecked(false);
    if (m_handAction)
        m_handAction->setChecked(true);
    CZoomController::instance()->setHandToolActive(true);
    setPreviewViewsCursor();
    emit handToolActivated();
    // A press no longer compares with the initial picture.
    setSceneSwitchingBlocked(true);
}

void CHandTool::onFastPreview()
{
    // Clearing m_temporary makes a later space-bar release leave this fast preview alone.
    m_temporary = false;
    m_active = false;
    if (m_handAction)
        m_handAction->setChecked(false);
    if (m_fastPreviewAction)
        m_fastPreviewAction->setChecked(true);
    CZoomController::instance()->setHandToolActive(false);
    setPreviewViewsCursor();
    emit handToolDeactivated();
    setSceneSwitchingBlocked(false);
}

bool CHandTool::onSpacebarEvent(QKeyEvent* event)
{
    // Accepted first, so repeats and presses are taken; only a release that did not lend the tool
    // is ignored and returned as not taken.
    event->accept();
    if (event->isAutoRepeat())
        return true;
    if (event->type() == QEvent::KeyPress) {
        // Lent while the bar is held, unless the user chose the tool.
        if (!m_active) {
            m_temporary = true;
            onHandTool();
        }
        return true;
    }
    if (!m_temporary) {
        event->ignore();
        return false;
    }
    onFastPreview();
    return true;
}

void CHandTool::blockViewUpdates(bool block)
{
    // Recorded so a release can unblock the views even if the tool was switched off in between.
    m_viewUpdatesBlocked = block;
    for (IViewInterface* view : m_grabbedPoints.keys())
        view->blockVisibleRectUpdates(block);
}

void CHandTool::moveView(IViewInterface* view, const QSizeF& offset, const QPointF& point, bool scroll)
{
    QPointF position;
    // The converter yields the view position that shows point at the view's centre shifted by
    // offset; without scroll, only the position controller learns it.
    CViewCoordinatesConverter::getXYCenter(view, view->sceneRect(), offset, point, view->currentViewZoom(), position);
    if (scroll)
        view->changePreviewPosition(position.x(), position.y());
    CPositionController::instance()->setPosition(view, position);
}

void CHandTool::followCentreOf(IViewInterface* moved, bool scroll, bool grab)
{
    QSizeF offset;
    QPointF initialPoint;
    QPointF resultPoint;
    // The moved view's centre is found in both pictures, and each other view takes the one it
    // shows.
    CViewCoordinatesConverter::getPoints(m_engine, moved, centreOf(moved), offset, initialPoint, resultPoint);
    for (IViewInterface* view : m_grabbedPoints.keys()) {
        if (view == moved)
            continue;
        // The two pictures are different spaces once a correction is on.
        const QPointF point = view->isInitial() ? initialPoint : resultPoint;
        if (grab)
            m_grabbedPoints[view] = point;
        moveView(view, QSizeF(0, 0), point, scroll);
    }
}

void CHandTool::onMouseButtonPressEvent(QMouseEvent* event, IViewInterface* view)
{
    // Ignored when blocked, without the left button held, under fast preview, or in a view never
    // added.
    if (m_blocked || !(event->buttons() & Qt::LeftButton) || !m_active || !m_grabbedPoints.contains(view))
        return;
    // No sharp render while dragging; the release lets the last one out.
    blockViewUpdates(true);
    // Updates are held back before the item check, so a press on an item also keeps them back
    // until the release.
    if (view->isSceneItemAt(event->pos())) {
        // The item is dragged, not the picture.
        m_pressedOnItem = true;
        return;
    }
    const CZoomController* zoom = CZoomController::instance();
    // The closed hand shows only when the zoom differs from the fit zoom; at fit the open hand
    // stays.
    view->setViewCursor(zoom->currentZoom() == zoom->fitZoom() ? handCursor() : closedHandCursor(), 0);
    m_dragging = true;

    QSizeF offset;
    QPointF initialPoint;
    QPointF resultPoint;
    CViewCoordinatesConverter::getPoints(m_engine, view, QPointF(event->pos()), offset, initialPoint, resultPoint);
    m_grabbedPoints[view] = view->isInitial() ? initialPoint : resultPoint;
    // With the press offset and no scroll this stores the position the view already has; the other
    // views are then aligned to its centre without scrolling.
    moveView(view, offset, m_grabbedPoints.value(view), false);
    followCentreOf(view, false, true);
    m_positionTimer->start();
}

void CHandTool::onMouseMoveEvent(QMouseEvent* event, IViewInterface* view)
{
    // Only a drag that really began pans: not one that began on an item, nor
    // one whose tool was switched off on the way.
    if (!m_active || !m_dragging || m_pressedOnItem || !(event->buttons() & Qt::LeftButton)
        || !m_grabbedPoints.contains(view))
        return;
    // The mouse's offset from the centre: (125, 95) in a 320 x 240 view gives (-35, -25), so the
    // grabbed point is placed under the mouse.
    const QSizeF offset(event->x() - view->width() / 2, event->y() - view->height() / 2);
    moveView(view, offset, m_grabbedPoints.value(view), true);
    // The others scroll to the dragged view's new centre; their stored points stay as they are.
    followCentreOf(view, true, false);
    m_positionTimer->start();
}

void CHandTool::onMouseButtonReleaseEvent(QMouseEvent*, IViewInterface* view)
{
    // Whatever happened since the press (the space bar let go, the tool
    // switched), views it held back report again.
    if (m_viewUpdatesBlocked)
        blockViewUpdates(false);
    if (m_dragging) {
        m_dragging = false;
        // If the tool was switched off mid-drag, onFastPreview has already set the arrow, which is
        // kept.
        if (m_active && view)
            view->setViewCursor(handCursor(), 0);
    }
    m_pressedOnItem = false;
}

void CHandTool::onMouseDoubleClickEvent(QMouseEvent*, IViewInterface*)
{
    // The zoom controller places the views after its own delay.
    m_positionTimer->stop();
}

void CHandTool::onMoveCentersToPointOfScene(IViewInterface* view, const QPointF& point)
{
    ASSERT_X_RETURN(view, "centring without a view");
    QPointF otherPoint;
    // The point is mapped into the other picture; by the sender's kind the two become the point in
    // the initial and in the result picture.
    CViewCoordinatesConverter::mapPointToOtherImage(m_engine, view, point, otherPoint);
    const QPointF initialPoint = view->isInitial() ? point : otherPoint;
    const QPointF resultPoint = view->isInitial() ? otherPoint : point;
    for (IViewInterface* shown : m_grabbedPoints.keys())
        moveView(shown, QSizeF(0, 0), shown->isInitial() ? initialPoint : resultPoint, true);
    m_positionTimer->start();
}

void CHandTool::onZoomChanged()
{
    // A zoom may have replaced the cursor.
    if (m_handAction && m_handAction->isChecked())
        for (IViewInterface* view : m_grabbedPoints.keys())
            view->setViewCursor(handCursor(), 0);
}
