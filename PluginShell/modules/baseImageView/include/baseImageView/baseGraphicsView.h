#pragma once

#include "baseImageView/viewInterface.h"
#include "baseStandaloneApplication/mainWindowInterface.h"

#include <QColor>
#include <QCursor>
#include <QDeadlineTimer>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QTimer>

class CBaseGraphicsScene;
class CHaloDrawer;
class CProgressDrawer;
class CStartTextDrawer;
class IApplicationInterface;
class IProcessEngine;
class QMouseEvent;

// The preview widget: shows one of the two preview scenes at an integer zoom,
// reports the rectangle of the scene it shows so the engine renders that part
// sharply, shows a processing box while the engine renders, and draws a grid
// and a "Before"/"After" caption over the picture. The zoom controller, the
// hand tool, the loupe and the main window work through its signals.
class CBaseGraphicsView : public IViewInterface
{
    Q_OBJECT
    Q_INTERFACES(IViewInterface)

public:
    explicit CBaseGraphicsView(QWidget* parent = nullptr);
    ~CBaseGraphicsView() override;

    // Neither pointer is owned; the main window may be null.
    void initialize(bool withHalo, IMainWindowInterface* mainWindow, IProcessEngine* engine);
    // The same, with the application's process engine.
    void initialize(bool withHalo, IMainWindowInterface* mainWindow, IApplicationInterface* application);
    bool setAndConnectScene(QGraphicsScene* scene);
    void setInitial(bool initial);
    void setShowBeforeAfterLabel(bool show);
    // 0: left view of the pair, 1: right view of the pair, 2: single view.
    void setHaloPosition(int position);
    // The drawer is owned by the view from now on; null removes it.
    void setStartTextDrawer(CStartTextDrawer* drawer);
    void emitVisibleRectChanged(bool force);
    // Brings the scene point to the centre of every view; a scene item that
    // takes the keyboard focus asks for it.
    void centerOnScenePoint(const QPointF& point);
    // Visible and zoomed above 5 %: worth a sharp render.
    bool isNeededToProcessHiResRegion();
    void enableDisableHiResRegionProcessing();
    // Before another picture is opened.
    void doResetBeforeOpen();
    void onZoomIn(const QPoint& pos);
    void onZoomOut(const QPoint& pos);
    bool isWaitingForFirstImage() const { return m_waitingForFirstImage; }
    QString viewId() const { return m_viewId; }

    int fitToViewZoom() override;
    int currentViewZoom() override;
    void setCurrentViewZoom(int percent) override;
    bool isViewVisible() override;
    bool isInitial() override;
    void changePreviewPosition(double x, double y) override;
    void getScrollBarPositions(double* x, double* y) override;
    void setViewCursor(const QCursor& cursor, int msec) override;
    bool isSceneItemAt(const QPoint& pos) override;
    void blockVisibleRectUpdates(bool block) override;
    void setSceneSwitchingBlocked(bool blocked) override;
    QWidget* otherVisibleView() override;
    const QRectF& visibleSceneRect() override;
    QObject* getQObject() override;

    virtual void showProcessingOverlay();
    virtual void hideProcessingOverlay();

signals:
    void fitToViewZoomIsChanged(IViewInterface* view);
    void viewActivityChanged(IViewInterface* view);
    void zoomIn(IViewInterface* view, QPoint pos);
    void zoomOut(IViewInterface* view, QPoint pos);
    // For the zoom controller, which listens to it; the view never sends it.
    void zoomChanged(int zoom);
    void mouseMoveSignal(QMouseEvent* event, IViewInterface* view);
    void mousePressSignal(QMouseEvent* event, IViewInterface* view);
    void mouseReleaseSignal(QMouseEvent* event, IViewInterface* view);
    void mouseDoubleClickSignal(QMouseEvent* event, IViewInterface* view);
    void updateCenters(IViewInterface* view, QSizeF& offset, QPointF& initialPoint, QPointF& resultPoint,
                       bool updatePosition);
    void moveCentersToPointOfScene(IViewInterface* view, const QPointF& point);
    void enableProcessingVisibleRect(bool isInitial, const QString& viewId, bool enable);
    void visibleRectChanged(bool isInitial, const QString& viewId, const QRect& rect);
    void mouseEnteredOnView(bool isInitial);
    void mouseLeavedFromView();
    void mouseOnScenePoint(QPointF scenePoint, bool isInitial, bool leftButton);
    void mouseLeaveScene();

public slots:
    void onProcessingStarted();
    void onProcessingFinished();
    void showGridOverlay(bool show);
    void reloadGridOverlayParams();
    virtual void onSceneRectChanged(const QRectF& rect);
    virtual void onVisibleRectChanged(bool isDelayedRender = false);
    void onVisibleRectTimer();
    void onStopImageProcessingTimer();
    void onChangeCursorTimer();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;

    // Zooming or switching scenes: renders that start within the next 500 ms
    // show no processing box, in any view.
    void holdBackProcessingOverlay();
    // The next visible rectangle counts as a change.
    void forgetVisibleRect() { m_lastVisibleRect = QRect(); }
    IProcessEngine* engine() const { return m_engine; }
    IMainWindowInterface* mainWindow() const;
    CBaseGraphicsScene* baseScene() const;

private:
    void drawGrid(QPainter* painter);
    void drawCaption(QPainter* painter);
    // One direction of the visible rectangle: its offset and extent in scene pixels.
    void visibleSpan(const QScrollBar* bar, int viewportExtent, qreal sceneExtent, int* offset, int* extent) const;

    // Until when a render that starts shows no processing box: 500 ms after
    // the last zoom or scene switch of any view.
    static QDeadlineTimer s_overlayHeldBack;

    IProcessEngine* m_engine = nullptr;
    bool m_processing = false;
    QRect m_lastVisibleRect;
    bool m_updatesBlocked = false;
    bool m_updatePending = false;
    QPointer<IMainWindowInterface> m_mainWindow;
    bool m_showCaption = false;
    bool m_showGrid = false;
    int m_gridSize = 50;
    CProgressDrawer* m_progressDrawer;
    bool m_initial = true;
    // 1: sharp renders enabled, 2: disabled, 3: not decided yet.
    int m_hiResState = 3;
    QString m_viewId;
    QRectF m_visibleSceneRect;
    QTimer m_visibleRectTimer;
    QTimer m_stopProcessingTimer;
    double m_scale = 1.0;
    bool m_waitingForFirstImage = false;
    int m_fitZoom = 24;
    int m_gridCompositionMode = 0;
    QColor m_gridColor;
    QTimer m_cursorTimer;
    QCursor m_savedCursor;
    CStartTextDrawer* m_startTextDrawer = nullptr;
    CHaloDrawer* m_haloDrawer = nullptr;
    // Wheel turns below one notch, added up until they make one.
    int m_wheelDelta = 0;
};
