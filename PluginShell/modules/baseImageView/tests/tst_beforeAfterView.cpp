// Comparing with the initial picture: a left press or Ctrl+D shows the
// before scene in the view, the release brings the view back as it was; no
// switch while a tool is open, while blocked or with two buttons.

#include "baseImageView/baseGraphicsScene.h"
#include "baseImageView/beforeAfterView.h"
#include "baseImageView/progressOverlay.h"
#include "dictionaryTestSupport.h"
#include "testMainWindow.h"
#include "testModuleHost.h"
#include "viewTestPictures.h"
#include "viewTests.h"
#include "visibilityRecorder.h"

#include <QGraphicsRectItem>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The single view of a window, comparing the cropped result with the initial picture.
struct Comparison
{
    // Places the view in the window's central widget at 400 x 300 with no frame, so viewport and
    // view coordinates match. The view shows the after scene, with the before scene as its other
    // scene. A second view on the before scene is listed in the window's views and shown, which
    // keeps the zoom unchanged during a switch (see besideAnotherViewTheZoomStays); tests that
    // want a lone view hide it.
    Comparison()
    {
        window.graphicsViews = {&view, &otherView};
        window.setCentralWidget(new QWidget);
        view.setParent(window.centralWidget());
        view.setFrameShape(QFrame::NoFrame);
        view.setGeometry(0, 0, 400, 300);
        view.setAndConnectScene(&after);
        view.setOtherScene(&before);
        view.initialize(false, &host, &window, testApplication()->engine());
        otherView.setAndConnectScene(&before);
        window.resize(420, 320);
        window.show();
        otherView.resize(200, 150);
        otherView.show();
        // Each test verifies this before using the scenes, since checks on unrendered scenes would
        // only see empty pictures.
        rendered = renderPreviews(*testApplication()->engine());
    }

    void press(const QPoint& pos, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        send(QEvent::MouseButtonPress, pos, buttons);
    }

    void release(const QPoint& pos) { send(QEvent::MouseButtonRelease, pos, Qt::NoButton); }

    // Builds the event in viewport coordinates and sends it synchronously to the viewport, where a
    // graphics view takes its mouse events. The changed button is always the left one; buttons
    // carries what is held, so a release passes none.
    void send(QEvent::Type type, const QPoint& pos, Qt::MouseButtons buttons)
    {
        QWidget* viewport = view.viewport();
        QMouseEvent event(type, pos, pos, viewport->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }

    TestMainWindow window;
    TestModuleHost host;
    CBaseGraphicsScene after{false};
    CBaseGraphicsScene before{true};
    CBeforeAfterView view;
    CBaseGraphicsView otherView;
    bool rendered = false;
};

// Calls the view's key handlers directly instead of posting the event, so the outcome does not
// depend on which widget has the keyboard focus; autoRepeat marks the presses a held key keeps
// sending.
void sendKey(CBeforeAfterView& view, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
             bool autoRepeat = false)
{
    QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
    if (type == QEvent::KeyPress)
        view.onKeyPressEvent(&event);
    else
        view.onKeyReleaseEvent(&event);
}

} // namespace

class TestBeforeAfterView : public QObject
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

    // Lets the engine finish whatever a test started before the next test builds its views on it.
    void cleanup() { QVERIFY(waitForEngine(*m_engine)); }

    // Switches the crop off again and waits for the preview that shows it, so later users of the
    // shared engine get the uncropped picture.
    void cleanupTestCase()
    {
        QSignalSpy preview(m_engine, &CProcessEngine::loResResultImageProcessed);
        m_engine->addCEDictionaryParameters(dictionaryOf({{"CropActive", false}}));
        QVERIFY(preview.wait(kRenderTimeout));
        QVERIFY(waitForEngine(*m_engine));
    }

    void aLeftPressShowsTheBeforePictureUntilTheRelease()
    {
        Comparison comparison;
        QVERIFY(comparison.rendered);
        comparison.otherView.hide();
        CBeforeAfterView& view = comparison.view;
        QCOMPARE(comparison.after.sceneRect(), QRectF(0, 0, 400, 300));
        // Zoom and scroll are moved away from their defaults so the release can be checked to
        // restore both exactly.
        view.setCurrentViewZoom(150);
        view.changePreviewPosition(0.25, 0.75);
        const int vertical = view.verticalScrollBar()->value();
        const int horizontal = view.horizontalScrollBar()->value();
        QSignalSpy toOther(&view, &CBeforeAfterView::switchedToOtherScene);
        QSignalSpy toThis(&view, &CBeforeAfterView::switchedToThisScene);
        struct Centres
        {
            QPointF initialPoint;
            QPointF resultPoint;
            bool updatePosition = false;
        };
        QList<Centres> centres;
        // Each emission carries the pressed point in both pictures; recording them shows the press
        // sends updatePosition set and the release sends it cleared.
        connect(&view, &CBaseGraphicsView::updateCenters, this,
                [&](IViewInterface*, QSizeF&, QPointF& initialPoint, QPointF& resultPoint, bool updatePosition) {
                    centres.append({initialPoint, resultPoint, updatePosition});
                });

        // Mapped before the press, while the view still shows the result, so this is the result
        // point under the cursor.
        const QPointF shownPoint = view.mapToScene(QPoint(100, 80));
        comparison.press(QPoint(100, 80));
        QCOMPARE(view.scene(), &comparison.before);
        QVERIFY(view.isInitial());
        QCOMPARE(toOther.count(), 1);
        QCOMPARE(centres.count(), 1);
        // The pressed point, in both pictures: the before picture's is the
        // result's moved by the crop's corner (200, 150).
        const QPointF pressed = centres.first().resultPoint;
        // A one-pixel tolerance covers rounding between view and scene coordinates. With the crop
        // at (200, 150), a result point of (60, 40) is expected at (260, 190) in the initial
        // picture.
        QVERIFY(qAbs(pressed.x() - shownPoint.x()) <= 1 && qAbs(pressed.y() - shownPoint.y()) <= 1);
        const QPointF initialPoint = centres.first().initialPoint;
        QVERIFY(qAbs(initialPoint.x() - pressed.x() - 200) <= 1);
        QVERIFY(qAbs(initialPoint.y() - pressed.y() - 150) <= 1);
        QVERIFY(centres.first().updatePosition);

        comparison.release(QPoint(100, 80));
        QCOMPARE(view.scene(), &comparison.after);
        QVERIFY(!view.isInitial());
        QCOMPARE(toThis.count(), 1);
        // The release must bring back the zoom of 150 and both scroll values read before the
        // press.
        QCOMPARE(view.currentViewZoom(), 150);
        QCOMPARE(view.verticalScrollBar()->value(), vertical);
        QCOMPARE(view.horizontalScrollBar()->value(), horizontal);
        QCOMPARE(centres.size(), 2);
        QVERIFY(!centres.last().updatePosition);

        // A second release with no press in between must not switch or emit again.
        comparison.release(QPoint(100, 80));
        QCOMPARE(toThis.count(), 1);
    }

    // Each row names one condition under which a left press must leave the after scene in place
    // and emit nothing.
    void aSwitchIsRefused_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::newRow("a tool is open") << "tool";
        QTest::newRow("switching is blocked") << "blocked";
        QTest::newRow("two buttons") << "buttons";
        QTest::newRow("an item takes the press") << "item";
        QTest::newRow("no other scene") << "no other scene";
    }

    void aSwitchIsRefused()
    {
        QFETCH(QString, reason);
        Comparison comparison;
        QVERIFY(comparison.rendered);
        CBeforeAfterView& view = comparison.view;
        view.setCurrentViewZoom(100);
        const QPoint pos(200, 150);
        Qt::MouseButtons buttons = Qt::LeftButton;
        // tool: the host reports an open crop correction; blocked: switching is turned off on the
        // view; buttons: the right button is held with the left; no other scene: nothing to switch
        // to. Otherwise a movable rectangle is put on the after scene under the press point, with
        // a high Z value, so the press goes to an item.
        if (reason == "tool")
            comparison.host.currentCorrection = CorrectionId::Crop;
        else if (reason == "blocked")
            view.setSceneSwitchingBlocked(true);
        else if (reason == "buttons")
            buttons |= Qt::RightButton;
        else if (reason == "no other scene")
            view.setOtherScene(nullptr);
        else {
            auto* item = comparison.after.addRect(QRectF(-20, -20, 40, 40));
            item->setFlag(QGraphicsItem::ItemIsMovable);
            item->setPos(view.mapToScene(pos));
            item->setZValue(300);
        }
        QSignalSpy toOther(&view, &CBeforeAfterView::switchedToOtherScene);
        comparison.press(pos, buttons);
        QCOMPARE(view.scene(), &comparison.after);
        QVERIFY(!view.isInitial());
        QCOMPARE(toOther.count(), 0);
        // Ends the press so the view is not left holding it.
        comparison.release(pos);

        // Unblocking must let the same press switch, showing that the block alone stopped it.
        if (reason == "blocked") {
            view.setSceneSwitchingBlocked(false);
            comparison.press(pos);
            QCOMPARE(view.scene(), &comparison.before);
            comparison.release(pos);
        }
    }

    // With no tool open, a double click switches like a press and is not passed on as
    // mouseDoubleClickSignal. With a correction open, the scene stays and the signal is emitted
    // once.
    void aDoubleClickComparesOnlyWithoutATool()
    {
        Comparison comparison;
        QVERIFY(comparison.rendered);
        CBeforeAfterView& view = comparison.view;
        QSignalSpy doubleClicks(&view, &CBaseGraphicsView::mouseDoubleClickSignal);
        const QPoint pos(200, 150);
        comparison.send(QEvent::MouseButtonDblClick, pos, Qt::LeftButton);
        QCOMPARE(view.scene(), &comparison.before);
        QCOMPARE(doubleClicks.count(), 0);
        comparison.release(pos);

        comparison.host.currentCorrection = CorrectionId::Keystoning;
        comparison.send(QEvent::MouseButtonDblClick, pos, Qt::LeftButton);
        QCOMPARE(view.scene(), &comparison.after);
        QCOMPARE(doubleClicks.count(), 1);
    }

    // Plain D does nothing. Ctrl+D switches once, and the auto-repeated presses of a held key
    // neither switch again nor emit again.
    void ctrlDSwitchesOnceWhileHeld()
    {
        Comparison comparison;
        QVERIFY(comparison.rendered);
        CBeforeAfterView& view = comparison.view;
        QSignalSpy toOther(&view, &CBeforeAfterView::switchedToOtherScene);
        QSignalSpy toThis(&view, &CBeforeAfterView::switchedToThisScene);
        sendKey(view, QEvent::KeyPress, Qt::Key_D, Qt::NoModifier);
        QCOMPARE(toOther.count(), 0);
        sendKey(view, QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier);
        sendKey(view, QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier, true);
        sendKey(view, QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier, true);
        QCOMPARE(toOther.count(), 1);
        QCOMPARE(view.scene(), &comparison.before);
        // Letting go of Ctrl first already ends it.
        sendKey(view, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
        QCOMPARE(toThis.count(), 1);
        QCOMPARE(view.scene(), &comparison.after);
        // Releasing D after Ctrl was already let go finds no switch left to end.
        sendKey(view, QEvent::KeyRelease, Qt::Key_D, Qt::NoModifier);
        QCOMPARE(toThis.count(), 1);
    }

    // With the window's hand tool active, Ctrl+D must leave the after scene shown.
    void ctrlDDoesNothingWithTheHandTool()
    {
        Comparison comparison;
        QVERIFY(comparison.rendered);
        comparison.window.handToolActive = true;
        sendKey(comparison.view, QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(comparison.view.scene(), &comparison.after);
    }

    void losingTheFocusEndsAKeySwitch()
    {
        Comparison comparison;
        QVERIFY(comparison.rendered);
        // The window has to be active first, so that activating another window later counts as
        // losing the focus.
        QApplication::setActiveWindow(&comparison.window);
        QVERIFY(QTest::qWaitForWindowActive(&comparison.window));
        sendKey(comparison.view, QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(comparison.view.scene(), &comparison.before);

        // The key release goes to the window that has the focus now.
        QWidget elsewhere;
        elsewhere.show();
        QApplication::setActiveWindow(&elsewhere);
        // The change of active window reaches the view through queued events, so the check retries
        // until the scene is back.
        QTRY_COMPARE(comparison.view.scene(), &comparison.after);
        // Losing the focus restores the result state, not just the scene pointer.
        QVERIFY(!comparison.view.isInitial());
    }

    void aSingleViewAtFitShowsTheOtherPictureFitted()
    {
        Comparison comparison;
        QVERIFY(comparison.rendered);
        comparison.otherView.hide();
        CBeforeAfterView& view = comparison.view;
        // The cropped result is 400 x 300, as large as the view, so fitting it needs exactly 100
        // %.
        QCOMPARE(view.fitToViewZoom(), 100);
        view.setCurrentViewZoom(100);
        comparison.press(QPoint(200, 150));
        // 800 x 600 in 400 x 300.
        QCOMPARE(view.currentViewZoom(), 50);
        comparison.release(QPoint(200, 150));
        // The release gives the result back the zoom it had before the press.
        QCOMPARE(view.currentViewZoom(), 100);
    }

    // While the second view is visible, a switch keeps the current zoom instead of fitting the
    // other picture.
    void besideAnotherViewTheZoomStays()
    {
        Comparison comparison;
        QVERIFY(comparison.rendered);
        CBeforeAfterView& view = comparison.view;
        QVERIFY(comparison.otherView.isVisible());
        view.setCurrentViewZoom(100);
        comparison.press(QPoint(200, 150));
        QCOMPARE(view.scene(), &comparison.before);
        QCOMPARE(view.currentViewZoom(), 100);
        comparison.release(QPoint(200, 150));
    }

    void switchingShowsNoProcessingBox()
    {
        Comparison comparison;
        QVERIFY(comparison.rendered);
        CBeforeAfterView& view = comparison.view;
        connect(m_engine, &CProcessEngine::processingStarted, &view, &CBaseGraphicsView::onProcessingStarted);
        connect(m_engine, &CProcessEngine::processingFinished, &view, &CBaseGraphicsView::onProcessingFinished);
        // The processing signals are emitted by hand while the before scene is shown. The recorder
        // must then see no Show of the processing widget during the 450 ms between start and
        // finish.
        QTest::qWait(550);
        VisibilityRecorder recorder(view.findChild<CProgressDrawer*>("processingWidget"));
        comparison.press(QPoint(200, 150));
        emit m_engine->processingStarted();
        QTest::qWait(450);
        emit m_engine->processingFinished();
        comparison.release(QPoint(200, 150));
        QVERIFY(recorder.shownAt.isEmpty());
    }
};

// Returns the factory that testObject builds for this class.
TestObjectFactory beforeAfterViewTests()
{
    return testObject<TestBeforeAfterView>();
}

#include "tst_beforeAfterView.moc"
