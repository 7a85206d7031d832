// The preview view: zoom, fit, the visible rectangle it reports for sharp
// renders, scroll positions, the wheel, the cursor, the grid and the caption
// over the picture, and presses on scene items.

#include "baseImageView/baseGraphicsScene.h"
#include "baseImageView/baseGraphicsView.h"
#include "testMainWindow.h"
#include "testSceneItems.h"
#include "utilsDll/settings.h"
#include "viewTestPictures.h"
#include "viewTestPixels.h"
#include "viewTests.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

namespace {

// A view without frame showing a scene, on screen.
struct ShownView
{
    // Without a frame the viewport has the view's size, so pixel coordinates in grabbed images
    // match the view; the engine is connected only on request, and with no main window.
    explicit ShownView(const QSize& viewSize, bool withEngine = false)
    {
        view.setFrameShape(QFrame::NoFrame);
        view.resize(viewSize);
        view.setAndConnectScene(&scene);
        if (withEngine)
            view.initialize(false, nullptr, testApplication()->engine());
        view.show();
    }

    // The size is announced before a preview of exactly that size arrives, so the preview is drawn
    // one to one in scene units.
    void showPicture(const QSize& size, const QColor& colour)
    {
        scene.changeSceneSize(size);
        scene.onLoResImageProcessed(solidPixels(size.width(), size.height(), colour), size);
    }

    QImage grabbed() { return view.viewport()->grab().toImage(); }

    CBaseGraphicsScene scene{false};
    CBaseGraphicsView view;
};

// The event carries no pixel delta, only the given angle delta and held buttons, at viewport point
// (20, 20); sendEvent delivers it at once, so its effects can be checked straight after the call.
void sendWheel(QWidget* viewport, const QPoint& angle, Qt::MouseButtons buttons)
{
    const QPointF pos(20, 20);
    QWheelEvent event(pos, viewport->mapToGlobal(pos.toPoint()), QPoint(), angle, buttons, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

// The bounding rectangle of the pixels near the colour.
QRect areaOf(const QImage& image, const QColor& colour)
{
    // Each matching pixel is merged into the union as a 1 by 1 rectangle; with no match, the
    // result is an empty QRect.
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (near(image.pixel(x, y), colour, 40))
                area |= QRect(x, y, 1, 1);
    return area;
}

} // namespace

class TestView : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

private slots:
    // The grid test writes these three settings; removing them lets later tests start from the
    // defaults.
    void cleanup()
    {
        ORVO_lmrv2::CSettings settings;
        settings.remove("gridOverlay.size");
        settings.remove("gridOverlay.color");
        settings.remove("gridOverlay.compositionMode");
        QVERIFY(waitForEngine(*testApplication()->engine()));
    }

    // Values outside 1 to 200 (0, 201, -20) are expected to leave the previous zoom of 50 in
    // place.
    void onlyZoomsFromOneToTwoHundredPercentAreTaken_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("shown");
        QTest::newRow("0") << 0 << 50;
        QTest::newRow("201") << 201 << 50;
        QTest::newRow("negative") << -20 << 50;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("200") << 200 << 200;
        QTest::newRow("63") << 63 << 63;
    }

    void onlyZoomsFromOneToTwoHundredPercentAreTaken()
    {
        QFETCH(int, percent);
        QFETCH(int, shown);
        ShownView shownView(QSize(300, 200));
        shownView.view.setCurrentViewZoom(50);
        shownView.view.setCurrentViewZoom(percent);
        QCOMPARE(shownView.view.currentViewZoom(), shown);
        // The accepted zoom is also the view transform, a uniform scale of percent over 100.
        QCOMPARE(shownView.view.transform(), QTransform::fromScale(shown / 100.0, shown / 100.0));
    }

    // The 100 by 100 picture in the 400 by 400 view is centred: at 200 % it covers 200 by 200 from
    // (100, 100), at 100 % it covers 100 by 100 from (150, 150).
    void atTwoHundredPercentThePictureCoversTwiceItsSize()
    {
        const QString path = m_folder.filePath("red.jpg");
        QVERIFY(writePicture(path, uniformPicture(100, 100, Qt::red)));
        ShownView shown(QSize(400, 400), true);
        QVERIFY(openInEngine(*testApplication()->engine(), path));
        QCOMPARE(shown.scene.sceneRect(), QRectF(0, 0, 100, 100));

        shown.view.setCurrentViewZoom(200);
        QCOMPARE(areaOf(shown.grabbed(), Qt::red), QRect(100, 100, 200, 200));
        shown.view.setCurrentViewZoom(100);
        QCOMPARE(areaOf(shown.grabbed(), Qt::red), QRect(150, 150, 100, 100));
    }

    // Expected fit zooms follow the smaller of the width and height ratios, capped at 100: 400/800
    // and 300/900 give 33; 401/1000 and 300/300 give 40; 400/100 and 300/100 give the cap of 100.
    void theFitZoomIsTheSmallerRatioBelowOne_data()
    {
        QTest::addColumn<QSize>("viewSize");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("fit");
        QTest::newRow("higher than the view") << QSize(400, 300) << QSize(800, 900) << 33;
        QTest::newRow("wider than the view") << QSize(401, 300) << QSize(1000, 300) << 40;
        QTest::newRow("equal ratios") << QSize(400, 200) << QSize(800, 400) << 50;
        QTest::newRow("exactly the view") << QSize(400, 300) << QSize(400, 300) << 100;
        QTest::newRow("smaller than the view") << QSize(400, 300) << QSize(100, 100) << 100;
    }

    void theFitZoomIsTheSmallerRatioBelowOne()
    {
        QFETCH(QSize, viewSize);
        QFETCH(QSize, picture);
        QFETCH(int, fit);
        ShownView shown(viewSize);
        // The spy is created before the picture arrives, because the fit zoom is expected to be
        // announced when the preview comes in.
        QSignalSpy fitChanged(&shown.view, &CBaseGraphicsView::fitToViewZoomIsChanged);
        shown.showPicture(picture, Qt::gray);
        QVERIFY(!fitChanged.isEmpty());
        QCOMPARE(shown.view.fitToViewZoom(), fit);
    }

    // Before any picture the fit zoom is 24; after a reset the scene is empty and a resize that
    // would give 25 for the old 800 by 600 picture keeps 50 instead.
    void anEmptySceneKeepsTheLastFitZoom()
    {
        ShownView shown(QSize(400, 300));
        QCOMPARE(shown.view.fitToViewZoom(), 24);
        shown.showPicture(QSize(800, 600), Qt::gray);
        QCOMPARE(shown.view.fitToViewZoom(), 50);
        shown.scene.doResetBeforeOpen();
        shown.view.resize(200, 150);
        QCOMPARE(shown.view.fitToViewZoom(), 50);
    }

    // The view starts at 50 % with a picture larger than the view, so both rows cross the
    // threshold from above.
    void sharpRendersAreAskedForAboveFivePercent_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("asked");
        QTest::newRow("5 %") << 5 << false;
        QTest::newRow("6 %") << 6 << true;
    }

    void sharpRendersAreAskedForAboveFivePercent()
    {
        QFETCH(int, percent);
        QFETCH(bool, asked);
        ShownView shown(QSize(300, 200));
        shown.showPicture(QSize(4000, 3000), Qt::gray);
        shown.view.setCurrentViewZoom(50);
        QSignalSpy reported(&shown.view, &CBaseGraphicsView::visibleRectChanged);
        // At 5 % one signal with a false third argument switches sharp renders off and no
        // rectangle is reported; at 6 % one rectangle is reported and no switch is sent, since
        // they were already on at 50 %.
        QSignalSpy enabling(&shown.view, &CBaseGraphicsView::enableProcessingVisibleRect);
        shown.view.setCurrentViewZoom(percent);
        QCOMPARE(shown.view.isNeededToProcessHiResRegion(), asked);
        QCOMPARE(reported.count(), asked ? 1 : 0);
        QCOMPARE(enabling.count(), asked ? 0 : 1);
        if (!asked)
            QCOMPARE(enabling.first().at(2).toBool(), false);
    }

    // Exactly two switches are expected: false for the first hide, true for the show; the second
    // hide and the zoom change add none.
    void sharpRenderingFollowsVisibilityOnlyOnChanges()
    {
        ShownView shown(QSize(300, 200));
        QSignalSpy enabling(&shown.view, &CBaseGraphicsView::enableProcessingVisibleRect);
        shown.view.hide();
        shown.view.hide();
        shown.view.show();
        shown.view.setCurrentViewZoom(80);
        QCOMPARE(enabling.count(), 2);
        QCOMPARE(enabling.at(0).at(1).toString(), shown.view.viewId());
        QCOMPARE(enabling.at(0).at(2).toBool(), false);
        QCOMPARE(enabling.at(1).at(2).toBool(), true);
    }

    // The view is 200 by 100 and the picture 2400 by 240; at 100 % the end position gives x 2400 -
    // 200 = 2200 and y 240 - 100 = 140, at 50 % the view spans 400 by 200 scene units, giving 2000
    // and 40.
    void theVisibleRectangleIsThePartOfThePictureOnScreen_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QPointF>("position");
        QTest::addColumn<QRect>("visible");
        QTest::newRow("100 %, start") << 100 << QPointF(0, 0) << QRect(0, 0, 200, 100);
        QTest::newRow("100 %, end") << 100 << QPointF(1, 1) << QRect(2200, 140, 200, 100);
        QTest::newRow("50 %, end") << 50 << QPointF(1, 1) << QRect(2000, 40, 400, 200);
        // At 25 % the view spans 800 by 400 scene units, taller than the picture, and the reported
        // rectangle keeps the full height of 400 from y 0.
        QTest::newRow("25 %, the whole height") << 25 << QPointF(1, 0.5) << QRect(1600, 0, 800, 400);
    }

    void theVisibleRectangleIsThePartOfThePictureOnScreen()
    {
        QFETCH(int, zoom);
        QFETCH(QPointF, position);
        QFETCH(QRect, visible);
        ShownView shown(QSize(200, 100));
        shown.showPicture(QSize(2400, 240), Qt::gray);
        shown.view.setCurrentViewZoom(zoom);
        QSignalSpy reported(&shown.view, &CBaseGraphicsView::visibleRectChanged);
        // Positions are fractions from 0 to 1 along each scroll range.
        shown.view.changePreviewPosition(position.x(), position.y());
        // The true argument makes the view report even without a change; the reported signal's
        // first argument is then false.
        shown.view.emitVisibleRectChanged(true);
        QVERIFY(!reported.isEmpty());
        QCOMPARE(reported.last().at(0).toBool(), false);
        QCOMPARE(reported.last().at(1).toString(), shown.view.viewId());
        QCOMPARE(reported.last().at(2).toRect(), visible);
    }

    void blockedReportsGoOutOnceWhenUnblocked()
    {
        ShownView shown(QSize(200, 100));
        shown.showPicture(QSize(2400, 240), Qt::gray);
        shown.view.setCurrentViewZoom(100);
        QSignalSpy reported(&shown.view, &CBaseGraphicsView::visibleRectChanged);

        // Moves made while blocked are not reported; unblocking sends a single report with the
        // last position, (2200, 140).
        shown.view.blockVisibleRectUpdates(true);
        shown.view.changePreviewPosition(0.5, 0);
        shown.view.changePreviewPosition(1, 1);
        QCOMPARE(reported.count(), 0);
        shown.view.blockVisibleRectUpdates(false);
        QCOMPARE(reported.count(), 1);
        QCOMPARE(reported.last().at(2).toRect(), QRect(2200, 140, 200, 100));

        shown.view.blockVisibleRectUpdates(true);
        // Blocking and unblocking with no move in between sends nothing.
        shown.view.blockVisibleRectUpdates(false);
        QCOMPARE(reported.count(), 1);
    }

    void scrollPositionsAreRelative()
    {
        // A 150 by 80 picture fits inside the 200 by 100 view, and both positions are expected to
        // be 0.5.
        ShownView shown(QSize(200, 100));
        shown.showPicture(QSize(150, 80), Qt::gray);
        double x = -1;
        double y = -1;
        shown.view.getScrollBarPositions(&x, &y);
        QCOMPARE(x, 0.5);
        QCOMPARE(y, 0.5);

        // At 100 % the horizontal range is 2200 - 200 = 2000, so position 0.25 sets the scroll bar
        // to 500.
        shown.showPicture(QSize(2200, 300), Qt::gray);
        shown.view.setCurrentViewZoom(100);
        shown.view.changePreviewPosition(0.25, 1);
        shown.view.getScrollBarPositions(&x, &y);
        QCOMPARE(shown.view.horizontalScrollBar()->value(), 500);
        QCOMPARE(x, 0.25);
        QCOMPARE(y, 1.0);
    }

    // One notch is 120 units of angle; three touchpad steps of 40 add up to one notch. For 80,
    // -60, -60 a plain sum would end at -40, yet one zoom out is expected, as when the reversal
    // restarts the count at -60 and the next step reaches -120.
    void theWheelZoomsByWholeNotches_data()
    {
        QTest::addColumn<QList<QPoint>>("turns");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("zoomsIn");
        QTest::addColumn<int>("zoomsOut");
        const QList<QPoint> away{QPoint(0, 120)};
        QTest::newRow("a notch away") << away << int(Qt::NoButton) << 1 << 0;
        QTest::newRow("a notch towards") << QList<QPoint>{QPoint(0, -120)} << int(Qt::NoButton) << 0 << 1;
        QTest::newRow("touchpad steps") << QList<QPoint>{QPoint(0, 40), QPoint(0, 40), QPoint(0, 40)}
                                        << int(Qt::NoButton) << 1 << 0;
        QTest::newRow("steps that turn back")
            << QList<QPoint>{QPoint(0, 80), QPoint(0, -60), QPoint(0, -60)} << int(Qt::NoButton) << 0 << 1;
        // Horizontal turns never zoom, and any held button blocks zooming.
        QTest::newRow("sideways swipe") << QList<QPoint>{QPoint(120, 0), QPoint(-240, 0)} << int(Qt::NoButton) << 0
                                        << 0;
        QTest::newRow("left button held") << away << int(Qt::LeftButton) << 0 << 0;
        QTest::newRow("right button held") << away << int(Qt::RightButton) << 0 << 0;
    }

    void theWheelZoomsByWholeNotches()
    {
        QFETCH(QList<QPoint>, turns);
        QFETCH(int, buttons);
        QFETCH(int, zoomsIn);
        QFETCH(int, zoomsOut);
        ShownView shown(QSize(300, 200));
        shown.showPicture(QSize(1000, 1000), Qt::gray);
        shown.view.setCurrentViewZoom(100);
        shown.view.changePreviewPosition(0.5, 0.5);
        // The scene point under the viewport's corner is recorded to prove afterwards that the
        // wheel moved nothing.
        const QPointF before = shown.view.mapToScene(0, 0);
        QSignalSpy in(&shown.view, &CBaseGraphicsView::zoomIn);
        QSignalSpy out(&shown.view, &CBaseGraphicsView::zoomOut);
        for (const QPoint& turn : turns)
            sendWheel(shown.view.viewport(), turn, Qt::MouseButtons(buttons));
        QCOMPARE(in.count(), zoomsIn);
        QCOMPARE(out.count(), zoomsOut);
        // The zoom-in signal's second argument carries the wheel position in viewport coordinates.
        if (!in.isEmpty())
            QCOMPARE(in.first().at(1).toPoint(), QPoint(20, 20));
        // The wheel never scrolls.
        QCOMPARE(shown.view.mapToScene(0, 0), before);
    }

    // A cursor set with a non-zero second argument stays; a later call with 0 does not replace it
    // at once, and that cursor appears only afterwards.
    void aTemporaryCursorGivesWayToTheSavedOne()
    {
        ShownView shown(QSize(200, 100));
        shown.view.setViewCursor(Qt::ArrowCursor, 0);
        shown.view.setViewCursor(Qt::CrossCursor, 30);
        QCOMPARE(shown.view.viewport()->cursor().shape(), Qt::CrossCursor);
        shown.view.setViewCursor(Qt::OpenHandCursor, 0);
        QCOMPARE(shown.view.viewport()->cursor().shape(), Qt::CrossCursor);
        QTRY_COMPARE(shown.view.viewport()->cursor().shape(), Qt::OpenHandCursor);
    }

    // Without a main window there is no other view; with one, the view skips itself and hidden
    // views, so hiding the only other visible view leaves none.
    void theOtherVisibleViewComesFromTheMainWindow()
    {
        ShownView shown(QSize(200, 100));
        QVERIFY(!shown.view.otherVisibleView());

        TestMainWindow window;
        CBaseGraphicsView hidden;
        CBaseGraphicsView visible;
        visible.show();
        window.graphicsViews = {&hidden, &shown.view, &visible};
        shown.view.initialize(false, &window, testApplication()->engine());
        QCOMPARE(shown.view.otherVisibleView(), &visible);
        visible.hide();
        QVERIFY(!shown.view.otherVisibleView());
    }

    // Only active scene items count as items at a point, and only those that are points report a
    // position.
    void aPressOnAPointItemReportsItsPosition_data()
    {
        QTest::addColumn<bool>("sceneItem");
        QTest::addColumn<bool>("passive");
        QTest::addColumn<bool>("point");
        QTest::addColumn<bool>("isItem");
        QTest::addColumn<bool>("reported");
        QTest::newRow("a node") << true << false << true << true << true;
        QTest::newRow("an edge") << true << false << false << true << false;
        QTest::newRow("a passive overlay") << true << true << false << false << false;
        QTest::newRow("not a scene item") << false << false << false << false << false;
    }

    void aPressOnAPointItemReportsItsPosition()
    {
        QFETCH(bool, sceneItem);
        QFETCH(bool, passive);
        QFETCH(bool, point);
        QFETCH(bool, isItem);
        QFETCH(bool, reported);
        ShownView shown(QSize(300, 200));
        shown.showPicture(QSize(300, 200), Qt::gray);
        shown.view.setCurrentViewZoom(100);
        // The item is either a test scene item with the given flags or a plain rectangle centred
        // on its position; z 300 puts it above both pictures.
        QGraphicsItem* item = sceneItem ? new TestSceneItem("AfterTestLeftTop", passive, point)
                                        : static_cast<QGraphicsItem*>(new QGraphicsRectItem(-5, -5, 10, 10));
        item->setZValue(300);
        item->setPos(120, 80);
        shown.scene.addItem(item);
        // The press lands at scene (121, 81), one unit off the item's position, so the report can
        // be seen to give the item's position (120, 80) and not the press point.
        const QPoint onItem = shown.view.mapFromScene(QPointF(121, 81));

        QCOMPARE(shown.view.isSceneItemAt(onItem), isItem);
        QVERIFY(!shown.view.isSceneItemAt(shown.view.mapFromScene(QPointF(20, 20))));
        QSignalSpy pointReported(&shown.view, &CBaseGraphicsView::mouseOnScenePoint);
        QSignalSpy pressed(&shown.view, &CBaseGraphicsView::mousePressSignal);
        QTest::mousePress(shown.view.viewport(), Qt::LeftButton, Qt::NoModifier, onItem);
        // The press signal is sent once in every row, whatever was hit.
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(pointReported.count(), reported ? 1 : 0);
        if (reported) {
            QCOMPARE(pointReported.first().at(0).toPointF(), QPointF(120, 80));
            QCOMPARE(pointReported.first().at(2).toBool(), true);
        }
        // The release ends the press started above.
        QTest::mouseRelease(shown.view.viewport(), Qt::LeftButton, Qt::NoModifier, onItem);
    }

    void theGridIsDrawnInViewPixels_data()
    {
        QTest::addColumn<QVariant>("storedSize");
        QTest::addColumn<int>("step");
        QTest::addColumn<QVariant>("storedColour");
        QTest::addColumn<QColor>("colour");
        // Stored sizes are clamped into the range 5 to 200; a colour with zero alpha is still
        // drawn opaque.
        QTest::newRow("below the smallest step") << QVariant(3) << 5 << QVariant(0xff00ff00u) << QColor(0, 255, 0);
        QTest::newRow("a step of 20") << QVariant(20) << 20 << QVariant(0xffff0000u) << QColor(255, 0, 0);
        QTest::newRow("above the largest step") << QVariant(1000) << 200 << QVariant(0xff0000ffu) << QColor(0, 0, 255);
        QTest::newRow("no alpha is opaque") << QVariant(25) << 25 << QVariant(0x00ff8000u) << QColor(255, 128, 0);
        QTest::newRow("the default") << QVariant() << 50 << QVariant() << QColor(0xcd * 0xb4 / 255, 0xcd * 0xb4 / 255,
                                                                                0xcd * 0xb4 / 255);
    }

    void theGridIsDrawnInViewPixels()
    {
        QFETCH(QVariant, storedSize);
        QFETCH(int, step);
        QFETCH(QVariant, storedColour);
        QFETCH(QColor, colour);
        {
            // The settings are written in their own scope, so that settings object is gone before
            // the view reloads the values.
            ORVO_lmrv2::CSettings settings;
            if (storedSize.isValid())
                settings.setValue("gridOverlay.size", storedSize);
            if (storedColour.isValid())
                settings.setValue("gridOverlay.color", storedColour);
        }
        // The picture fills the view at 50 %: the grid does not follow the zoom.
        ShownView shown(QSize(400, 300));
        shown.showPicture(QSize(800, 600), Qt::black);
        shown.view.setCurrentViewZoom(50);
        // The grid values are read again here, after the settings were written.
        shown.view.reloadGridOverlayParams();
        shown.view.showGridOverlay(true);

        const QImage image = shown.grabbed();
        // Row step / 2 + 1 is never a multiple of the step, so it crosses no horizontal line and
        // only the vertical lines, where x % step is 0, show the colour; e.g. for step 20 the row
        // is 11 and lines lie at x 0, 20, 40.
        const int row = step / 2 + 1;
        for (int x = 0; x < 400; ++x) {
            const bool onLine = x % step == 0;
            QVERIFY2(near(image.pixel(x, row), onLine ? colour : QColor(Qt::black), 2), qPrintable(QString::number(x)));
        }
        const int column = step / 2 + 1;
        for (int y = 0; y < 300; ++y)
            QCOMPARE(near(image.pixel(column, y), colour, 2), y % step == 0);

        // Pixel (0, row) lies on a vertical line, so it turns black once the grid is hidden.
        shown.view.showGridOverlay(false);
        QVERIFY(near(shown.grabbed().pixel(0, row), Qt::black, 2));
    }

    // Pixel (0, 10) lies on a grid line and shows its colour over the black picture; after a reset
    // no grid is drawn there.
    void theGridWaitsForTheFirstPicture()
    {
        ShownView shown(QSize(200, 150));
        shown.showPicture(QSize(200, 150), Qt::black);
        shown.view.setCurrentViewZoom(100);
        shown.view.showGridOverlay(true);
        QVERIFY(near(shown.grabbed().pixel(0, 10), QColor(0x90, 0x90, 0x90), 2));
        shown.view.doResetBeforeOpen();
        QVERIFY(near(shown.grabbed().pixel(0, 10), Qt::black, 2));
    }

    // In the 400 by 200 view the box's left edge is 400 / 2 - 62 = 138; both captions are checked
    // against the same box.
    void theCaptionNamesThePicture()
    {
        ShownView shown(QSize(400, 200));
        shown.showPicture(QSize(400, 200), QColor(90, 90, 160));
        shown.view.setCurrentViewZoom(100);
        const QImage without = shown.grabbed();
        shown.view.setShowBeforeAfterLabel(true);
        shown.view.update();
        const QImage before = shown.grabbed();
        shown.view.setInitial(false);
        const QImage after = shown.grabbed();

        // The box: left edge at half the width less 62, top 25, 125 by 25.
        const QRect box(138, 25, 125, 25);
        for (const QImage* image : {&before, &after}) {
            // The black frame, drawn smoothly across the box's edge.
            QVERIFY(qGray(image->pixel(box.left(), box.center().y())) < 25);
            QVERIFY(near(image->pixel(box.left() + 3, box.top() + 3), QColor(30, 30, 30), 8));
            QVERIFY(near(image->pixel(box.right() - 3, box.bottom() - 3), QColor(30, 30, 30), 8));
            QVERIFY(near(image->pixel(box.left() - 3, box.top()), QColor(90, 90, 160), 8));
            QVERIFY(near(image->pixel(box.left() + 3, box.bottom() + 3), QColor(90, 90, 160), 8));
            int brightest = 0;
            for (int y = box.top() + 1; y < box.bottom(); ++y)
                for (int x = box.left() + 1; x < box.right(); ++x)
                    brightest = qMax(brightest, qGray(image->pixel(x, y)));
            QVERIFY(brightest > 180);
        }
        // Without the caption the box's place shows the picture's colour.
        QVERIFY(near(without.pixel(box.left() + 3, box.top() + 3), QColor(90, 90, 160), 8));
        // The two captions differ in the pixels of the box.
        QVERIFY(before.copy(box) != after.copy(box));
    }

    void theSceneShadowKeepsItsPixelSize_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::newRow("100 %") << 100;
        QTest::newRow("50 %") << 50;
    }

    void theSceneShadowKeepsItsPixelSize()
    {
        QFETCH(int, zoom);
        ShownView shown(QSize(300, 300));
        // A background brush of the view's own would hide the scene's background.
        QPalette palette = shown.view.palette();
        palette.setColor(QPalette::Base, QColor(68, 68, 68));
        shown.view.setPalette(palette);
        shown.showPicture(QSize(200, 200), Qt::white);
        shown.view.setCurrentViewZoom(zoom);
        const QImage image = shown.grabbed();
        // The 200 by 200 picture is 2 * zoom pixels on each side: 200 at 100 %, 100 at 50 %.
        const QRect picture = areaOf(image, Qt::white);
        QCOMPARE(picture.size(), QSize(2 * zoom, 2 * zoom));
        // A band of a few pixels darker than the background round the
        // picture, the widest below it; none further out.
        const int x = picture.center().x();
        // Two pixels out the band is darker than the 68 grey background, more so below than to the
        // right; twelve pixels out the background is back at both zooms, so the band does not
        // scale with the zoom.
        QVERIFY(qGray(image.pixel(x, picture.bottom() + 2)) < 60);
        QVERIFY(qGray(image.pixel(picture.right() + 2, picture.center().y())) < 66);
        QVERIFY(near(image.pixel(x, picture.bottom() + 12), QColor(68, 68, 68), 1));
        QVERIFY(near(image.pixel(picture.right() + 12, picture.center().y()), QColor(68, 68, 68), 1));
    }
};

// The factory hands this test class to the shared test runner.
TestObjectFactory viewTests()
{
    return testObject<TestView>();
}

#include "tst_view.moc"
