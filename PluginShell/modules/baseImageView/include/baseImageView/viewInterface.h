#pragma once

#include <QGraphicsView>
#include <QtPlugin>

class QCursor;

// A preview view as the rest of the program sees it: the single view and the
// two views of the before/after pair. Zoom is an integer percentage; scroll
// positions are relative, 0 to 1 per direction, 0.5 when a direction does not
// scroll. The signals are CBaseGraphicsView's.
class IViewInterface : public QGraphicsView
{
public:
    explicit IViewInterface(QWidget* parent = nullptr) : QGraphicsView(parent) {}

    // The zoom at which the whole scene fits the view.
    virtual int fitToViewZoom() = 0;
    virtual int currentViewZoom() = 0;
    // 1 to 200; other values are ignored.
    virtual void setCurrentViewZoom(int percent) = 0;
    virtual bool isViewVisible() = 0;
    // The view shows the initial (before) picture.
    virtual bool isInitial() = 0;
    virtual void changePreviewPosition(double x, double y) = 0;
    virtual void getScrollBarPositions(double* x, double* y) = 0;
    // A cursor for msec milliseconds, or for good with 0.
    virtual void setViewCursor(const QCursor& cursor, int msec) = 0;
    // A scene item that is not passive lies under the viewport point.
    virtual bool isSceneItemAt(const QPoint& pos) = 0;
    // While blocked, changes of the visible rectangle are reported only at the unblocking.
    virtual void blockVisibleRectUpdates(bool block) = 0;
    virtual void setSceneSwitchingBlocked(bool blocked) = 0;
    // The first other view of the main window that is visible; null without one.
    virtual QWidget* otherVisibleView() = 0;
    // The viewport's corners in scene coordinates.
    virtual const QRectF& visibleSceneRect() = 0;
    virtual QObject* getQObject() = 0;
};

Q_DECLARE_INTERFACE(IViewInterface, "2763F398-0967-45C4-B441-DC6D2FF65B4F")
