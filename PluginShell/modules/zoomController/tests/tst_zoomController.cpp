// The one zoom of the views, against real views showing the engine's
// pictures: the steps, the fit, the wheel around the cursor, the double
// click, the slider and its shortcuts, and the positions applied together.

#include "baseImageView/baseGraphicsScene.h"
#include "baseImageView/beforeAfterView.h"
#include "processEngine/processEngine.h"
#include "viewTestGeometry.h"
#include "viewTestMain.h"
#include "viewTestPictures.h"
#include "viewTestPixels.h"
#include "zoomController/positionController.h"
#include "zoomController/zoomController.h"
#include "zoomController/zoomWidgets.h"
#include "zoomTests.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

namespace {

// Views of a window, all registered with the zoom controller, showing a
// picture of the given size.
struct ZoomedViews
{
    explicit ZoomedViews(const QSize& picture) : pictureSize(picture)
    {
        window.resize(900, 700);
        scene.changeSceneSize(picture);
        scene.onLoResImageProcessed(solidPixels(picture.width(), picture.height(), Qt::gray), picture);
        // cleanup releases the controller singleton after every test, so instance() here may build
        // a fresh controller, and the engine has to be handed to it again on each construction.
        CZoomController::instance()->setProcessEngine(testApplication()->engine());
    }

    // Places each new view 10 pixels further right and down than the one before (the second at 10,
    // 10), shares the one scene, and registers the view with the controller. The view added with
    // secondary false is the leading one whose fit the controller reports.
    CBaseGraphicsView* addView(const QSize& size, bool secondary)
    {
        auto* view = new CBaseGraphicsView(&window);
        view->setFrameShape(QFrame::NoFrame);
        view->setGeometry(QRect(QPoint(views.size() * 10, views.size() * 10), size));
        view->setAndConnectScene(&scene);
        view->initialize(false, nullptr, testApplication()->engine());
        CZoomController::instance()->addView(view, secondary);
        views.append(view);
        return view;
    }

    void show() { window.show(); }

    QSize pictureSize;
    // Declared before the window, so the window and its child views are destroyed first and the
    // scene outlives every view showing it.
    CBaseGraphicsScene scene{false};
    QWidget window;
    QList<CBaseGraphicsView*> views;
};

// Delivers a vertical wheel turn synchronously to the viewport. The delta is in Qt angle units,
// where 120 is one notch; a positive delta zooms in and a negative one zooms out.
void sendWheel(QWidget* viewport, const QPoint& pos, int delta)
{
    QWheelEvent event(pos, viewport->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

// Sent straight to the viewport, so it bypasses the platform's double-click timing; whatever delay
// the zoom shows comes from the controller.
void doubleClick(QWidget* viewport, const QPoint& pos)
{
    QMouseEvent event(QEvent::MouseButtonDblClick, pos, pos, viewport->mapToGlobal(pos), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

} // namespace

class TestZoomController : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function, so every test starts with new controllers and no registered
    // views, remembered zoom or engine zoom left over from the one before.
    void cleanup()
    {
        CZoomController::releaseInstance();
        CPositionController::releaseInstance();
    }

    // Against a 1000 pixel picture the fit is the view width in percent, so 300 gives 30. The
    // steps start at the smallest fit of all views and include each view's fit. A 1200 pixel view
    // is larger than the picture, and its fit stops at 100.
    void theStepsStartAtTheFit_data()
    {
        QTest::addColumn<QSize>("viewSize");
        QTest::addColumn<QSize>("secondViewSize");
        QTest::addColumn<QList<int>>("steps");
        QTest::newRow("fit 30") << QSize(300, 300) << QSize() << QList<int>{30, 37, 50, 75, 100, 150, 200};
        QTest::newRow("fit 24, a second view at 20")
            << QSize(240, 240) << QSize(200, 200) << QList<int>{20, 24, 25, 37, 50, 75, 100, 150, 200};
        QTest::newRow("fit 75") << QSize(750, 750) << QSize() << QList<int>{75, 100, 150, 200};
        QTest::newRow("a small picture") << QSize(1200, 1200) << QSize() << QList<int>{100, 150, 200};
    }

    void theStepsStartAtTheFit()
    {
        QFETCH(QSize, viewSize);
        QFETCH(QSize, secondViewSize);
        QFETCH(QList<int>, steps);
        ZoomedViews shown(QSize(1000, 1000));
        shown.addView(viewSize, false);
        if (secondViewSize.isValid())
            shown.addView(secondViewSize, true);
        shown.show();
        CZoomController* zoom = CZoomController::instance();
        // fitZoom follows the leading view and not the smallest fit. In the second row the leading
        // 240 view gives 24, while the 200 secondary view only lowers the first step to 20.
        QCOMPARE(zoom->fitZoom(), steps.contains(24) ? 24 : steps.first());
        QCOMPARE(zoom->currentZoom(), zoom->fitZoom());
        QCOMPARE(zoom->zoomSteps(), steps);
        // The controller pushes its zoom into every registered view, the secondary one included.
        for (CBaseGraphicsView* view : shown.views)
            QCOMPARE(view->currentViewZoom(), zoom->currentZoom());
    }

    void zoomingStepsThroughTheSet()
    {
        ZoomedViews shown(QSize(1000, 1000));
        CBaseGraphicsView* view = shown.addView(QSize(300, 300), false);
        shown.show();
        CZoomController* zoom = CZoomController::instance();
        QSignalSpy changed(zoom, &CZoomController::zoomChanged);
        // At 30, the fit and lowest step, zooming out stays put and emits no zoomChanged.
        zoom->onZoomOut(view, QPoint(150, 150));
        QCOMPARE(zoom->currentZoom(), 30);
        QCOMPARE(changed.count(), 0);

        zoom->onZoomIn(view, QPoint(150, 150));
        QCOMPARE(zoom->currentZoom(), 37);
        zoom->onZoomIn(view, QPoint(150, 150));
        QCOMPARE(zoom->currentZoom(), 50);
        QCOMPARE(view->currentViewZoom(), 50);
        QCOMPARE(changed.count(), 2);

        // A zoom the slider set is a step of its own.
        zoom->onZoomChanged(63);
        // 63 lies between 50 and 75, so zooming in goes to the next step above (75) and zooming
        // out to the one below (50), whichever is nearer.
        zoom->onZoomIn(view, QPoint(150, 150));
        QCOMPARE(zoom->currentZoom(), 75);
        zoom->onZoomChanged(63);
        zoom->onZoomOut(view, QPoint(150, 150));
        QCOMPARE(zoom->currentZoom(), 50);

        zoom->onZoomChanged(200);
        // The spy is cleared after the zoom reaches 200, so only the zoom-in at the top step is
        // counted, and it emits nothing.
        changed.clear();
        zoom->onZoomIn(view, QPoint(150, 150));
        QCOMPARE(zoom->currentZoom(), 200);
        QCOMPARE(changed.count(), 0);
    }

    void theWheelKeepsThePointUnderTheCursor_data()
    {
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<QList<int>>("turns");
        QTest::newRow("in, off centre") << QPoint(90, 60) << QList<int>{120, 120, 120};
        QTest::newRow("in, the other side") << QPoint(250, 170) << QList<int>{120, 120};
        QTest::newRow("in, then out") << QPoint(200, 80) << QList<int>{120, 120, 120, -120, -120};
    }

    // A 3000 by 2000 picture in a 300 by 200 view fits at 10, so at 50 the view can scroll, and
    // each wheel notch must keep the recorded scene point under the cursor.
    void theWheelKeepsThePointUnderTheCursor()
    {
        QFETCH(QPoint, cursor);
        QFETCH(QList<int>, turns);
        ZoomedViews shown(QSize(3000, 2000));
        CBaseGraphicsView* view = shown.addView(QSize(300, 200), false);
        shown.show();
        CZoomController* zoom = CZoomController::instance();
        zoom->onZoomChanged(50);
        // The arguments are fractions of the scroll ranges; thePositionsAreAppliedTogether shows
        // 0.5 as the centre and 1 as the scroll bar maximum.
        view->changePreviewPosition(0.4, 0.6);
        const QPointF underCursor = view->mapToScene(cursor);
        // Example of the allowed drift: at 75 it is 2 × 100 / 75 + 1 ≈ 3.67 scene pixels, and at
        // 100 it is exactly 3.
        for (const int turn : turns) {
            const int before = zoom->currentZoom();
            sendWheel(view->viewport(), cursor, turn);
            QVERIFY(zoom->currentZoom() != before);
            QCOMPARE(view->currentViewZoom(), zoom->currentZoom());
            // Within the rounding of a pixel on screen at each zoom.
            QVERIFY2(closeTo(view->mapToScene(cursor), underCursor, 2.0 * 100 / zoom->currentZoom() + 1),
                     qPrintable(QString("%1, %2 at %3 %").arg(view->mapToScene(cursor).x())
                                    .arg(view->mapToScene(cursor).y()).arg(zoom->currentZoom())));
        }
    }

    // A 400 pixel view on a 1000 pixel picture fits at 40. Shrinking the view to 300 lowers the
    // fit to 30, and because the zoom was at the fit, the zoom follows it.
    void theUserAtFitStaysAtFit()
    {
        ZoomedViews shown(QSize(1000, 1000));
        CBaseGraphicsView* view = shown.addView(QSize(400, 400), false);
        shown.show();
        CZoomController* zoom = CZoomController::instance();
        QCOMPARE(zoom->currentZoom(), 40);
        view->resize(300, 300);
        QCOMPARE(zoom->fitZoom(), 30);
        QCOMPARE(zoom->currentZoom(), 30);

        // Zoomed in: kept, unless below the new minimum.
        zoom->onZoomChanged(35);
        // At 500 the fit and minimum become 50, so the 35 that was set is raised to 50. The 150
        // set next is above the later fit of 40 and is kept.
        view->resize(500, 500);
        QCOMPARE(zoom->currentZoom(), 50);
        zoom->onZoomChanged(150);
        view->resize(400, 400);
        QCOMPARE(zoom->currentZoom(), 150);
    }

    // The leading 400 view fits at 40 and the secondary 300 view at 30. After the leading view is
    // hidden, the default zoom leaves 40 alone and emits nothing, and fit still returns to 40
    // rather than to 30.
    void fitAndDefaultWithoutAReferenceView()
    {
        ZoomedViews shown(QSize(1000, 1000));
        shown.addView(QSize(400, 400), false);
        shown.addView(QSize(300, 300), true);
        shown.show();
        CZoomController* zoom = CZoomController::instance();
        QCOMPARE(zoom->currentZoom(), 40);
        shown.views.first()->hide();
        QSignalSpy changed(zoom, &CZoomController::zoomChanged);
        zoom->onZoomDefault();
        QCOMPARE(zoom->currentZoom(), 40);
        QCOMPARE(changed.count(), 0);

        zoom->onZoomChanged(150);
        zoom->onFit();
        QCOMPARE(zoom->currentZoom(), 40);
        QCOMPARE(shown.views.last()->currentViewZoom(), 40);
    }

    void theDefaultZoomKeepsTheCentre()
    {
        ZoomedViews shown(QSize(3000, 2000));
        CBaseGraphicsView* view = shown.addView(QSize(300, 200), false);
        shown.show();
        CZoomController* zoom = CZoomController::instance();
        zoom->onZoomChanged(50);
        view->changePreviewPosition(0.3, 0.7);
        // The viewport centre, 150 by 100, is recorded in scene coordinates so it can be checked
        // after the jump to 100, within 3 scene pixels.
        const QPointF centre = view->mapToScene(150, 100);
        zoom->onZoomDefault();
        QCOMPARE(view->currentViewZoom(), 100);
        QVERIFY(closeTo(view->mapToScene(150, 100), centre, 3));
    }

    void theFirstDoubleClickAtAFitOf100GoesTo200()
    {
        ZoomedViews shown(QSize(1000, 1000));
        CBaseGraphicsView* view = shown.addView(QSize(400, 400), false);
        shown.show();
        CZoomController* zoom = CZoomController::instance();
        // Double clicks only zoom while the hand tool is active, as doubleClicksNeedTheHandTool
        // shows.
        zoom->setHandToolActive(true);
        // Leaving 100 % for the fit by a double click remembers 100.
        zoom->onZoomChanged(100);
        doubleClick(view->viewport(), QPoint(200, 200));
        // QTRY is needed because the double click is applied after a delay and not inside
        // sendEvent.
        QTRY_COMPARE(view->currentViewZoom(), 40);
        // The next picture fits at 100.
        view->resize(1100, 1100);
        QCOMPARE(zoom->currentZoom(), 100);
        zoom->resetRememberedZoom();
        doubleClick(view->viewport(), QPoint(200, 200));
        // Right after the second double click the view is still at 100, which shows the change is
        // delayed; it then reaches 200.
        QCOMPARE(view->currentViewZoom(), 100);
        QTRY_COMPARE(view->currentViewZoom(), 200);
    }

    // The 300 pixel picture is smaller than the 400 view, so the fit stops at 100. In this fresh
    // controller the first double click from there lands on 150.
    void theFirstDoubleClickOtherwiseGoesToTheRememberedZoom()
    {
        ZoomedViews shown(QSize(300, 300));
        CBaseGraphicsView* view = shown.addView(QSize(400, 400), false);
        shown.show();
        CZoomController* zoom = CZoomController::instance();
        zoom->setHandToolActive(true);
        QCOMPARE(zoom->currentZoom(), 100);
        doubleClick(view->viewport(), QPoint(200, 200));
        QTRY_COMPARE(view->currentViewZoom(), 150);
    }

    void doubleClicksNeedTheHandTool()
    {
        ZoomedViews shown(QSize(1000, 1000));
        CBaseGraphicsView* view = shown.addView(QSize(400, 400), false);
        shown.show();
        doubleClick(view->viewport(), QPoint(100, 100));
        // The 400 ms wait is longer than the delay the other double-click tests show, so a late
        // zoom would have been seen.
        QTest::qWait(400);
        QCOMPARE(view->currentViewZoom(), 40);
    }

    // Two quick double clicks starting from the fit of 40 give exactly one zoomChanged, carrying
    // 40. The further 350 ms wait shows that no second change arrives later.
    void onlyTheLastOfQuickDoubleClicksIsApplied()
    {
        ZoomedViews shown(QSize(1000, 1000));
        CBaseGraphicsView* view = shown.addView(QSize(400, 400), false);
        shown.show();
        CZoomController* zoom = CZoomController::instance();
        zoom->setHandToolActive(true);
        QSignalSpy applied(zoom, &CZoomController::zoomChanged);
        doubleClick(view->viewport(), QPoint(100, 100));
        doubleClick(view->viewport(), QPoint(100, 100));
        QTRY_COMPARE(applied.count(), 1);
        QCOMPARE(applied.first().first().toInt(), 40);
        QTest::qWait(350);
        QCOMPARE(applied.count(), 1);
        QCOMPARE(view->currentViewZoom(), 40);
    }

    // The controller passes each zoom it applies to the engine, and releasing the controller puts
    // the engine back to 100.
    void theViewsZoomIsHandedToTheEngine()
    {
        ZoomedViews shown(QSize(1000, 1000));
        shown.addView(QSize(400, 400), false);
        shown.show();
        CZoomController::instance()->onZoomChanged(120);
        QCOMPARE(testApplication()->engine()->viewZoom(), 120);
        CZoomController::releaseInstance();
        QCOMPARE(testApplication()->engine()->viewZoom(), 100);
    }

    void thePositionsAreAppliedTogether()
    {
        ZoomedViews shown(QSize(2000, 2000));
        CBaseGraphicsView* first = shown.addView(QSize(200, 200), false);
        CBaseGraphicsView* second = shown.addView(QSize(200, 200), true);
        shown.show();
        // At 100 the 2000 pixel picture overflows the 200 views, so both scroll bars have a range
        // and the fractional positions mean something.
        CZoomController::instance()->onZoomChanged(100);
        CPositionController* positions = CPositionController::instance();
        positions->addView(first);
        positions->onUpdateViewPosition();
        double x = 0;
        double y = 0;
        first->getScrollBarPositions(&x, &y);
        // Positions are fractions of the scroll ranges: a newly added view is centred at 0.5, 0.5.
        QCOMPARE(QPointF(x, y), QPointF(0.5, 0.5));

        // A view never registered is added by its first position.
        positions->setPosition(second, QPointF(1, 0.25));
        positions->onUpdateViewPosition();
        positions->onUpdateViewPosition();
        second->getScrollBarPositions(&x, &y);
        // x of 1 puts the horizontal bar at its maximum. y is only checked within 0.01 because
        // scroll bar values are whole numbers.
        QCOMPARE(x, 1.0);
        QVERIFY(qAbs(y - 0.25) < 0.01);
        QCOMPARE(second->horizontalScrollBar()->value(), second->horizontalScrollBar()->maximum());
    }

    // The view is deleted while both controllers still hold it. The later zoom, position update
    // and fit must go on without it, and fit still gives 40.
    void aViewThatIsGoneIsForgotten()
    {
        ZoomedViews shown(QSize(1000, 1000));
        CBaseGraphicsView* view = shown.addView(QSize(400, 400), false);
        shown.show();
        CPositionController::instance()->addView(view);
        delete view;
        CZoomController::instance()->onZoomChanged(80);
        CPositionController::instance()->onUpdateViewPosition();
        CZoomController::instance()->onFit();
        QCOMPARE(CZoomController::instance()->currentZoom(), 40);
    }
};

// Hands the test class to the shared test runner through testObject.
TestObjectFactory zoomControllerTests()
{
    return testObject<TestZoomController>();
}

#include "tst_zoomController.moc"
