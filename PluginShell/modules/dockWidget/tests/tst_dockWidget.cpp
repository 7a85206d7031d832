// The frameless docks: their height after the content and the room the main
// window has, the pin button, the one dock that may adjust its size, the
// floating dock kept on the screens, and floating state and place kept in the
// settings.

#include "dockWidget/dockWidget.h"
#include "testMainWindow.h"
#include "utilsDll/settings.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

namespace {

// A main window with a dock on its right, named as the settings know it.
struct DockedWindow
{
    // The default is the settings panel's name, because stored keys are a prefix plus
    // objectName(), e.g. "app_floatingdockWidgetSettings".
    explicit DockedWindow(const QString& name = "dockWidgetSettings")
    {
        dock = new CDockWidget(&window);
        dock->setObjectName(name);
        dock->setWidget(new QWidget);
        window.addDockWidget(Qt::RightDockWidgetArea, dock);
        // Without this the dock's limit falls back to an available height of 20.
        dock->setAdjustSizeWidget(&window);
        window.resize(800, 500);
        window.show();
    }

    TestMainWindow window;
    CDockWidget* dock;
};

// Collects each url(...) argument in order; for one pin state that gives the four pictures, normal
// first.
QStringList styleSheetPictures(const QString& styleSheet)
{
    QStringList pictures;
    QRegularExpressionMatchIterator found = QRegularExpression("url\\(([^)]*)\\)").globalMatch(styleSheet);
    while (found.hasNext())
        pictures.append(found.next().captured(1));
    return pictures;
}

} // namespace

class TestDockWidget : public QObject
{
    Q_OBJECT

private slots:
    // A temporary dock can take the claim only if no living dock holds it. The claim sits in a
    // QPointer, so it is dropped again as that temporary is destroyed.
    void cleanup()
    {
        ORVO_lmrv2::CSettings().clear();
        // No dock keeps the claim on size adjusting into the next case.
        QVERIFY(CDockWidget(nullptr).enableSizeAdjusting(true));
    }

    void theDockedHeightIsLimitedByTheWindowTheFloatingOneIsNot()
    {
        DockedWindow shown;
        QVERIFY(shown.dock->enableSizeAdjusting(true));
        // 500 of content plus the 23-pixel title gives 523; docked, the limit is the window's
        // available height minus 5, and with this test window that comes out at 395.
        shown.dock->onWidgetHeightChanged(500);
        QCOMPARE(shown.dock->minimumHeight(), 395);
        QCOMPARE(shown.dock->maximumHeight(), 395);

        // The click toggles floating; a floating dock ignores the limit and takes the whole 523.
        shown.dock->title()->floatButton()->click();
        QVERIFY(shown.dock->isFloating());
        QCOMPARE(shown.dock->minimumHeight(), 523);
        QCOMPARE(shown.dock->maximumHeight(), 523);
        QCOMPARE(shown.dock->title()->floatButton()->toolTip(), QString("Pin palette  "));

        shown.dock->title()->floatButton()->click();
        QVERIFY(!shown.dock->isFloating());
        // Docking again applies the limit once more.
        QCOMPARE(shown.dock->height(), 395);
        QCOMPARE(shown.dock->title()->floatButton()->toolTip(), QString("Unpin palette  "));
    }

    void onlyOneDockAdjustsItsSize()
    {
        DockedWindow first("dockWidgetSettings");
        DockedWindow second("dockWidgetLoupe");
        QVERIFY(first.dock->enableSizeAdjusting(true));
        // Refused while the first dock holds the claim, so the second dock follows its content
        // unlimited: 523.
        QVERIFY(!second.dock->enableSizeAdjusting(true));
        second.dock->onWidgetHeightChanged(500);
        QCOMPARE(second.dock->minimumHeight(), 523);

        // Switching off where it was never on leaves the first dock's claim.
        QVERIFY(second.dock->enableSizeAdjusting(false));
        // Still refused: switching off where the claim was never held did not release it.
        QVERIFY(!second.dock->enableSizeAdjusting(true));
        first.dock->onWidgetHeightChanged(500);
        QCOMPARE(first.dock->minimumHeight(), 395);

        QVERIFY(first.dock->enableSizeAdjusting(false));
        // Only after the holder gives the claim up can another dock take it.
        QVERIFY(second.dock->enableSizeAdjusting(true));
        second.dock->onWidgetHeightChanged(500);
        QCOMPARE(second.dock->minimumHeight(), 395);
    }

    void aDockThatIsGoneGivesUpItsClaim()
    {
        {
            // Destroyed at the end of the block; the static QPointer turns null, so the next dock
            // finds the claim free.
            DockedWindow gone;
            QVERIFY(gone.dock->enableSizeAdjusting(true));
        }
        DockedWindow next;
        QVERIFY(next.dock->enableSizeAdjusting(true));
    }

    void withoutAMainWindowTheLimitIs20()
    {
        // No main window was set, so the available height is taken as 20 and min(20, 523) gives
        // 20.
        CDockWidget dock;
        QVERIFY(dock.enableSizeAdjusting(true));
        dock.onWidgetHeightChanged(500);
        QCOMPARE(dock.minimumHeight(), 20);
    }

    void titleButtonsLineUpLeftOfThePin()
    {
        DockedWindow shown;
        // Each button is inserted at the front of the row, so the later one ends up further left.
        QToolButton* first = shown.dock->addTitleButton(QSize(14, 14), "Reset", "resetButton");
        QToolButton* second = shown.dock->addTitleButton(QSize(14, 14), "Help", "helpButton");
        QVERIFY(first && second);
        // Added to a title on show: they appear once the events are through.
        QTRY_VERIFY(second->isVisible());
        // Forces the layout to run, so the positions compared below are current.
        shown.dock->title()->layout()->activate();
        QCOMPARE(second->focusPolicy(), Qt::NoFocus);
        QCOMPARE(second->size(), QSize(14, 14));
        QVERIFY(second->x() < first->x());
        QVERIFY(first->x() < shown.dock->title()->floatButton()->x());
        QCOMPARE(shown.dock->title()->size(), QSize(320, 23));
    }

    void everyPinPictureLoads()
    {
        DockedWindow shown;
        QToolButton* pin = shown.dock->title()->floatButton();
        QCOMPARE(pin->objectName(), QString("float_button"));
        // setFloating fires topLevelChanged, which sets the pin's stylesheet for that state.
        for (const bool floating : {false, true}) {
            shown.dock->setFloating(floating);
            const QStringList pictures = styleSheetPictures(pin->styleSheet());
            QCOMPARE(pictures.size(), 4);
            QVERIFY(pictures.first().contains(floating ? "unpined" : "/pin.png"));
            // Each picture must load from the resources under its exact name.
            for (const QString& picture : pictures)
                QVERIFY2(!QPixmap(picture).isNull(), qPrintable(picture));
        }
    }

    void aFloatingDockHasRoundedTopCornersAndCutEdges()
    {
        DockedWindow shown;
        shown.dock->onWidgetHeightChanged(200);
        shown.dock->setFloating(true);
        QTRY_VERIFY(!shown.dock->mask().isEmpty());
        const QRegion mask = shown.dock->mask();
        const int width = shown.dock->width();
        const int height = shown.dock->height();
        QVERIFY(mask.contains(QPoint(10, 10)));
        // The square fill spans x 1 to width-7, so width-7 is inside; the rounded rectangle
        // reaches only width-6, so width-3 is cut.
        QVERIFY(mask.contains(QPoint(width - 7, height / 2)));
        QVERIFY(!mask.contains(QPoint(width - 3, height / 2)));
        // height-2 is below both the fill, which ends at height-4, and the rounded rectangle,
        // which ends at height-11.
        QVERIFY(!mask.contains(QPoint(10, height - 2)));
        // The top-left corner lies outside the 3-pixel rounding.
        QVERIFY(!mask.contains(QPoint(0, 0)));

        shown.dock->setFloating(false);
        // A docked dock clears its mask.
        QVERIFY(shown.dock->mask().isEmpty());
    }

    void aFloatingDockStaysOnTheScreens()
    {
        DockedWindow shown;
        shown.dock->onWidgetHeightChanged(200);
        shown.dock->setFloating(true);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        shown.dock->move(screen.topLeft() + QPoint(100, 100));
        QCOMPARE(shown.dock->pos(), screen.topLeft() + QPoint(100, 100));
        const int width = shown.dock->width();
        // Up to all but 69 pixels may leave at the left; not one more.
        shown.dock->move(screen.left() + 69 - width, screen.top() + 100);
        QCOMPARE(shown.dock->pos().x(), screen.left() + 69 - width);
        // One pixel past the allowed left edge: the move is undone and x stays at screen.left + 69
        // - width.
        shown.dock->move(screen.left() + 68 - width, screen.top() + 100);
        QCOMPARE(shown.dock->pos().x(), screen.left() + 69 - width);
        // The top may sit no lower than 69 pixels above the area's bottom, so bottom-60 is refused
        // and y stays at top+100.
        shown.dock->move(screen.left() + 100, screen.bottom() - 60);
        QCOMPARE(shown.dock->pos().y(), screen.top() + 100);
        // Above the area's top is refused as well.
        shown.dock->move(screen.left() + 100, screen.top() - 1);
        QCOMPARE(shown.dock->pos().y(), screen.top() + 100);
    }

    void theResizeCursorIsNotOffered()
    {
        CDockWidget dock;
        // The event filter sees the CursorChange and swaps both resize shapes for the arrow; other
        // shapes pass unchanged.
        dock.setCursor(Qt::SizeVerCursor);
        QCOMPARE(dock.cursor().shape(), Qt::ArrowCursor);
        dock.setCursor(Qt::SizeHorCursor);
        QCOMPARE(dock.cursor().shape(), Qt::ArrowCursor);
        dock.setCursor(Qt::PointingHandCursor);
        QCOMPARE(dock.cursor().shape(), Qt::PointingHandCursor);
    }

    void floatingAndPlaceSurviveARestart()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QPoint place = screen.topLeft() + QPoint(120, 80);
        {
            DockedWindow before;
            before.dock->onWidgetHeightChanged(200);
            before.dock->setFloating(true);
            before.dock->move(place);
            // Writes the floating flag, and the position because it floats, under keys suffixed
            // with the object name.
            before.dock->saveState();
        }
        DockedWindow after;
        // A new dock starts docked; only loadState reads the stored state.
        QVERIFY(!after.dock->isFloating());
        after.dock->loadState();
        QVERIFY(after.dock->isFloating());
        QCOMPARE(after.dock->pos(), place);

        after.dock->setFloating(false);
        // Docked, only the floating flag is written; the old position stays stored but is not
        // used.
        after.dock->saveState();
        DockedWindow docked;
        docked.dock->setFloating(true);
        // The stored false docks it, even though it floated before the call.
        docked.dock->loadState();
        QVERIFY(!docked.dock->isFloating());
    }

    void aStoredPlaceOutOfReachDocks_data()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<bool>("floats");
        QTest::newRow("on the screen") << screen.topLeft() + QPoint(50, 50) << true;
        // loadState floats only when available.bottom() - y > 23: 24 passes, 23 and 20 do not.
        QTest::newRow("24 pixels above the bottom") << QPoint(screen.left() + 50, screen.bottom() - 24) << true;
        QTest::newRow("23 pixels above the bottom") << QPoint(screen.left() + 50, screen.bottom() - 23) << false;
        QTest::newRow("20 pixels above the bottom") << QPoint(screen.left() + 50, screen.bottom() - 20) << false;
        // No screen is found at this point, so the available area is empty and the dock docks.
        QTest::newRow("off every screen") << screen.bottomRight() + QPoint(500, 500) << false;
    }

    void aStoredPlaceOutOfReachDocks()
    {
        QFETCH(QPoint, place);
        QFETCH(bool, floats);
        ORVO_lmrv2::CSettings settings;
        // The same keys saveState builds from the prefixes and the object name.
        settings.setValue("app_floatingdockWidgetSettings", true);
        settings.setValue("app_posdockWidgetSettings", place);
        DockedWindow shown;
        shown.dock->loadState();
        QCOMPARE(shown.dock->isFloating(), floats);
    }
};

QTEST_MAIN(TestDockWidget)

#include "tst_dockWidget.moc"
