#pragma once

#include "utilsDll/singleton.h"

#include <QMap>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>

class IProcessEngine;
class IViewInterface;
class QAction;
class QKeyEvent;
class QMouseEvent;

// The panning tool of the preview: while it is the active tool, dragging with
// the left button in a view moves the picture under the mouse and every
// other view follows, so all show the same picture point at their centre.
// The other view tool is the fast preview (the default), under which a press
// compares with the initial picture. Holding the space bar lends the hand
// tool until the bar is released.
class CHandTool : public QObject
{
    Q_OBJECT

public:
    static CHandTool* instance() { return ReleasableSingleton<CHandTool>::instance(); }
    // Destroys the object; the next instance() builds a fresh one.
    static void releaseInstance() { ReleasableSingleton<CHandTool>::release(); }

    void setProcessEngine(IProcessEngine* engine) { m_engine = engine; }
    // Another name of setProcessEngine, kept for the application shell's callers.
    void setApplication(IProcessEngine* engine) { setProcessEngine(engine); }
    // The main window's checkable commands of the two tools; not owned.
    void setActions(QAction* handAction, QAction* fastPreviewAction);
    // Each call connects the view's mouse signals again.
    void addView(IViewInterface* view);
    bool isHandToolActive() const { return m_active; }
    // While blocked (no picture yet), presses start nothing.
    void setBlocked(bool blocked) { m_blocked = blocked; }
    // Whether a pan is under way.
    bool isDragging() const { return m_dragging; }

signals:
    void handToolActivated();
    void handToolDeactivated();

public slots:
    void onHandTool();
    void onFastPreview();
    // Whether the key event was taken.
    bool onSpacebarEvent(QKeyEvent* event);
    void onMouseMoveEvent(QMouseEvent* event, IViewInterface* view);
    void onMouseButtonPressEvent(QMouseEvent* event, IViewInterface* view);
    void onMouseButtonReleaseEvent(QMouseEvent* event, IViewInterface* view);
    void onMouseDoubleClickEvent(QMouseEvent* event, IViewInterface* view);
    // Centres every view on the point of the sending view's picture.
    void onMoveCentersToPointOfScene(IViewInterface* view, const QPointF& point);
    void onZoomChanged();

private:
    friend class ReleasableSingleton<CHandTool>;
    CHandTool();

    void setPreviewViewsCursor();
    void blockViewUpdates(bool block);
    void setSceneSwitchingBlocked(bool blocked);
    // Every view but `moved` to the centre point of `moved`, scrolled at once
    // when `scroll`, and its position stored.
    void followCentreOf(IViewInterface* moved, bool scroll, bool grab);
    // The view at the position that shows the picture point at its centre plus offset.
    void moveView(IViewInterface* view, const QSizeF& offset, const QPointF& point, bool scroll);

    IProcessEngine* m_engine = nullptr;
    // Per view, the picture point the drag holds, in the picture the view shows.
    QMap<IViewInterface*, QPointF> m_grabbedPoints;
    QPointer<QAction> m_handAction;
    QPointer<QAction> m_fastPreviewAction;
    bool m_active = false;
    bool m_pressedOnItem = false;
    bool m_blocked = true;
    bool m_temporary = false;
    QTimer* m_positionTimer;
    bool m_dragging = false;
    // A press held back the views' visible-rectangle reports.
    bool m_viewUpdatesBlocked = false;
};
