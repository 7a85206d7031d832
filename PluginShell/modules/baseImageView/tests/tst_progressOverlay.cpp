// The processing box: held back 300 ms when asked for, 200 ms when
// withdrawn, alone and as the views drive it from the engine's signals, and
// the short messages shown in the boxes of all views.

#include "baseImageView/baseGraphicsScene.h"
#include "baseImageView/baseGraphicsView.h"
#include "baseImageView/progressOverlay.h"
#include "testMainWindow.h"
#include "viewTestPictures.h"
#include "viewTests.h"
#include "visibilityRecorder.h"

#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Generous room for a loaded machine above each delay; below it, the 5 % by
// which Qt's coarse timers may fire early, and the millisecond their rounding
// adds (a 300 ms delay is seen to end after 284 ms).
constexpr qint64 kLateness = 1500;

qint64 earliest(qint64 delay)
{
    return delay * 95 / 100 - 1;
}

CProgressDrawer* drawerOf(QWidget* view)
{
    return view->findChild<CProgressDrawer*>("processingWidget");
}

struct ViewOnEngine
{
    ViewOnEngine()
    {
        view.resize(400, 300);
        window.graphicsViews = {&view};
        view.setAndConnectScene(&scene);
        view.initialize(false, &window, testApplication()->engine());
        CProcessEngine* engine = testApplication()->engine();
        QObject::connect(engine, &CProcessEngine::processingStarted, &view, &CBaseGraphicsView::onProcessingStarted);
        QObject::connect(engine, &CProcessEngine::processingFinished, &view, &CBaseGraphicsView::onProcessingFinished);
        view.show();
    }

    TestMainWindow window;
    CBaseGraphicsScene scene{false};
    CBaseGraphicsView view;
};

// Frames of one colour each, for following the indicator.
QStringList colourFrames(const QTemporaryDir& folder)
{
    QStringList paths;
    for (const QColor& colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        QImage frame(4, 4, QImage::Format_RGB32);
        frame.fill(colour);
        paths.append(folder.filePath(colour.name().mid(1) + ".png"));
        frame.save(paths.last());
    }
    return paths;
}

QRgb shownColour(const QLabel& label)
{
    return label.pixmap(Qt::ReturnByValue).toImage().pixel(0, 0);
}

} // namespace

class TestProgressOverlay : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

private slots:
    void cleanup()
    {
        CProgressMessage::releaseInstance();
        QVERIFY(waitForEngine(*testApplication()->engine()));
    }

    void aShortRequestNeverShowsTheBox()
    {
        QWidget covered;
        covered.resize(400, 300);
        CProgressDrawer drawer(&covered, &covered);
        covered.show();
        VisibilityRecorder recorder(&drawer);
        drawer.showProgress(true);
        // Withdrawn after 100 ms; timers fire in order even when late.
        QTimer::singleShot(100, &drawer, [&] { drawer.hideProgress(true); });
        QTest::qWait(450);
        QVERIFY(recorder.shownAt.isEmpty());
        QVERIFY(drawer.isHidden());
    }

    void aLongRequestShowsTheBoxUntilShortlyAfterItIsWithdrawn()
    {
        QWidget covered;
        covered.resize(400, 300);
        CProgressDrawer drawer(&covered, &covered);
        covered.show();
        VisibilityRecorder recorder(&drawer);
        drawer.showProgress(true);
        QTRY_VERIFY(drawer.isVisible());
        QVERIFY(recorder.shownAt.first() >= earliest(300));
        QVERIFY(recorder.shownAt.first() < 300 + kLateness);

        // A request while it goes away keeps it.
        drawer.hideProgress(true);
        drawer.showProgress(true);
        QTest::qWait(250);
        QVERIFY(drawer.isVisible());

        const qint64 withdrawn = recorder.clock.elapsed();
        drawer.hideProgress(true);
        QTRY_VERIFY(drawer.isHidden());
        QVERIFY(recorder.hiddenAt.last() - withdrawn >= earliest(200));
        QVERIFY(recorder.hiddenAt.last() - withdrawn < 200 + kLateness);

        // Centred across, three quarters of the way down the free space.
        QCOMPARE(drawer.x(), (400 - drawer.width()) / 2);
        QCOMPARE(drawer.y(), (300 - drawer.height()) / 4 * 3);
    }

    void theViewShowsTheBoxWhileTheEngineRenders()
    {
        ViewOnEngine shown;
        CProcessEngine* engine = testApplication()->engine();
        CProgressDrawer* drawer = drawerOf(&shown.view);
        QVERIFY(drawer);
        QTest::qWait(550); // past any zoom of an earlier test
        VisibilityRecorder recorder(drawer);

        emit engine->processingStarted();
        QTRY_VERIFY(drawer->isVisible());
        QVERIFY(recorder.shownAt.first() >= earliest(300));
        QCOMPARE(shown.window.closeEnabledCalls, QList<bool>{false});

        // A render that follows within the stop delay keeps the box up.
        emit engine->processingFinished();
        QTest::qWait(300);
        emit engine->processingStarted();
        QTest::qWait(400);
        QVERIFY(drawer->isVisible());
        QVERIFY(recorder.hiddenAt.isEmpty());

        const qint64 finished = recorder.clock.elapsed();
        emit engine->processingFinished();
        QTRY_VERIFY(drawer->isHidden());
        // The view's stop delay, then the box's own.
        QVERIFY(recorder.hiddenAt.first() - finished >= earliest(500) + earliest(200));
        QVERIFY(recorder.hiddenAt.first() - finished < 700 + kLateness);
        QCOMPARE(shown.window.closeEnabledCalls, (QList<bool>{false, true}));
    }

    void rendersCausedByZoomingShowNoBox()
    {
        ViewOnEngine shown;
        CProcessEngine* engine = testApplication()->engine();
        CProgressDrawer* drawer = drawerOf(&shown.view);
        VisibilityRecorder recorder(drawer);
        shown.view.setCurrentViewZoom(50);
        QTest::qWait(100);
        emit engine->processingStarted();
        QTest::qWait(450);
        emit engine->processingFinished();
        QVERIFY(recorder.shownAt.isEmpty());
        QVERIFY(!shown.window.closeEnabledCalls.contains(false));
    }

    void aMessageIsShownInTheBoxesThatShowNoRender()
    {
        ViewOnEngine rendering;
        ViewOnEngine idle;
        CProgressDrawer* busy = drawerOf(&rendering.view);
        CProgressDrawer* free = drawerOf(&idle.view);
        busy->showProgress(false);
        QCOMPARE(busy->text(), QString("Processing"));

        CProgressMessage::instance()->showMessage("Recording settings", 300);
        QVERIFY(free->isVisible());
        QCOMPARE(free->text(), QString("Recording settings"));
        QCOMPARE(busy->text(), QString("Processing"));
        // Nothing replaces a message while it is shown, and the views' requests wait.
        CProgressMessage::instance()->showMessage("Recalling settings", 300);
        QCOMPARE(free->text(), QString("Recording settings"));
        free->hideProgress(false);
        QVERIFY(free->isVisible());

        QTRY_VERIFY(free->isHidden());
        QVERIFY(busy->isHidden());
        QCOMPARE(free->text(), QString("Processing"));
        free->showProgress(false);
        QVERIFY(free->isVisible());
    }

    void aViewThatIsGoneLeavesTheMessageList()
    {
        auto* gone = new ViewOnEngine;
        ViewOnEngine staying;
        delete gone;
        CProgressMessage::instance()->showMessage("Recording settings", 50);
        QCOMPARE(drawerOf(&staying.view)->text(), QString("Recording settings"));
        QTRY_COMPARE(drawerOf(&staying.view)->text(), QString("Processing"));
    }

    void theIndicatorCyclesThroughItsFramesWhileShown()
    {
        QWidget holder;
        AnimatedLabel label(colourFrames(m_folder), &holder);
        QCOMPARE(shownColour(label), qRgb(255, 0, 0));
        holder.show();
        QTRY_COMPARE(shownColour(label), qRgb(0, 255, 0));
        QTRY_COMPARE(shownColour(label), qRgb(0, 0, 255));
        QTRY_COMPARE(shownColour(label), qRgb(255, 0, 0));
        holder.hide();
        const QRgb stopped = shownColour(label);
        QTest::qWait(450);
        QCOMPARE(shownColour(label), stopped);
        holder.show();
        const QRgb next = stopped == qRgb(255, 0, 0) ? qRgb(0, 255, 0)
                        : stopped == qRgb(0, 255, 0) ? qRgb(0, 0, 255)
                                                     : qRgb(255, 0, 0);
        QTRY_COMPARE(shownColour(label), next);
    }
};

TestObjectFactory progressOverlayTests()
{
    return testObject<TestProgressOverlay>();
}

#include "tst_progressOverlay.moc"
