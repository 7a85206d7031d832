// The zoom slider with its buttons and shortcuts, and the zoom box: its
// list, what it shows, typed numbers, and the letters it hands on.

#include "baseImageView/baseGraphicsScene.h"
#include "baseImageView/baseGraphicsView.h"
#include "viewTestPixels.h"
#include "zoomController/positionController.h"
#include "zoomController/zoomController.h"
#include "zoomController/zoomWidgets.h"
#include "zoomTests.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A window with the zoom box, the slider and a view whose fit the test chooses.
struct ToolBar
{
    // Sets up the controller's box and slider widgets, plus an extra line edit that tests click to
    // move focus out of the box. The views have no parent and are shown as windows of their own;
    // the first one registered is the leading view and any later one is secondary.
    ToolBar(const QSize& viewSize, const QSize& secondViewSize = QSize())
    {
        CZoomController* zoom = CZoomController::instance();
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(zoom->zoomComboWidget());
        layout->addWidget(zoom->zoomSliderWidget());
        elsewhere = new QLineEdit(&window);
        layout->addWidget(elsewhere);
        scene.changeSceneSize(QSize(1000, 1000));
        scene.onLoResImageProcessed(solidPixels(1000, 1000, Qt::gray), QSize(1000, 1000));
        for (const QSize& size : {viewSize, secondViewSize}) {
            // A default-constructed QSize is invalid, so a toolbar built with one size gets a
            // single view.
            if (!size.isValid())
                continue;
            auto* view = new CBaseGraphicsView;
            view->setFrameShape(QFrame::NoFrame);
            view->resize(size);
            view->setAndConnectScene(&scene);
            zoom->addView(view, !views.isEmpty());
            views.append(view);
        }
        window.show();
        for (CBaseGraphicsView* view : views)
            view->show();
    }

    // The views have no parent, so nothing else deletes them.
    ~ToolBar() { qDeleteAll(views); }

    // Typing, focus and the window shortcuts need an active window; the result says whether it
    // became active within the default wait.
    bool activate()
    {
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }

    CZoomComboBox* box() const { return CZoomController::instance()->zoomComboBox(); }
    // Finds the first QSlider inside the slider widget, so the widget is expected to hold only
    // one.
    QSlider* slider() const { return CZoomController::instance()->zoomSliderWidget()->findChild<QSlider*>(); }

    QStringList rows() const
    {
        QStringList texts;
        for (int row = 0; row < box()->count(); ++row)
            texts.append(box()->itemText(row));
        return texts;
    }

    CBaseGraphicsScene scene{false};
    QWidget window;
    QLineEdit* elsewhere = nullptr;
    QList<CBaseGraphicsView*> views;
};

} // namespace

class TestZoomWidgets : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        CZoomController::releaseInstance();
        CPositionController::releaseInstance();
    }

    // The box lists "Fit to view" and then the entries of 25, 50, 75, 100 and 200 at or above the
    // fit. At fit 30, 25 drops out; at fit 100, 100 stays; at fit 20, 25 stays. zoomAboveFit is a
    // zoom that is not in the list.
    void theBoxListsThePercentagesAboveTheFit_data()
    {
        QTest::addColumn<QSize>("viewSize");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("zoomAboveFit");
        QTest::newRow("fit 30") << QSize(300, 300) << QStringList{"Fit to view", "50 %", "75 %", "100 %", "200 %"}
                                << 63;
        QTest::newRow("fit 100") << QSize(1200, 1200) << QStringList{"Fit to view", "100 %", "200 %"} << 150;
        QTest::newRow("fit 20") << QSize(200, 200)
                                << QStringList{"Fit to view", "25 %", "50 %", "75 %", "100 %", "200 %"} << 63;
    }

    void theBoxListsThePercentagesAboveTheFit()
    {
        QFETCH(QSize, viewSize);
        QFETCH(QStringList, rows);
        QFETCH(int, zoomAboveFit);
        ToolBar bar(viewSize);
        QCOMPARE(bar.rows(), rows);
        QCOMPARE(bar.box()->currentText(), QString("Fit to view"));
        CZoomController::instance()->onZoomChanged(zoomAboveFit);
        // A zoom that is not in the list is still shown as its own "N %" text, and the slider
        // takes the same value.
        QCOMPARE(bar.box()->currentText(), QString::number(zoomAboveFit) + " %");
        QCOMPARE(bar.slider()->value(), zoomAboveFit);
    }

    void choosingFitToViewGivesTheFitZoom()
    {
        ToolBar bar(QSize(300, 300));
        CZoomController::instance()->onZoomChanged(100);
        QSignalSpy chosen(bar.box(), &CZoomComboBox::zoomChanged);
        // Pressing Down from 100 ends on "Fit to view". Every zoomChanged the box emits must carry
        // the fit of 30, so the box sends a number and not the row text.
        QTest::keyClick(bar.box(), Qt::Key_Down);
        QVERIFY(!chosen.isEmpty());
        for (const QList<QVariant>& zoom : chosen)
            QCOMPARE(zoom.first().toInt(), 30);
        QCOMPARE(CZoomController::instance()->currentZoom(), 30);
        QCOMPARE(bar.box()->currentText(), QString("Fit to view"));
    }

    void aTypedNumberBelowTheMinimumGivesTheMinimum()
    {
        // Fit 30 in the leading view, 24 in the other: the minimum is 24.
        ToolBar bar(QSize(300, 300), QSize(240, 240));
        QVERIFY(bar.activate());
        // The minimum is the smallest fit of all views, here the 24 of the secondary view, even
        // though the leading view fits at 30.
        QCOMPARE(CZoomController::instance()->minZoom(), 24);
        QLineEdit* edit = bar.box()->lineEdit();
        QTest::mouseClick(edit, Qt::LeftButton);
        QVERIFY(bar.box()->hasFocus());
        // Clicking into the field empties it, so a number can be typed from scratch.
        QCOMPARE(edit->text(), QString());
        QTest::keyClicks(edit, "10");
        QTest::keyClick(edit, Qt::Key_Return);
        // 10 is below the minimum, so it is raised to 24, and the field then shows "24 %".
        QCOMPARE(CZoomController::instance()->currentZoom(), 24);
        QCOMPARE(bar.views.first()->currentViewZoom(), 24);
        QCOMPARE(edit->text(), QString("24 %"));
    }

    void aNumberAbove200IsRefusedAtItsLastDigit()
    {
        ToolBar bar(QSize(300, 300));
        QVERIFY(bar.activate());
        QLineEdit* edit = bar.box()->lineEdit();
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClicks(edit, "250");
        // The validator refuses the final 0, which would make 250, above 200, and leaves 25.
        // Return then applies 25, which is below the minimum of 30, so the zoom becomes 30. That
        // is the fit, so the box shows "Fit to view".
        QCOMPARE(edit->text(), QString("25"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(CZoomController::instance()->currentZoom(), 30);
        QCOMPARE(edit->text(), QString("Fit to view"));
    }

    void leavingTheFieldUnfinishedPutsTheTextBack_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("nothing") << QString();
        QTest::newRow("a zero") << QString("0");
    }

    // Leaving the field with nothing typed, or with only 0, changes no zoom and puts back the text
    // of the current zoom, "75 %".
    void leavingTheFieldUnfinishedPutsTheTextBack()
    {
        QFETCH(QString, typed);
        ToolBar bar(QSize(300, 300));
        QVERIFY(bar.activate());
        CZoomController::instance()->onZoomChanged(75);
        QLineEdit* edit = bar.box()->lineEdit();
        QTest::mouseClick(edit, Qt::LeftButton);
        QCOMPARE(edit->text(), QString());
        QTest::keyClicks(edit, typed);
        QTest::mouseClick(bar.elsewhere, Qt::LeftButton);
        QVERIFY(!bar.box()->hasFocus());
        QCOMPARE(edit->text(), QString("75 %"));
        QCOMPARE(CZoomController::instance()->currentZoom(), 75);
    }

    // Each row gives a key, its modifiers as an int so QFETCH can carry them, and the name of the
    // box signal it should trigger. An empty name means no signal at all, as for Y and Z without
    // Ctrl and for Q.
    void lettersReachTheCommands_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("signal");
        QTest::newRow("C") << int(Qt::Key_C) << int(Qt::NoModifier) << "cropAction";
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << "cropAction";
        QTest::newRow("F") << int(Qt::Key_F) << int(Qt::NoModifier) << "fullScreenAction";
        QTest::newRow("G") << int(Qt::Key_G) << int(Qt::NoModifier) << "toggleGridOverlayAction";
        QTest::newRow("H") << int(Qt::Key_H) << int(Qt::NoModifier) << "handToolAction";
        QTest::newRow("P") << int(Qt::Key_P) << int(Qt::ShiftModifier) << "fastPreviewAction";
        QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << int(Qt::ControlModifier) << "redoAction";
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier) << "undoAction";
        QTest::newRow("Y") << int(Qt::Key_Y) << int(Qt::NoModifier) << "";
        QTest::newRow("Z") << int(Qt::Key_Z) << int(Qt::NoModifier) << "";
        QTest::newRow("Q") << int(Qt::Key_Q) << int(Qt::NoModifier) << "";
    }

    // Spies on every action signal of the box. After one key press, only the named signal may have
    // fired, and exactly once; for an empty name, none may have fired.
    void lettersReachTheCommands()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, signal);
        ToolBar bar(QSize(300, 300));
        CZoomComboBox* box = bar.box();
        // QSignalSpy cannot be copied, so the map holds shared pointers to the spies.
        QMap<QString, QSharedPointer<QSignalSpy>> spies;
        spies["cropAction"].reset(new QSignalSpy(box, &CZoomComboBox::cropAction));
        spies["fullScreenAction"].reset(new QSignalSpy(box, &CZoomComboBox::fullScreenAction));
        spies["toggleGridOverlayAction"].reset(new QSignalSpy(box, &CZoomComboBox::toggleGridOverlayAction));
        spies["handToolAction"].reset(new QSignalSpy(box, &CZoomComboBox::handToolAction));
        spies["fastPreviewAction"].reset(new QSignalSpy(box, &CZoomComboBox::fastPreviewAction));
        spies["redoAction"].reset(new QSignalSpy(box, &CZoomComboBox::redoAction));
        spies["undoAction"].reset(new QSignalSpy(box, &CZoomComboBox::undoAction));
        const QString before = box->lineEdit()->text();
        QTest::keyClick(box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        for (auto spy = spies.cbegin(); spy != spies.cend(); ++spy)
            QCOMPARE(spy.value()->count(), spy.key() == signal ? 1 : 0);
        // Never typed into the field.
        QCOMPARE(box->lineEdit()->text(), before);
    }

    void theSliderFollowsTheMinimum()
    {
        ToolBar bar(QSize(300, 300));
        CZoomController* zoom = CZoomController::instance();
        QSlider* slider = bar.slider();
        QCOMPARE(slider->minimum(), 30);
        // The single step is a twentieth of the range above the minimum: (200 − 30) / 20 = 170 /
        // 20 = 8 in integer division.
        QCOMPARE(slider->singleStep(), (200 - 30) / 20);
        QSignalSpy moved(slider, &QSlider::valueChanged);
        CZoomController::instance()->onZoomChanged(35);
        QCOMPARE(slider->value(), 35);
        // When the zoom is set through the controller, the slider moves to 35 without emitting
        // valueChanged.
        QCOMPARE(moved.count(), 0);

        // The minimum rises above the value: the value and the zoom follow.
        bar.views.first()->resize(400, 400);
        QCOMPARE(slider->minimum(), 40);
        QCOMPARE(slider->value(), 40);
        QCOMPARE(zoom->currentZoom(), 40);
        QCOMPARE(bar.views.first()->currentViewZoom(), 40);
    }

    void theShortcutsMoveTheSliderByTen()
    {
        ToolBar bar(QSize(300, 300));
        QVERIFY(bar.activate());
        CZoomController* zoom = CZoomController::instance();
        QSignalSpy changed(zoom, &CZoomController::zoomChanged);
        // At the minimum of 30, Ctrl+Minus changes nothing and emits nothing.
        QTest::keyClick(&bar.window, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(zoom->currentZoom(), 30);
        QCOMPARE(changed.count(), 0);

        // Ctrl+= and Ctrl++ both zoom in by ten, from 30 to 40 and then to 50; Ctrl+- goes back
        // from 50 to 40, and the view follows.
        QTest::keyClick(&bar.window, Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(zoom->currentZoom(), 40);
        QTest::keyClick(&bar.window, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(zoom->currentZoom(), 50);
        QTest::keyClick(&bar.window, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(zoom->currentZoom(), 40);
        QCOMPARE(bar.views.first()->currentViewZoom(), 40);
    }

    // Needs no views: the controller builds the slider widget on demand, and the buttons are found
    // by their object names.
    void theMagnifiersSayTheirShortcuts()
    {
        QWidget* holder = CZoomController::instance()->zoomSliderWidget();
        const QToolButton* zoomOut = holder->findChild<QToolButton*>("smallLoupe");
        const QToolButton* zoomIn = holder->findChild<QToolButton*>("bigLoupe");
        QVERIFY(zoomOut && zoomIn);
        QCOMPARE(zoomOut->toolTip(), QString("Zoom Out (Ctrl+-)"));
        QCOMPARE(zoomIn->toolTip(), QString("Zoom In (Ctrl++)"));
        QCOMPARE(zoomOut->size(), QSize(11, 10));
        QCOMPARE(zoomIn->size(), QSize(17, 16));
    }
};

// Hands the test class to the shared test runner through testObject.
TestObjectFactory zoomWidgetsTests()
{
    return testObject<TestZoomWidgets>();
}

#include "tst_zoomWidgets.moc"
