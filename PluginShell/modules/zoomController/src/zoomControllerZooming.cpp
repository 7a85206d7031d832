// The zoom controller's zooming: steps, fit, the wheel, the double click, and
// the positions that keep the picture point in place.

#include "zoomController/zoomController.h"

#include "baseImageView/viewCoordinatesConverter.h"
#include "baseImageView/viewInterface.h"
#include "utilsDll/logging.h"
#include "zoomController/positionController.h"
#include "zoomController/zoomWidgets.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPixmap>

#include <set>

namespace {

// A cursor from a picture, its hot spot in the middle.
QCursor pictureCursor(const char* path)
{
    return QCursor(QPixmap(path), -1, -1);
}

// The view's centre in view coordinates, the point kept in place when no mouse point applies.
QPointF centreOf(const IViewInterface* view)
{
    return QPointF(view->width() * 0.5, view->height() * 0.5);
}

} // namespace

// A sorted set merges duplicates, so the current zoom appears exactly once and indexOf finds it.
// For example, fit 40, minimum 30 and current 63 give 30, 40, 50, 63, 75, 100, 150, 200.
QList<int> CZoomController::zoomSteps() const
{
    std::set<int> steps{m_fitZoom, 100, 150, kMaxZoom, m_currentZoom};
    if (m_minZoom < m_fitZoom)
        steps.insert(m_minZoom);
    // No preset at or below the fit zoom.
    for (const int preset : {25, 37, 50, 75})
        if (m_fitZoom < preset)
            steps.insert(preset);
    return QList<int>(steps.begin(), steps.end());
}

// The engine turns the view point into an offset and picture points; the positions for all views
// are stored but not applied.
void CZoomController::keepPointAt(IViewInterface* view, const QPointF& viewPos)
{
    QSizeF offset;
    QPointF beforePoint;
    QPointF afterPoint;
    CViewCoordinatesConverter::getPoints(m_engine, view, viewPos, offset, beforePoint, afterPoint);
    onUpdateCenters(view, offset, beforePoint, afterPoint, false);
}

// For every registered view, the offset is scaled from the source view's size to that view's own
// size: 100 in a 400 wide view becomes 50 in a 200 wide one. A view in its initial state takes the
// before point and any other view the after point. The scroll position is worked out at
// m_currentZoom, so callers set the new zoom first.
void CZoomController::onUpdateCenters(IViewInterface* view, QSizeF& offset, QPointF& beforeMousePoint,
                                      QPointF& afterMousePoint, bool isUpdateViewPosition)
{
    ASSERT_X_RETURN(view, "centring without a view");
    const QList<IViewInterface*> views = m_views.keys();
    for (IViewInterface* shown : views) {
        // The same place of each view, in proportion to its size.
        const QSizeF scaledOffset(offset.width() / view->width() * shown->width(),
                                  offset.height() / view->height() * shown->height());
        const QPointF& point = shown->isInitial() ? beforeMousePoint : afterMousePoint;
        QPointF position;
        CViewCoordinatesConverter::getXYCenter(shown, shown->sceneRect(), scaledOffset, point, m_currentZoom,
                                               position);
        CPositionController::instance()->setPosition(shown, position);
    }
    if (isUpdateViewPosition)
        CPositionController::instance()->onUpdateViewPosition();
}

// Only views not already at the zoom are told. The positions are applied after the zoom so that
// they fit the new scroll ranges.
void CZoomController::setViewZoom(bool isPositionNeedUpdate)
{
    const QList<IViewInterface*> views = m_views.keys();
    for (IViewInterface* view : views)
        if (view->currentViewZoom() != m_currentZoom)
            view->setCurrentViewZoom(m_currentZoom);
    if (isPositionNeedUpdate)
        CPositionController::instance()->onUpdateViewPosition();
}

// At the top step, such as 200, nothing happens. The position is stored before the views change
// zoom and applied through setViewZoom(true).
void CZoomController::onZoomIn(IViewInterface* view, QPoint mousePoint)
{
    ASSERT_X(isRegistered(view), "zoom in from a view that is not registered");
    if (!view)
        return;
    const QList<int> steps = zoomSteps();
    const int at = steps.indexOf(m_currentZoom);
    if (at + 1 >= steps.size())
        return;
    m_currentZoom = steps.at(at + 1);
    // Worked out at the new zoom, so the point under the mouse stays there.
    keepPointAt(view, QPointF(mousePoint));
    setViewZoom(true);
    emit zoomChanged(m_currentZoom);
}

// At the lowest step nothing happens.
void CZoomController::onZoomOut(IViewInterface* view, QPoint mousePoint)
{
    ASSERT_X(isRegistered(view), "zoom out from a view that is not registered");
    if (!view)
        return;
    const QList<int> steps = zoomSteps();
    const int at = steps.indexOf(m_currentZoom);
    if (at <= 0)
        return;
    m_currentZoom = steps.at(at - 1);
    QSizeF offset;
    QPointF beforePoint;
    QPointF afterPoint;
    CViewCoordinatesConverter::getPoints(m_engine, view, QPointF(mousePoint), offset, beforePoint, afterPoint);
    onUpdateCenters(view, offset, beforePoint, afterPoint, false);
    setViewZoom(false);
    emit zoomChanged(m_currentZoom);
    // Once more with the views at the new zoom: scrolling room shrinks when zooming out.
    onUpdateCenters(view, offset, beforePoint, afterPoint, false);
    CPositionController::instance()->onUpdateViewPosition();
}

void CZoomController::onZoomChanged(int zoom)
{
    // Worked out at the old zoom: the positions of the reference view's centre now.
    if (IViewInterface* reference = referenceView())
        keepPointAt(reference, centreOf(reference));
    // The zoom is taken as it comes; the slider keeps its values between the minimum and 200, and
    // the box keeps typed values at or above the minimum.
    m_currentZoom = zoom;
    setViewZoom(true);
    emit zoomChanged(m_currentZoom);
}

// Keeps the reference view's centre in place. The points are read at the old zoom, the views
// switch to 100, and the positions are worked out and applied once the new scroll ranges exist.
// Without a visible main view nothing happens.
void CZoomController::onZoomDefault()
{
    IViewInterface* reference = referenceView();
    if (!reference)
        return;
    QSizeF offset;
    QPointF beforePoint;
    QPointF afterPoint;
    CViewCoordinatesConverter::getPoints(m_engine, reference, centreOf(reference), offset, beforePoint, afterPoint);
    m_currentZoom = 100;
    setViewZoom(false);
    emit zoomChanged(m_currentZoom);
    onUpdateCenters(reference, offset, beforePoint, afterPoint, false);
    CPositionController::instance()->onUpdateViewPosition();
}

// Here the positions are worked out after the views reach the fit zoom, around the reference
// view's centre at that zoom.
void CZoomController::onFit()
{
    m_currentZoom = m_fitZoom;
    setViewZoom(false);
    emit zoomChanged(m_currentZoom);
    if (IViewInterface* reference = referenceView())
        keepPointAt(reference, centreOf(reference));
    CPositionController::instance()->onUpdateViewPosition();
}

// Goes to the smallest fit zoom without touching any position.
void CZoomController::onMin()
{
    m_currentZoom = m_minZoom;
    setViewZoom(false);
    emit zoomChanged(m_currentZoom);
}

// A view being shown or hidden counts as a fit change, because the fit and the minimum come from
// visible views.
void CZoomController::onViewActivityChanged(IViewInterface* view)
{
    onFitToViewZoomIsChanged(view);
}

// The minimum ends as the smallest fit zoom of the calling view and the visible views. The fit
// zoom becomes that of the last visible main view in key order. For example, at fit 40 with a main
// view fitting 30 and a secondary view fitting 25, the current zoom and the fit become 30 and the
// minimum becomes 25.
void CZoomController::onFitToViewZoomIsChanged(IViewInterface* view)
{
    ASSERT_X(isRegistered(view), "a fit change from a view that is not registered");
    if (!view || !view->isViewVisible())
        return;
    m_minZoom = view->fitToViewZoom();
    const QList<IViewInterface*> views = m_views.keys();
    for (IViewInterface* shown : views) {
        if (!shown->isViewVisible())
            continue;
        const int fit = shown->fitToViewZoom();
        if (!m_views.value(shown)) {
            // A user at fit stays at fit.
            if (m_currentZoom == m_fitZoom)
                m_currentZoom = fit;
            m_fitZoom = fit;
        }
        if (fit < m_minZoom)
            m_minZoom = fit;
    }
    // The slider takes the new minimum and the box rebuilds its rows from the new fit zoom, before
    // the clamps below.
    if (m_slider)
        m_slider->onMinZoomChanged();
    if (m_comboBox)
        m_comboBox->onMinZoomChanged();
    if (m_currentZoom < m_minZoom)
        m_currentZoom = m_minZoom;
    if (m_rememberedZoom < m_minZoom)
        m_rememberedZoom = m_minZoom;
    setViewZoom(true);
    emit zoomChanged(m_currentZoom);
}

// setValue clamps to the slider's range, and a real change reaches onZoomChanged through
// valueChanged.
void CZoomController::onZoomMinus()
{
    if (m_slider)
        m_slider->setValue(m_slider->value() - 10);
}

void CZoomController::onZoomPlus()
{
    if (m_slider)
        m_slider->setValue(m_slider->value() + 10);
}

// Switches between the fit zoom and the remembered zoom. From fit it goes to the remembered zoom,
// 150 at first, around the clicked point. From any other zoom it remembers that zoom and returns
// to fit. On the first double click after a reset, a remembered 100 becomes 200 when the fit is
// also 100, so the click still changes the zoom. The zoom waits for the timer; only the cursor
// changes now.
void CZoomController::onMouseDoubleClickEvent(QMouseEvent* event, IViewInterface* view)
{
    if (!m_handToolActive || !view)
        return;
    if (!m_doubleClickSeen) {
        if (m_fitZoom == 100 && m_rememberedZoom == 100)
            m_rememberedZoom = kMaxZoom;
        m_doubleClickSeen = true;
    }
    QCursor cursor;
    if (m_currentZoom == m_fitZoom) {
        m_currentZoom = m_rememberedZoom;
        keepPointAt(view, QPointF(event->pos()));
        m_zoomInPending = true;
        cursor = pictureCursor(":/icons/cursors/zoom-in.png");
    } else {
        m_rememberedZoom = m_currentZoom;
        // Going back to fit stores no position, and the timer then applies none.
        m_currentZoom = m_fitZoom;
        m_zoomInPending = false;
        cursor = pictureCursor(":/icons/cursors/zoom-out.png");
    }
    // The view gets the cursor with the timer's interval. Restarting the timer means a quick
    // second double click waits again from the start.
    view->setViewCursor(cursor, m_doubleClickTimer.interval());
    m_doubleClickTimer.start();
}

void CZoomController::onDoubleClickDelayTimer()
{
    // Zooming in also applies the positions that keep the clicked point in place.
    setViewZoom(m_zoomInPending);
    emit zoomChanged(m_currentZoom);
}
