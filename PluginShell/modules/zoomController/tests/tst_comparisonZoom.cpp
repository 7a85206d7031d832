// Comparing with the initial picture through the zoom controller: the
// picture point under the press stays under the cursor in the other picture,
// though the crop makes the two pictures different spaces.

#include "baseImageView/baseGraphicsScene.h"
#include "baseImageView/beforeAfterView.h"
#include "testMainWindow.h"
#include "testModuleHost.h"
#include "viewTestGeometry.h"
#include "viewTestPictures.h"
#include "zoomController/positionController.h"
#include "zoomController/zoomController.h"
#include "zoomTests.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Sends the event straight to the viewport, with the left button as the cause and the given
// buttons held.
void sendMouse(QWidget* viewport, QEvent::Type type, const QPoint& pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, pos, viewport->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

} // namespace

class TestComparisonZoom : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    CProcessEngine* m_engine = nullptr;

private slots:
    void initTestCase()
    {
        m_engine = testApplication()->engine();
        // The result keeps the middle quarter: 400 x 300 from (200, 150).
        QVERIFY(openCroppedQuarters(*m_engine, m_folder.filePath("quartered.jpg")));
    }

    // Releasing both singletons after each row gives the next row a new controller with no views
    // and no stored positions.
    void cleanup()
    {
        CZoomController::releaseInstance();
        CPositionController::releaseInstance();
        QVERIFY(waitForEngine(*m_engine));
    }

    void aPressKeepsThePressedPointUnderTheCursor_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPointF>("scroll");
        // Columns: the zoom, the press point in view pixels, and the relative scroll set before
        // the press.
        QTest::newRow("100 %, left") << 100 << QPoint(80, 60) << QPointF(0.3, 0.6);
        QTest::newRow("100 %, right") << 100 << QPoint(250, 150) << QPointF(0.8, 0.2);
        QTest::newRow("150 %") << 150 << QPoint(120, 40) << QPointF(0.5, 0.5);
    }

    void aPressKeepsThePressedPointUnderTheCursor()
    {
        QFETCH(int, zoom);
        QFETCH(QPoint, press);
        QFETCH(QPointF, scroll);
        TestMainWindow window;
        TestModuleHost host;
        CBaseGraphicsScene after(false);
        CBaseGraphicsScene before(true);
        auto* view = new CBeforeAfterView(&window);
        window.setCentralWidget(view);
        window.graphicsViews = {view};
        view->setFrameShape(QFrame::NoFrame);
        view->setAndConnectScene(&after);
        view->setOtherScene(&before);
        view->initialize(false, &host, &window, m_engine);
        // The controller gets the engine for its point conversions before the view is added.
        CZoomController::instance()->setProcessEngine(m_engine);
        CZoomController::instance()->addView(view, false);
        window.resize(300, 200);
        window.show();
        QVERIFY(renderPreviews(*m_engine));
        // Checking the size keeps the relative scroll positions meaning the same thing in every
        // run.
        QCOMPARE(view->size(), QSize(300, 200));

        // Zooms through the controller, then scrolls directly, so the press starts from a known
        // zoom and place.
        CZoomController::instance()->onZoomChanged(zoom);
        view->changePreviewPosition(scroll.x(), scroll.y());
        const QPointF pressedInResult = view->mapToScene(press);
        const int vertical = view->verticalScrollBar()->value();
        const int horizontal = view->horizontalScrollBar()->value();

        // Pressing shows the initial picture in the same view at the same zoom.
        sendMouse(view->viewport(), QEvent::MouseButtonPress, press, Qt::LeftButton);
        QCOMPARE(view->scene(), &before);
        QCOMPARE(view->currentViewZoom(), zoom);
        // The same picture point: the crop's corner lies at (200, 150) of the initial picture.
        const QPointF shownInInitial = view->mapToScene(press);
        // The tolerance is two view pixels in scene units plus one: 3 at 100 % and about 2.33 at
        // 150 %.
        QVERIFY2(closeTo(shownInInitial, pressedInResult + QPointF(200, 150), 2.0 * 100 / zoom + 1),
                 qPrintable(QString("%1, %2 for %3, %4").arg(shownInInitial.x()).arg(shownInInitial.y())
                                .arg(pressedInResult.x()).arg(pressedInResult.y())));

        // Releasing brings back the result scene with the zoom and scroll bars unchanged, so the
        // pressed result point is under the cursor again.
        sendMouse(view->viewport(), QEvent::MouseButtonRelease, press, Qt::NoButton);
        QCOMPARE(view->scene(), &after);
        QCOMPARE(view->currentViewZoom(), zoom);
        QCOMPARE(view->verticalScrollBar()->value(), vertical);
        QCOMPARE(view->horizontalScrollBar()->value(), horizontal);
        QVERIFY(closeTo(view->mapToScene(press), pressedInResult, 0.01));
    }
};

// The factory main.cpp passes to the view test runner.
TestObjectFactory comparisonZoomTests()
{
    return testObject<TestComparisonZoom>();
}

#include "tst_comparisonZoom.moc"
