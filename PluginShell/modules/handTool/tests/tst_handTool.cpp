// The hand tool against the real engine's pictures: the before and after
// views of the pair show different spaces (the result is cropped), a drag in
// one moves both onto the same picture point, the space bar lends the tool,
// and the views' sharp renders are held back only while a drag lasts.

#include "baseImageView/baseGraphicsScene.h"
#include "baseImageView/baseGraphicsView.h"
#include "handTool/handTool.h"
#include "testMainWindow.h"
#include "testSceneItems.h"
#include "viewTestGeometry.h"
#include "viewTestMain.h"
#include "viewTestPictures.h"
#include "zoomController/positionController.h"
#include "zoomController/zoomController.h"

#include <QAction>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The result keeps the middle quarter of the 800 x 600 picture: its point
// (0, 0) is the initial picture's (200, 150).
const QPointF kCropCorner(200, 150);

// The before/after pair of a window, 320 x 240 each (a fit of 40 %), with the
// zoom controller and the hand tool set up as the main window does.
struct Pair
{
    // Built anew in each test: both views share the engine, sit side by side 10 px apart, and are
    // registered with the zoom controller and the hand tool.
    Pair()
    {
        window.resize(700, 260);
        window.setCentralWidget(new QWidget);
        window.graphicsViews = {&after, &before};
        for (CBaseGraphicsView* view : {&before, &after}) {
            view->setParent(window.centralWidget());
            view->setFrameShape(QFrame::NoFrame);
            view->initialize(false, &window, testApplication()->engine());
        }
        before.setGeometry(0, 0, 320, 240);
        after.setGeometry(330, 0, 320, 240);
        before.setAndConnectScene(&beforeScene);
        // The before view shows the initial picture, the after view the cropped result.
        before.setInitial(true);
        after.setAndConnectScene(&afterScene);
        after.setInitial(false);

        CZoomController* zoom = CZoomController::instance();
        zoom->setProcessEngine(testApplication()->engine());
        zoom->addView(&before, false);
        zoom->addView(&after, true);
        CHandTool* hand = CHandTool::instance();
        hand->setProcessEngine(testApplication()->engine());
        handAction.setCheckable(true);
        fastPreviewAction.setCheckable(true);
        // Fast preview starts checked, as the default tool.
        fastPreviewAction.setChecked(true);
        hand->setActions(&handAction, &fastPreviewAction);
        hand->addView(&before);
        hand->addView(&after);
        // Unblocked here; tests that need a block set it back themselves.
        hand->setBlocked(false);
        window.show();
        // Tests check rendered before relying on the pictures.
        rendered = renderPreviews(*testApplication()->engine());
    }

    void mouse(CBaseGraphicsView& view, QEvent::Type type, const QPoint& pos, Qt::MouseButtons buttons)
    {
        QWidget* viewport = view.viewport();
        // The event's button is always the left one, while buttons gives what is held; a release
        // passes no held button, as after letting go.
        QMouseEvent event(type, pos, pos, viewport->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }

    void press(CBaseGraphicsView& view, const QPoint& pos, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        mouse(view, QEvent::MouseButtonPress, pos, buttons);
    }
    void move(CBaseGraphicsView& view, const QPoint& pos) { mouse(view, QEvent::MouseMove, pos, Qt::LeftButton); }
    void release(CBaseGraphicsView& view, const QPoint& pos)
    {
        mouse(view, QEvent::MouseButtonRelease, pos, Qt::NoButton);
    }

    // The picture point at the middle of the viewport.
    static QPointF centre(CBaseGraphicsView& view) { return view.mapToScene(view.viewport()->rect().center()); }

    static bool space(QEvent::Type type, bool autoRepeat = false)
    {
        // Sent straight to the tool's handler, not through a widget; the result is whether the
        // tool took the key.
        QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, QString(" "), autoRepeat);
        return CHandTool::instance()->onSpacebarEvent(&event);
    }

    static bool shows(CBaseGraphicsView& view, const char* cursorPicture)
    {
        const QCursor cursor = view.viewport()->cursor();
        // A pixmap cursor has the bitmap shape, so shape and picture together tell which cursor
        // the view shows.
        return cursor.shape() == Qt::BitmapCursor
               && cursor.pixmap().toImage() == QPixmap(cursorPicture).toImage();
    }

    TestMainWindow window;
    CBaseGraphicsScene beforeScene{true};
    CBaseGraphicsScene afterScene{false};
    // The views are children of the window's central widget and also members; declared after the
    // window, they are destroyed first and leave their parent, so the window does not delete them
    // again.
    CBaseGraphicsView before;
    CBaseGraphicsView after;
    QAction handAction;
    QAction fastPreviewAction;
    bool rendered = false;
};

} // namespace

class TestHandTool : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

private slots:
    void initTestCase()
    {
        QVERIFY(openCroppedQuarters(*testApplication()->engine(), m_folder.filePath("quartered.jpg")));
    }

    void cleanup()
    {
        // Releasing the singletons gives each test a fresh hand tool, zoom controller and position
        // controller, with no views left over from the last test.
        CHandTool::releaseInstance();
        CZoomController::releaseInstance();
        CPositionController::releaseInstance();
        // The engine must go idle before the next test renders.
        QVERIFY(waitForEngine(*testApplication()->engine()));
    }

    void aDragMovesBothViewsOntoTheSamePicturePoint_data()
    {
        QTest::addColumn<bool>("inBefore");
        QTest::newRow("dragging the before view") << true;
        QTest::newRow("dragging the after view") << false;
    }

    void aDragMovesBothViewsOntoTheSamePicturePoint()
    {
        QFETCH(bool, inBefore);
        Pair pair;
        QVERIFY(pair.rendered);
        // At 100 % the 800 x 600 picture exceeds the 320 x 240 view, so there is room to pan.
        CZoomController::instance()->onZoomChanged(100);
        CHandTool::instance()->onHandTool();
        CBaseGraphicsView& dragged = inBefore ? pair.before : pair.after;
        CBaseGraphicsView& other = inBefore ? pair.after : pair.before;
        // The after picture's (0, 0) is the before picture's (200, 150): from before to after
        // subtract the corner, from after to before add it.
        const QPointF offset = inBefore ? -kCropCorner : kCropCorner;

        // The centre of a 320 x 240 view.
        const QPoint grabbedAt(160, 120);
        const QPointF grabbed = dragged.mapToScene(grabbedAt);
        pair.press(dragged, grabbedAt);
        // Steps of (-10, -10), (-25, -20) and (-35, -25) from the grab, always left and up.
        for (const QPoint& to : {QPoint(150, 110), QPoint(135, 100), QPoint(125, 95)}) {
            pair.move(dragged, to);
            // The grabbed picture point stays under the mouse.
            QVERIFY2(closeTo(dragged.mapToScene(to), grabbed, 1.5),
                     qPrintable(QString("%1, %2").arg(dragged.mapToScene(to).x()).arg(dragged.mapToScene(to).y())));
            // The other view's centre is the same point of its own picture.
            QVERIFY2(closeTo(Pair::centre(other), Pair::centre(dragged) + offset, 1.5),
                     qPrintable(QString("%1, %2 for %3, %4").arg(Pair::centre(other).x()).arg(Pair::centre(other).y())
                                    .arg(Pair::centre(dragged).x()).arg(Pair::centre(dragged).y())));
        }
        // The release itself moves nothing: the grabbed point is still under the last mouse
        // position.
        pair.release(dragged, QPoint(125, 95));
        QVERIFY(closeTo(dragged.mapToScene(QPoint(125, 95)), grabbed, 1.5));
    }

    void onlyAnActiveUnblockedLeftPressDrags_data()
    {
        QTest::addColumn<bool>("handTool");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<bool>("drags");
        // Only the first row pans: fast preview, a blocked tool and the right button each start
        // nothing.
        QTest::newRow("the hand tool") << true << false << int(Qt::LeftButton) << true;
        QTest::newRow("fast preview") << false << false << int(Qt::LeftButton) << false;
        QTest::newRow("no picture rendered yet") << true << true << int(Qt::LeftButton) << false;
        QTest::newRow("the right button") << true << false << int(Qt::RightButton) << false;
    }

    void onlyAnActiveUnblockedLeftPressDrags()
    {
        QFETCH(bool, handTool);
        QFETCH(bool, blocked);
        QFETCH(int, buttons);
        QFETCH(bool, drags);
        Pair pair;
        QVERIFY(pair.rendered);
        CZoomController::instance()->onZoomChanged(100);
        // trigger reaches onHandTool through the connection setActions made.
        if (handTool)
            pair.handAction.trigger();
        // Overrides the unblocking that Pair did.
        CHandTool::instance()->setBlocked(blocked);
        const int scrolled = pair.before.horizontalScrollBar()->value();
        pair.press(pair.before, QPoint(160, 120), Qt::MouseButtons(buttons));
        pair.move(pair.before, QPoint(100, 120));
        // A 60 px drag to the left must change the horizontal scroll bar; without a pan it stays.
        QCOMPARE(pair.before.horizontalScrollBar()->value() != scrolled, drags);
        pair.release(pair.before, QPoint(100, 120));
    }

    void aPressOnACorrectionItemLeavesThePictureWhereItIs()
    {
        Pair pair;
        QVERIFY(pair.rendered);
        CZoomController::instance()->onZoomChanged(100);
        pair.handAction.trigger();
        auto* node = new TestSceneItem("node", false, true);
        pair.beforeScene.addItem(node);
        // The item sits at the scene point under the press, so the press lands on it.
        node->setPos(pair.before.mapToScene(QPoint(160, 120)));
        const int scrolled = pair.before.horizontalScrollBar()->value();
        pair.press(pair.before, QPoint(160, 120));
        pair.move(pair.before, QPoint(100, 120));
        // The move that followed the item press pans nothing.
        QCOMPARE(pair.before.horizontalScrollBar()->value(), scrolled);
        pair.release(pair.before, QPoint(100, 120));

        // The release ended the item's drag: the next press pans again.
        pair.press(pair.before, QPoint(60, 60));
        pair.move(pair.before, QPoint(20, 60));
        QVERIFY(pair.before.horizontalScrollBar()->value() != scrolled);
        pair.release(pair.before, QPoint(20, 60));
    }

    void theClosedHandShowsOnlyAboveTheFit_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<bool>("closedWhilePressed");
        QTest::newRow("at fit") << 40 << false;
        QTest::newRow("zoomed in") << 100 << true;
    }

    void theClosedHandShowsOnlyAboveTheFit()
    {
        QFETCH(int, zoom);
        QFETCH(bool, closedWhilePressed);
        Pair pair;
        QVERIFY(pair.rendered);
        // Fit is 40 %: 320 / 800 and 240 / 600 both give 0.4.
        QCOMPARE(CZoomController::instance()->fitZoom(), 40);
        CZoomController::instance()->onZoomChanged(zoom);
        pair.handAction.trigger();
        QVERIFY(Pair::shows(pair.before, ":/icons/cursors/hand.png"));
        QVERIFY(Pair::shows(pair.after, ":/icons/cursors/hand.png"));
        pair.press(pair.before, QPoint(160, 120));
        // At zoom 40, equal to the fit, the press keeps the open hand; at 100 it closes.
        QCOMPARE(Pair::shows(pair.before, ":/icons/cursors/draging.png"), closedWhilePressed);
        pair.release(pair.before, QPoint(160, 120));
        // The release brings back the open hand in both rows.
        QVERIFY(Pair::shows(pair.before, ":/icons/cursors/hand.png"));
    }

    void doubleClicksToggleBetweenFitAndTheRememberedZoom()
    {
        Pair pair;
        QVERIFY(pair.rendered);
        CZoomController* zoom = CZoomController::instance();
        QCOMPARE(zoom->currentZoom(), 40);
        QTest::mouseDClick(pair.before.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        // Longer than the 300 ms the zoom needs to arrive, so a change would have shown; under
        // fast preview none comes.
        QTest::qWait(350);
        QCOMPARE(pair.before.currentViewZoom(), 40);

        pair.handAction.trigger();
        QTest::mouseDClick(pair.before.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        // The new zoom reaches the views 300 ms later.
        QCOMPARE(pair.before.currentViewZoom(), 40);
        // QTRY_COMPARE keeps polling until the delayed zoom lands; the after view follows with the
        // same value.
        QTRY_COMPARE(pair.before.currentViewZoom(), 150);
        QCOMPARE(pair.after.currentViewZoom(), 150);
        QTest::mouseDClick(pair.before.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        // Each further double click toggles between the fit and the other zoom.
        QTRY_COMPARE(pair.before.currentViewZoom(), 40);
        QTest::mouseDClick(pair.before.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        QTRY_COMPARE(pair.before.currentViewZoom(), 150);
    }

    void theSpaceBarLendsTheHandTool()
    {
        Pair pair;
        CHandTool* hand = CHandTool::instance();
        QSignalSpy activated(hand, &CHandTool::handToolActivated);
        QSignalSpy deactivated(hand, &CHandTool::handToolDeactivated);
        // The press lends the tool: both actions swap their check marks and both views show the
        // hand.
        QVERIFY(Pair::space(QEvent::KeyPress));
        QVERIFY(hand->isHandToolActive());
        QVERIFY(pair.handAction.isChecked());
        QVERIFY(!pair.fastPreviewAction.isChecked());
        QVERIFY(Pair::shows(pair.before, ":/icons/cursors/hand.png"));
        QVERIFY(Pair::shows(pair.after, ":/icons/cursors/hand.png"));
        // Held down: the repeats change nothing.
        QVERIFY(Pair::space(QEvent::KeyRelease, true));
        QVERIFY(Pair::space(QEvent::KeyPress, true));
        QVERIFY(hand->isHandToolActive());
        QCOMPARE(activated.count(), 1);
        QCOMPARE(deactivated.count(), 0);

        // The real release ends the loan: fast preview comes back and the views show the arrow
        // again.
        QVERIFY(Pair::space(QEvent::KeyRelease));
        QVERIFY(!hand->isHandToolActive());
        QVERIFY(pair.fastPreviewAction.isChecked());
        QVERIFY(!pair.handAction.isChecked());
        QCOMPARE(pair.before.viewport()->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(deactivated.count(), 1);
    }

    void theSpaceBarLeavesAChosenHandToolAlone()
    {
        Pair pair;
        CHandTool* hand = CHandTool::instance();
        pair.handAction.trigger();
        QSignalSpy activated(hand, &CHandTool::handToolActivated);
        QSignalSpy deactivated(hand, &CHandTool::handToolDeactivated);
        // The press is taken but changes nothing, and the release is refused so the key can go
        // elsewhere; no activation signal fires.
        QVERIFY(Pair::space(QEvent::KeyPress));
        QVERIFY(!Pair::space(QEvent::KeyRelease));
        QVERIFY(hand->isHandToolActive());
        QVERIFY(pair.handAction.isChecked());
        QCOMPARE(activated.count() + deactivated.count(), 0);
    }

    void releasingTheSpaceBarMidDragLeavesNoViewHeldBack()
    {
        Pair pair;
        QVERIFY(pair.rendered);
        CZoomController::instance()->onZoomChanged(100);
        QSignalSpy beforeReported(&pair.before, &CBaseGraphicsView::visibleRectChanged);
        QSignalSpy afterReported(&pair.after, &CBaseGraphicsView::visibleRectChanged);
        // The bar lends the tool before the press, so the drag pans.
        QVERIFY(Pair::space(QEvent::KeyPress));
        const int atPress = pair.before.horizontalScrollBar()->value();
        pair.press(pair.before, QPoint(160, 120));
        pair.move(pair.before, QPoint(120, 90));
        // No sharp render is asked for while dragging.
        QCOMPARE(beforeReported.count() + afterReported.count(), 0);
        // The drag did scroll, so the silence above comes from the blocking, not from a lack of
        // movement.
        const int scrolled = pair.before.horizontalScrollBar()->value();
        QVERIFY(scrolled != atPress);

        // The bar goes up while the left button is still held.
        QVERIFY(Pair::space(QEvent::KeyRelease));
        // The tool is gone: the rest of the gesture pans nothing.
        pair.move(pair.before, QPoint(60, 60));
        QCOMPARE(pair.before.horizontalScrollBar()->value(), scrolled);
        pair.release(pair.before, QPoint(60, 60));
        // The release lifts the block set at the press, and each view reports once.
        QCOMPARE(beforeReported.count(), 1);
        QCOMPARE(afterReported.count(), 1);

        // And later scrolls report at once, as without any drag.
        pair.after.changePreviewPosition(0.1, 0.1);
        QVERIFY(afterReported.count() > 1);
    }

    void aFocusedItemCentresEveryViewOnItsPoint_data()
    {
        QTest::addColumn<bool>("inBefore");
        QTest::addColumn<QPointF>("point");
        // An after-view point (180, 140) is (380, 290) in the initial picture; a before-view point
        // (430, 310) is (230, 160) in the result.
        QTest::newRow("an item of the after view") << false << QPointF(180, 140);
        QTest::newRow("an item of the before view") << true << QPointF(430, 310);
    }

    void aFocusedItemCentresEveryViewOnItsPoint()
    {
        QFETCH(bool, inBefore);
        QFETCH(QPointF, point);
        Pair pair;
        QVERIFY(pair.rendered);
        CZoomController::instance()->onZoomChanged(100);
        CHandTool::instance()->onMoveCentersToPointOfScene(inBefore ? &pair.before : &pair.after, point);
        // Whichever view sends it, inInitial is the point in the initial picture, and the after
        // view must centre on it minus the crop corner.
        const QPointF inInitial = inBefore ? point : point + kCropCorner;
        QVERIFY2(closeTo(Pair::centre(pair.before), inInitial, 1.5),
                 qPrintable(QString("%1, %2").arg(Pair::centre(pair.before).x()).arg(Pair::centre(pair.before).y())));
        QVERIFY2(closeTo(Pair::centre(pair.after), inInitial - kCropCorner, 1.5),
                 qPrintable(QString("%1, %2").arg(Pair::centre(pair.after).x()).arg(Pair::centre(pair.after).y())));
    }
};

TestObjectFactory handToolTests()
{
    return testObject<TestHandTool>();
}

#include "tst_handTool.moc"
