/*
 * Keeps a preview view's zoom, scroll position and cursor, and tells the process engine which part
 * of the scene is on screen so it can render a sharp part for it. Scroll-bar moves, zoom changes,
 * resizes and scene-rectangle changes all end in onVisibleRectChanged. It works out the visible
 * rectangle in scene units and, when that differs from the last one, reports it at once, after a
 * 200 ms delay, or at the unblocking. Reports leave through visibleRectChanged, which initialize
 * wires to the engine, so initialize must run first. enableDisableHiResRegionProcessing separately
 * tells the engine whether the view wants sharp parts at all.
 */
#include "baseImageView/baseGraphicsView.h"

#include "baseImageView/baseGraphicsScene.h"
#include "baseImageView/progressOverlay.h"
#include "baseImageView/startTextDrawer.h"
#include "baseImageView/viewDecorations.h"
#include "baseStandaloneApplication/applicationInterface.h"
#include "interfaces/sceneItemInterface.h"
#include "interfaces/IProcessEngine.h"
#include "utilsDll/logging.h"

#include <QPainter>
#include <QScrollBar>
#include <QUuid>

// Static, so one deadline is shared by every view: a zoom or scene switch in any view keeps the
// processing box of all views hidden for the next 500 ms.
QDeadlineTimer CBaseGraphicsView::s_overlayHeldBack;

CBaseGraphicsView::CBaseGraphicsView(QWidget* parent)
    : IViewInterface(parent), m_viewId(QUuid::createUuid().toString())
{
    // The bars are hidden but still hold the scroll position, and changePreviewPosition moves
    // them, so each move reports the new visible rectangle at once.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onVisibleRectChanged(false); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { onVisibleRectChanged(false); });

    // Delay for reports made with isDelayedRender true; a later change within the 200 ms restarts
    // the single-shot timer, so only the last rectangle is sent.
    m_visibleRectTimer.setSingleShot(true);
    m_visibleRectTimer.setInterval(200);
    connect(&m_visibleRectTimer, &QTimer::timeout, this, &CBaseGraphicsView::onVisibleRectTimer);
    // Keeps the processing box up 500 ms past the end of a render, so renders that follow one
    // another close together do not make it flicker.
    m_stopProcessingTimer.setSingleShot(true);
    m_stopProcessingTimer.setInterval(500);
    connect(&m_stopProcessingTimer, &QTimer::timeout, this, &CBaseGraphicsView::onStopImageProcessingTimer);
    // No fixed interval: setViewCursor starts it with the duration it is given.
    m_cursorTimer.setSingleShot(true);
    connect(&m_cursorTimer, &QTimer::timeout, this, &CBaseGraphicsView::onChangeCursorTimer);

    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHint(QPainter::Antialiasing, true);
    // The loupe follows the mouse over the picture, buttons held or not.
    viewport()->setMouseTracking(true);

    m_progressDrawer = new CProgressDrawer(this, this);
    reloadGridOverlayParams();
}

CBaseGraphicsView::~CBaseGraphicsView()
{
    // The halo drawer and the start-text drawer are owned by the view; setStartTextDrawer hands
    // ownership over.
    delete m_haloDrawer;
    delete m_startTextDrawer;
}

void CBaseGraphicsView::initialize(bool withHalo, IMainWindowInterface* mainWindow, IProcessEngine* engine)
{
    m_mainWindow = mainWindow;
    m_engine = engine;
    // A second call with withHalo replaces the halo drawer, which starts again at its default
    // position.
    if (withHalo) {
        delete m_haloDrawer;
        m_haloDrawer = new CHaloDrawer();
        setCacheMode(QGraphicsView::CacheNone);
    }
    // Without an engine the halo is still set up, but no visible rectangle or enable state ever
    // reaches an engine.
    ASSERT_X_RETURN(engine, "a view needs the process engine");
    // The engine's QObject is the context, so the connection ends when the engine object is
    // destroyed.
    connect(this, &CBaseGraphicsView::visibleRectChanged, engine->getQObject(),
            [engine](bool isInitial, const QString& viewId, const QRect& rect) {
                engine->processHiResImage(isInitial, viewId, rect);
            });
    connect(this, &CBaseGraphicsView::enableProcessingVisibleRect, engine->getQObject(),
            [engine](bool isInitial, const QString& viewId, bool enable) {
                engine->enableProcessingHiResRect(isInitial, viewId, enable);
            });
}

void CBaseGraphicsView::initialize(bool withHalo, IMainWindowInterface* mainWindow, IApplicationInterface* application)
{
    initialize(withHalo, mainWindow, application ? application->getProcessEngine() : nullptr);
}

bool CBaseGraphicsView::setAndConnectScene(QGraphicsScene* newScene)
{
    // Only the shown scene may drive onSceneRectChanged; without this disconnect, a scene switched
    // away from would still reset this view's visible rectangle.
    if (QGraphicsScene* old = scene())
        disconnect(old, &QGraphicsScene::sceneRectChanged, this, &CBaseGraphicsView::onSceneRectChanged);
    setScene(newScene);
    // A null scene leaves the view empty and reports false.
    if (!newScene)
        return false;
    return bool(connect(newScene, &QGraphicsScene::sceneRectChanged, this, &CBaseGraphicsView::onSceneRectChanged));
}

void CBaseGraphicsView::setInitial(bool initial)
{
    m_initial = initial;
}

void CBaseGraphicsView::setShowBeforeAfterLabel(bool show)
{
    m_showCaption = show;
}

void CBaseGraphicsView::setHaloPosition(int position)
{
    if (m_haloDrawer)
        m_haloDrawer->setPosition(position);
}

void CBaseGraphicsView::setStartTextDrawer(CStartTextDrawer* drawer)
{
    delete m_startTextDrawer;
    m_startTextDrawer = drawer;
}

CBaseGraphicsScene* CBaseGraphicsView::baseScene() const
{
    return qobject_cast<CBaseGraphicsScene*>(scene());
}

IMainWindowInterface* CBaseGraphicsView::mainWindow() const
{
    return m_mainWindow;
}

bool CBaseGraphicsView::isInitial()
{
    return m_initial;
}

bool CBaseGraphicsView::isViewVisible()
{
    return isVisible();
}

QObject* CBaseGraphicsView::getQObject()
{
    return this;
}

const QRectF& CBaseGraphicsView::visibleSceneRect()
{
    return m_visibleSceneRect;
}

void CBaseGraphicsView::setCurrentViewZoom(int percent)
{
    const double scale = percent / 100.0;
    // Accepts 1 to 200 percent; 0, negative values and anything past 200 leave the zoom as it is.
    // For example 250 gives 2.5 and is ignored, while 200 gives exactly 2 and is taken.
    if (scale > 2 || scale < 0.001)
        return;
    m_scale = scale;
    // Set whole, never as a change of the previous scale, which would drift.
    setTransform(QTransform::fromScale(scale, scale));
    // Zooming out to 5 % or less turns sharp parts off for this view, and zooming back in turns
    // them on again.
    enableDisableHiResRegionProcessing();
    onVisibleRectChanged(false);
    // A zoom step changes what the engine renders; holding the box back keeps it from flashing up
    // for that short render.
    holdBackProcessingOverlay();
}

int CBaseGraphicsView::currentViewZoom()
{
    return qRound(m_scale * 100);
}

int CBaseGraphicsView::fitToViewZoom()
{
    const QRectF rect = sceneRect();
    const int sceneWidth = int(rect.width());
    const int sceneHeight = int(rect.height());
    // The cached value is returned unchanged while the scene is empty or either side is zero, so
    // the last fit survives a reset.
    ISceneInterface* shown = dynamic_cast<ISceneInterface*>(scene());
    const bool hasPicture = shown && !shown->isImageEmpty();
    if (sceneWidth != 0 && sceneHeight != 0 && width() != 0 && height() != 0 && hasPicture) {
        const double widthRatio = double(width()) / sceneWidth;
        const double heightRatio = double(height()) / sceneHeight;
        // The smaller ratio fits both sides, and a picture smaller than the view is never
        // enlarged. For example, a 1600 x 1000 scene in an 800 x 600 view gives ratios 0.5 and
        // 0.6, so the result is 50; a 400 x 300 scene gives 100.
        const double ratio = heightRatio < widthRatio ? heightRatio : widthRatio;
        m_fitZoom = ratio < 1 ? int(ratio * 100) : 100;
    }
    return m_fitZoom;
}

void CBaseGraphicsView::holdBackProcessingOverlay()
{
    s_overlayHeldBack.setRemainingTime(500);
}

void CBaseGraphicsView::visibleSpan(const QScrollBar* bar, int viewportExtent, qreal sceneExtent, int* offset,
                                    int* extent) const
{
    *extent = int(viewportExtent / m_scale);
    *offset = 0;
    // The offset is the bar's value taken as a share of its range, times the part of the scene
    // that is not on screen. For example, a 400 px viewport at scale 0.5 spans 800 units of a
    // 2000-unit scene; with range 1000 and value 500 the offset is 0.5 x 1200 = 600. When the
    // whole scene fits, the offset stays 0.
    const int range = bar->maximum() - bar->minimum();
    if (range != 0 && *extent < int(sceneExtent))
        *offset = int(double(bar->value()) / range * (int(sceneExtent) - *extent));
}

void CBaseGraphicsView::onVisibleRectChanged(bool isDelayedRender)
{
    const QRectF shown = sceneRect();
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    visibleSpan(horizontalScrollBar(), viewport()->width(), shown.width(), &x, &w);
    visibleSpan(verticalScrollBar(), viewport()->height(), shown.height(), &y, &h);
    // Not clipped to the picture: the engine clips.
    const QRect visible(x, y, w, h);
    // Only a changed rectangle goes out; m_lastVisibleRect is set even while blocked, so the later
    // report sends the newest one.
    if (visible != m_lastVisibleRect) {
        m_lastVisibleRect = visible;
        if (m_updatesBlocked)
            m_updatePending = true;
        else if (isDelayedRender)
            m_visibleRectTimer.start();
        else
            onVisibleRectTimer();
    }
    // Updated on every call, changed or not, because a zoom also moves these corners when the
    // visible rectangle in whole units stays the same.
    const QRect corners = viewport()->rect();
    m_visibleSceneRect = QRectF(mapToScene(corners.topLeft()), mapToScene(corners.bottomRight()));
}

void CBaseGraphicsView::onVisibleRectTimer()
{
    // Checked here rather than when the timer started, since the view may have been hidden or
    // zoomed out during the delay.
    if (isNeededToProcessHiResRegion())
        emitVisibleRectChanged(true);
}

void CBaseGraphicsView::emitVisibleRectChanged(bool force)
{
    if (!isNeededToProcessHiResRegion() && !force)
        return;
    const CBaseGraphicsScene* shown = baseScene();
    // The flag comes from the shown scene, not from m_initial, so the engine renders for the
    // picture the scene holds.
    emit visibleRectChanged(shown && shown->isInitial(), m_viewId, m_lastVisibleRect);
}

void CBaseGraphicsView::blockVisibleRectUpdates(bool block)
{
    m_updatesBlocked = block;
    if (!block && m_updatePending) {
        m_updatePending = false;
        onVisibleRectTimer();
    }
}

void CBaseGraphicsView::onSceneRectChanged(const QRectF&)
{
    // The new rectangle always counts as a change.
    forgetVisibleRect();
    onVisibleRectChanged(false);
    emit fitToViewZoomIsChanged(this);
}

bool CBaseGraphicsView::isNeededToProcessHiResRegion()
{
    // The sharp part is wanted only while the view is visible and the zoom is above 5 %.
    return isVisible() && m_scale > 0.05;
}

void CBaseGraphicsView::enableDisableHiResRegionProcessing()
{
    const bool needed = isNeededToProcessHiResRegion();
    // 1 stands for enabled and 2 for disabled; the engine hears only when the state flips. After
    // doResetBeforeOpen sets 1, a visible view stays silent, while a hidden or far zoomed-out one
    // sends a disable.
    const int state = needed ? 1 : 2;
    if (state == m_hiResState)
        return;
    m_hiResState = state;
    const CBaseGraphicsScene* shown = baseScene();
    emit enableProcessingVisibleRect(shown && shown->isInitial(), m_viewId, needed);
}

void CBaseGraphicsView::doResetBeforeOpen()
{
    m_visibleRectTimer.stop();
    m_hiResState = 1;
    m_updatesBlocked = false;
    m_updatePending = false;
    forgetVisibleRect();
    // The grid and the page's shadow wait for the new picture.
    m_waitingForFirstImage = true;
}

void CBaseGraphicsView::centerOnScenePoint(const QPointF& point)
{
    emit moveCentersToPointOfScene(this, point);
    emit mouseOnScenePoint(point, m_initial, true);
}

void CBaseGraphicsView::onZoomIn(const QPoint& pos)
{
    emit zoomIn(this, pos);
}

void CBaseGraphicsView::onZoomOut(const QPoint& pos)
{
    emit zoomOut(this, pos);
}

void CBaseGraphicsView::changePreviewPosition(double x, double y)
{
    ASSERT_X(x >= 0 && x <= 1, "horizontal position outside 0..1");
    ASSERT_X(y >= 0 && y <= 1, "vertical position outside 0..1");
    QScrollBar* vertical = verticalScrollBar();
    // The value is the range times the relative position, for example 0.25 of a range of 1000
    // gives 250.
    vertical->setValue(int((vertical->maximum() - vertical->minimum()) * y));
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setValue(int((horizontal->maximum() - horizontal->minimum()) * x));
}

void CBaseGraphicsView::getScrollBarPositions(double* x, double* y)
{
    const auto relative = [](const QScrollBar* bar) {
        const int range = bar->maximum() - bar->minimum();
        // A bar with no range reports 0.5, the middle, as IViewInterface promises.
        return range == 0 ? 0.5 : double(bar->value() - bar->minimum()) / range;
    };
    *x = relative(horizontalScrollBar());
    *y = relative(verticalScrollBar());
}

void CBaseGraphicsView::setViewCursor(const QCursor& cursor, int msec)
{
    // While a timed cursor shows, a new cursor is only stored, and it appears when the timer
    // restores m_savedCursor.
    if (m_cursorTimer.isActive()) {
        // A temporary cursor is shown: the new one comes after it.
        ASSERT_X(msec == 0, "a temporary cursor while another is shown");
        m_savedCursor = cursor;
        return;
    }
    // Zero or a negative msec sets the cursor with no restore.
    if (msec > 0) {
        m_savedCursor = viewport()->cursor();
        m_cursorTimer.start(msec);
    }
    viewport()->setCursor(cursor);
}

void CBaseGraphicsView::onChangeCursorTimer()
{
    viewport()->setCursor(m_savedCursor);
}

bool CBaseGraphicsView::isSceneItemAt(const QPoint& pos)
{
    // itemAt gives only the topmost item, so a passive item on top hides an active one under it.
    const ISceneItemInterface* item = dynamic_cast<ISceneItemInterface*>(itemAt(pos));
    return item && !item->isPassiveItem();
}

// This view has no other scene to switch to; CBeforeAfterView overrides this and keeps the flag.
void CBaseGraphicsView::setSceneSwitchingBlocked(bool)
{
}

QWidget* CBaseGraphicsView::otherVisibleView()
{
    if (!m_mainWindow)
        return nullptr;
    // Views come in the main window's order, and the first visible one other than this wins.
    for (QWidget* view : m_mainWindow->getGraphicsViews())
        if (view && view != this && view->isVisible())
            return view;
    return nullptr;
}
