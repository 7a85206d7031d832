// The loupe against the real engine: it follows the mouse over the preview
// views, asks once for a sharp render when the mouse rests, shows what the
// engine renders of exactly its rectangle, asks again when a tool closes,
// and keeps its settings.

#include "baseImageView/baseGraphicsScene.h"
#include "baseImageView/baseGraphicsView.h"
#include "dictionaryTestSupport.h"
#include "loupeTool/loupeGraphicsView.h"
#include "loupeTool/loupeWidget.h"
#include "utilsDll/settings.h"
#include "viewTestMain.h"
#include "viewTestPictures.h"
#include "viewTestPixels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QSize kPicture(2400, 240);

// The before and after views of a window with the loupe beside them, wired
// to each other and to the engine as the main window does.
struct LoupeBench
{
    LoupeBench()
    {
        CProcessEngine* engine = testApplication()->engine();
        window.resize(1100, 330);
        for (CBaseGraphicsView* view : {&before, &after}) {
            view->setParent(&window);
            view->setFrameShape(QFrame::NoFrame);
            view->initialize(false, nullptr, engine);
            loupe.connectToView(view);
        }
        before.setGeometry(0, 0, 380, 300);
        before.setAndConnectScene(&beforeScene);
        after.setGeometry(390, 0, 380, 300);
        after.setAndConnectScene(&afterScene);
        after.setInitial(false);
        loupe.setParent(&window);
        loupe.move(780, 0);
        loupe.setBeforeScene(&beforeScene);
        loupe.setAfterScene(&afterScene);
        QObject::connect(&loupe, &CLoupeWidget::processLoupeRect, engine, &CProcessEngine::processLoupeRect);
        QObject::connect(engine, &CProcessEngine::loupeResultImageProcessed, &loupe,
                         &CLoupeWidget::onLoupeImageProcessed);
        QObject::connect(engine, &CProcessEngine::loupeInitialImageProcessed, &loupe,
                         &CLoupeWidget::onLoupeImageProcessed);
        QObject::connect(engine, &CProcessEngine::transformOutParamsChanged, &loupe,
                         &CLoupeWidget::onTransformOutParamsChanged);
        window.show();
        rendered = renderPreviews(*engine);
    }

    ~LoupeBench() { QObject::disconnect(testApplication()->engine(), nullptr, &loupe, nullptr); }

    void mouse(CBaseGraphicsView& view, QEvent::Type type, const QPoint& pos, Qt::MouseButtons buttons)
    {
        QWidget* viewport = view.viewport();
        QMouseEvent event(type, pos, pos, viewport->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton
                                                                                                 : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }

    void hover(CBaseGraphicsView& view, const QPoint& pos) { mouse(view, QEvent::MouseMove, pos, Qt::NoButton); }

    void leave(CBaseGraphicsView& view)
    {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(&view, &event);
    }

    template <class T>
    T* part(const char* name)
    {
        return loupe.findChild<T*>(name);
    }

    // The scene point at the centre of what the loupe shows.
    QPointF loupeCentre()
    {
        CLoupeGraphicsView* view = loupe.loupeView();
        return view->mapToScene(view->viewport()->rect().center());
    }

    QWidget window;
    CBaseGraphicsScene beforeScene{true};
    CBaseGraphicsScene afterScene{false};
    CBaseGraphicsView before;
    CBaseGraphicsView after;
    CLoupeWidget loupe;
    bool rendered = false;
};

QRect requestedRect(const QSignalSpy& spy, int at)
{
    return spy.at(at).at(1).toRect();
}

} // namespace

class TestLoupe : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

private slots:
    void initTestCase()
    {
        const QString path = m_folder.filePath("striped.jpg");
        QVERIFY(writePicture(path, stripedPicture(kPicture.width(), kPicture.height())));
        QVERIFY(openInEngine(*testApplication()->engine(), path));
    }

    void cleanup()
    {
        ORVO_lmrv2::CSettings settings;
        for (const char* key : {"app_loupeExpanded", "app_loupeAdvanceMode", "app_loupeZoom"})
            settings.remove(key);
        CProcessEngine* engine = testApplication()->engine();
        QVERIFY(waitForEngine(*engine));
        // A test that crops leaves the next one the whole picture.
        if (!engine->getEffectiveCropRect().isEmpty()) {
            engine->addCEDictionaryParameters(dictionaryOf({{"CropActive", false}}));
            QVERIFY(waitForEngine(*engine));
        }
    }

    void itStartsExpandedAtFullSizeShowingToolActionsOnly()
    {
        {
            CLoupeWidget loupe;
            QVERIFY(loupe.findChild<QCheckBox*>("checkBoxExpanded")->isChecked());
            QVERIFY(loupe.findChild<QCheckBox*>("checkBoxAdvancedMode")->isChecked());
            QCOMPARE(loupe.findChild<QComboBox*>("comboBox")->currentText(), QString("100%"));
            QCOMPARE(loupe.loupeView()->objectName(), QString("graphicsViewLoupe"));
            loupe.findChild<QCheckBox*>("checkBoxExpanded")->setChecked(false);
            loupe.findChild<QCheckBox*>("checkBoxAdvancedMode")->setChecked(false);
            loupe.findChild<QComboBox*>("comboBox")->setCurrentIndex(1);
        }
        // The next loupe comes back as the last one was left.
        CLoupeWidget loupe;
        loupe.show();
        QVERIFY(!loupe.findChild<QCheckBox*>("checkBoxExpanded")->isChecked());
        QVERIFY(!loupe.findChild<QWidget*>("expandedWidget")->isVisible());
        QVERIFY(!loupe.findChild<QCheckBox*>("checkBoxAdvancedMode")->isChecked());
        QCOMPARE(loupe.findChild<QComboBox*>("comboBox")->currentText(), QString("200%"));
        QCOMPARE(loupe.loupeView()->transform().m11(), 2.0);
    }

    void aRestingMouseAsksOnceForWhatTheLoupeShows()
    {
        LoupeBench bench;
        QVERIFY(bench.rendered);
        bench.part<QCheckBox>("checkBoxAdvancedMode")->setChecked(false);
        QSignalSpy requests(&bench.loupe, &CLoupeWidget::processLoupeRect);
        for (const QPoint& pos : {QPoint(100, 100), QPoint(140, 120), QPoint(190, 150)})
            bench.hover(bench.after, pos);
        QCOMPARE(requests.count(), 0);
        QVERIFY(closeEnough(bench.loupeCentre(), bench.after.mapToScene(QPoint(190, 150))));

        QTRY_COMPARE(requests.count(), 1);
        QTest::qWait(300);
        QCOMPARE(requests.count(), 1);
        QCOMPARE(requests.first().first().toBool(), false);
        const QRect rect = requestedRect(requests, 0);
        const QSize viewport = bench.loupe.loupeView()->viewport()->size();
        QCOMPARE(rect.size(), viewport);
        QVERIFY(closeEnough(QRectF(rect).center(), bench.after.mapToScene(QPoint(190, 150))));

        // The render arrives; moving on takes it away at once.
        QTRY_VERIFY(!bench.loupe.loupeView()->loupePixmap().isNull());
        bench.hover(bench.after, QPoint(200, 150));
        QVERIFY(bench.loupe.loupeView()->loupePixmap().isNull());
    }

    void theLoupeShowsTheEnginesRenderOfItsRectangle_data()
    {
        QTest::addColumn<int>("zoomIndex");
        QTest::addColumn<int>("factor");
        QTest::newRow("100 %") << 0 << 1;
        QTest::newRow("200 %") << 1 << 2;
    }

    void theLoupeShowsTheEnginesRenderOfItsRectangle()
    {
        QFETCH(int, zoomIndex);
        QFETCH(int, factor);
        LoupeBench bench;
        QVERIFY(bench.rendered);
        bench.part<QCheckBox>("checkBoxAdvancedMode")->setChecked(false);
        bench.part<QComboBox>("comboBox")->setCurrentIndex(zoomIndex);
        QSignalSpy requests(&bench.loupe, &CLoupeWidget::processLoupeRect);
        bench.hover(bench.before, QPoint(190, 150));
        QTRY_COMPARE(requests.count(), 1);
        QCOMPARE(requests.first().first().toBool(), true);
        const QRect rect = requestedRect(requests, 0);
        const QSize viewport = bench.loupe.loupeView()->viewport()->size();
        QVERIFY(qAbs(rect.width() * factor - viewport.width()) <= 1);

        QTRY_VERIFY(!bench.loupe.loupeView()->loupePixmap().isNull());
        const QImage render = bench.loupe.loupeView()->loupePixmap().toImage();
        QCOMPARE(render.size(), rect.size() * factor);
        // The preview shows the one-pixel stripes grey; the render shows them
        // (smoothed to two pixels each at 200 %).
        const QImage shown = bench.loupe.loupeView()->viewport()->grab().toImage();
        QVERIFY(sharpness(shown, shown.height() / 2, 2, shown.width() - 2) > 100);
        // Darker than its neighbour where the picture's column is even: the
        // render is of exactly that rectangle.
        const int column = 10;
        const bool even = (rect.x() + column) % 2 == 0;
        const auto grey = [&render, factor](int at) {
            return qGray(render.pixel(at * factor + factor / 2, render.height() / 2));
        };
        QCOMPARE(grey(column) < grey(column + 1), even);
    }

    void aRenderOfAnotherSizeIsDropped_data()
    {
        QTest::addColumn<bool>("withPixels");
        QTest::addColumn<int>("narrower");
        QTest::addColumn<bool>("shown");
        QTest::newRow("the rectangle's size") << true << 0 << true;
        QTest::newRow("one pixel narrower") << true << 1 << false;
        QTest::newRow("no pixels") << false << 0 << false;
    }

    void aRenderOfAnotherSizeIsDropped()
    {
        QFETCH(bool, withPixels);
        QFETCH(int, narrower);
        QFETCH(bool, shown);
        LoupeBench bench;
        QVERIFY(bench.rendered);
        QObject::disconnect(&bench.loupe, &CLoupeWidget::processLoupeRect, nullptr, nullptr);
        bench.part<QCheckBox>("checkBoxAdvancedMode")->setChecked(false);
        bench.hover(bench.after, QPoint(190, 150));
        const QRect place = bench.loupe.getHiResLoupeRect(bench.afterScene.sceneRect());
        const PixelDataPtr render =
            withPixels ? solidPixels(place.width() - narrower, place.height(), Qt::red) : PixelDataPtr();
        bench.loupe.onLoupeImageProcessed(render, place);
        QCOMPARE(!bench.loupe.loupeView()->loupePixmap().isNull(), shown);
    }

    // The engine answers in the order it was asked, however late: a render
    // of a place the loupe has left, or of a place it was not showing, shows
    // neither over the following loupe nor in place of its still picture.
    void onlyTheRenderOfThePlaceShownIsShown_data()
    {
        QTest::addColumn<bool>("leaveTheView");
        QTest::newRow("following") << false;
        QTest::newRow("still after leaving the view") << true;
    }

    void onlyTheRenderOfThePlaceShownIsShown()
    {
        QFETCH(bool, leaveTheView);
        LoupeBench bench;
        QVERIFY(bench.rendered);
        // The renders come from the test, in the order it chooses.
        QObject::disconnect(&bench.loupe, &CLoupeWidget::processLoupeRect, nullptr, nullptr);
        bench.part<QCheckBox>("checkBoxAdvancedMode")->setChecked(false);
        QSignalSpy requests(&bench.loupe, &CLoupeWidget::processLoupeRect);
        bench.hover(bench.after, QPoint(100, 100));
        QTRY_COMPARE(requests.count(), 1);
        const QRect left = requestedRect(requests, 0);
        bench.hover(bench.after, QPoint(250, 150));
        QRect shown = bench.loupe.getHiResLoupeRect(bench.afterScene.sceneRect());
        if (leaveTheView) {
            bench.leave(bench.after);
            QCOMPARE(requests.count(), 2);
            shown = requestedRect(requests, 1);
        }
        QVERIFY(shown != left);
        const auto centreIsRed = [&bench] {
            QWidget* viewport = bench.loupe.loupeView()->viewport();
            return viewport->grab().toImage().pixel(viewport->rect().center()) == QColor(Qt::red).rgb();
        };
        bench.loupe.onLoupeImageProcessed(solidPixels(left.width(), left.height(), Qt::red), left);
        QVERIFY(!centreIsRed());
        bench.loupe.onLoupeImageProcessed(solidPixels(shown.width(), shown.height(), Qt::red), shown);
        QVERIFY(centreIsRed());
    }

    // While a held press or Ctrl+D shows the picture before in the after
    // view, the view reports points of that picture: the loupe shows it.
    void aViewShowingThePictureBeforeShowsItInTheLoupe()
    {
        LoupeBench bench;
        QVERIFY(bench.rendered);
        bench.part<QCheckBox>("checkBoxAdvancedMode")->setChecked(false);
        bench.hover(bench.after, QPoint(190, 150));
        QCOMPARE(bench.loupe.loupeView()->scene(), &bench.afterScene);
        // What the after view does when it shows the picture before.
        bench.after.setInitial(true);
        bench.after.setAndConnectScene(&bench.beforeScene);
        bench.hover(bench.after, QPoint(220, 160));
        QCOMPARE(bench.loupe.loupeView()->scene(), &bench.beforeScene);
        QVERIFY(closeEnough(bench.loupeCentre(), bench.after.mapToScene(QPoint(220, 160))));
    }

    void switchingTheZoomHalvesOrDoublesTheRequestInsideTheScene()
    {
        LoupeBench bench;
        QVERIFY(bench.rendered);
        bench.part<QCheckBox>("checkBoxAdvancedMode")->setChecked(false);
        QSignalSpy requests(&bench.loupe, &CLoupeWidget::processLoupeRect);
        // At the picture's left edge.
        bench.hover(bench.after, bench.after.mapFromScene(QPointF(5, 120)));
        bench.leave(bench.after);
        QCOMPARE(requests.count(), 1);
        const QRect atFull = requestedRect(requests, 0);
        QCOMPARE(atFull.x(), 0);
        // Leaving again before any move asks for nothing more.
        bench.leave(bench.after);
        QCOMPARE(requests.count(), 1);

        bench.part<QComboBox>("comboBox")->setCurrentIndex(1);
        QCOMPARE(requests.count(), 2);
        const QRect centralHalf = requestedRect(requests, 1);
        QVERIFY(qAbs(centralHalf.width() - atFull.width() / 2) <= 1);
        QVERIFY(qAbs(centralHalf.height() - atFull.height() / 2) <= 1);
        QVERIFY(closeEnough(QRectF(centralHalf).center(), QRectF(atFull).center()));

        bench.part<QComboBox>("comboBox")->setCurrentIndex(0);
        QCOMPARE(requests.count(), 3);
        const QRect doubled = requestedRect(requests, 2);
        QCOMPARE(doubled.x(), 0);
        QVERIFY(qAbs(doubled.width() - atFull.width()) <= 1);
        QVERIFY(qAbs(doubled.y() - atFull.y()) <= 1);
        QVERIFY(qAbs(doubled.height() - atFull.height()) <= 1);
    }

    // A crop turned on while the loupe stands still (an Undo, a Redo): once
    // the engine's result is in, the loupe asks for the same place, in the
    // picture as cropped.
    void aStillLoupeFollowsItsPlaceIntoACropTurnedOn()
    {
        LoupeBench bench;
        QVERIFY(bench.rendered);
        bench.part<QCheckBox>("checkBoxAdvancedMode")->setChecked(false);
        QSignalSpy requests(&bench.loupe, &CLoupeWidget::processLoupeRect);
        bench.hover(bench.after, QPoint(330, 170));
        bench.leave(bench.after);
        QCOMPARE(requests.count(), 1);
        const QRect still = requestedRect(requests, 0);
        QVERIFY(still.x() >= 120);

        // All but the left 120 of the picture's 2400 pixels across.
        testApplication()->engine()->addCEDictionaryParameters(
            dictionaryOf({{"CropActive", true}, {"CropAuto", false}, {"CropRect", realArray({0.05, 0.0, 0.95, 1.0})}}));
        QTRY_COMPARE(requests.count(), 2);
        QCOMPARE(requestedRect(requests, 1), still.translated(-120, 0));
    }

    void showingToolActionsOnlyFollowsOnlyADrag()
    {
        LoupeBench bench;
        QVERIFY(bench.rendered);
        QSignalSpy requests(&bench.loupe, &CLoupeWidget::processLoupeRect);
        bench.hover(bench.after, QPoint(190, 150));
        QVERIFY(!bench.loupe.loupeView()->scene());

        // Dragging with the hand tool: the loupe follows, and asks at the release.
        bench.loupe.onEnterHandTool();
        bench.mouse(bench.after, QEvent::MouseButtonPress, QPoint(190, 150), Qt::LeftButton);
        bench.mouse(bench.after, QEvent::MouseMove, QPoint(220, 160), Qt::LeftButton);
        QCOMPARE(bench.loupe.loupeView()->scene(), &bench.afterScene);
        QVERIFY(closeEnough(bench.loupeCentre(), bench.after.mapToScene(QPoint(220, 160))));
        const int beforeRelease = requests.count();
        bench.mouse(bench.after, QEvent::MouseButtonRelease, QPoint(220, 160), Qt::NoButton);
        QCOMPARE(requests.count(), beforeRelease + 1);
        QVERIFY(bench.loupe.loupeView()->isFrozen());
    }

    // The still picture left when a tool closes was drawn with the tool over
    // the picture before the tool changed it: the same place is asked for
    // again, in the picture as it is now (the crop, off while a geometric
    // tool is open, may cut it again). While the loupe follows, or while
    // another tool takes over, nothing is asked.
    void aClosingToolAsksAgainForTheStillPicture_data()
    {
        QTest::addColumn<bool>("cropOnClose");
        QTest::addColumn<QPoint>("shift");
        QTest::newRow("the picture as it was") << false << QPoint();
        // All but the left 120 of the picture's 2400 pixels across.
        QTest::newRow("the crop back on") << true << QPoint(-120, 0);
    }

    void aClosingToolAsksAgainForTheStillPicture()
    {
        QFETCH(bool, cropOnClose);
        QFETCH(QPoint, shift);
        LoupeBench bench;
        QVERIFY(bench.rendered);
        QSignalSpy requests(&bench.loupe, &CLoupeWidget::processLoupeRect);
        bench.loupe.onToolStateIsChanged(true);
        bench.mouse(bench.after, QEvent::MouseButtonPress, QPoint(190, 150), Qt::LeftButton);
        bench.mouse(bench.after, QEvent::MouseMove, QPoint(220, 160), Qt::LeftButton);
        bench.loupe.onToolStateIsChanged(false);
        QCoreApplication::processEvents();
        QCOMPARE(requests.count(), 0);

        bench.loupe.onToolStateIsChanged(true);
        bench.mouse(bench.after, QEvent::MouseMove, QPoint(330, 170), Qt::LeftButton);
        bench.mouse(bench.after, QEvent::MouseButtonRelease, QPoint(330, 170), Qt::NoButton);
        QVERIFY(bench.loupe.loupeView()->isFrozen());
        QCOMPARE(requests.count(), 1);
        // Far enough from the left edge to stay whole in the cropped picture.
        QVERIFY(requestedRect(requests, 0).x() >= 120);
        bench.loupe.onToolStateIsChanged(true);
        QCoreApplication::processEvents();
        QCOMPARE(requests.count(), 1);

        CProcessEngine* engine = testApplication()->engine();
        bench.loupe.onToolStateIsChanged(false);
        // The crop module turns the crop back on after the loupe has heard of the close.
        if (cropOnClose)
            engine->addCEDictionaryParameters(dictionaryOf(
                {{"CropActive", true}, {"CropAuto", false}, {"CropRect", realArray({0.05, 0.0, 0.95, 1.0})}}));
        QTRY_COMPARE(requests.count(), 2);
        QCOMPARE(requests.at(1).at(0), requests.at(0).at(0));
        QCOMPARE(requestedRect(requests, 1), requestedRect(requests, 0).translated(shift));
    }

    void onlyAPictureLargerThanTheLoupeGetsTheShadow()
    {
        LoupeBench bench;
        QVERIFY(bench.rendered);
        bench.part<QCheckBox>("checkBoxAdvancedMode")->setChecked(false);
        bench.hover(bench.after, QPoint(190, 150));
        QVERIFY(bench.loupe.styleSheet().contains("shadow.png"));

        CBaseGraphicsScene small(false);
        small.changeSceneSize(QSize(50, 40));
        small.onLoResImageProcessed(solidPixels(50, 40, Qt::gray), QSize(50, 40));
        bench.loupe.setAfterScene(&small);
        bench.leave(bench.after);
        bench.hover(bench.after, QPoint(190, 150));
        QVERIFY(!bench.loupe.styleSheet().contains("shadow.png"));
        QVERIFY(QPixmap(":/icons/loupeShadow/shadow.png").width() > 0);
    }

private:
    static bool closeEnough(const QPointF& a, const QPointF& b)
    {
        return qAbs(a.x() - b.x()) <= 1.5 && qAbs(a.y() - b.y()) <= 1.5;
    }
};

TestObjectFactory loupeTests()
{
    return testObject<TestLoupe>();
}

#include "tst_loupe.moc"
