// Navigating an opened picture in the main window, with the real engine: the
// zoom commands reach every view, 100 % shows each picture pixel sharp, the
// hand tool drags both views of the pair together, the space bar lends it,
// and the loupe shows the engine's render of what lies under the mouse.

#include "tst_mainWindowNavigation.h"

#include "testPictures.h"
#include "windowTestSteps.h"

#include "baseImageView/baseGraphicsView.h"
#include "correctionModuleHost/correctionModuleHost.h"
#include "interfaces/correctionIds.h"
#include "interfaces/userActivities.h"
#include "handTool/handTool.h"
#include "loupeTool/loupeGraphicsView.h"
#include "loupeTool/loupeWidget.h"
#include "mainWindow.h"
#include "processEngine/processEngine.h"
#include "zoomController/zoomController.h"
#include "zoomController/zoomWidgets.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolBar>
#include <QWidgetAction>
#include <QtTest>

namespace {

// Black and white columns one pixel wide: a render at any other scale than
// full size, or a preview made smaller, shows grey.
QImage columnPicture(const QSize& size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    return picture;
}

// How many neighbours along the middle row differ from black to white or back.
int sharpSteps(const QImage& grabbed)
{
    const int row = grabbed.height() / 2;
    int steps = 0;
    for (int x = 1; x < grabbed.width(); ++x) {
        if (qAbs(qGray(grabbed.pixel(x, row)) - qGray(grabbed.pixel(x - 1, row))) > 150)
            ++steps;
    }
    return steps;
}

QPoint centreOf(const QWidget* widget)
{
    return QPoint(widget->width() / 2, widget->height() / 2);
}

void sendMouse(QWidget* viewport, QEvent::Type type, const QPoint& position, Qt::MouseButtons held)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, position, viewport->mapToGlobal(position), button, held, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

} // namespace

CBaseGraphicsView* TestMainWindowNavigation::view(const char* name)
{
    return m_window->findChild<CBaseGraphicsView*>(name);
}

bool TestMainWindowNavigation::open(const QString& path)
{
    return openThroughTheMenu(m_window, m_engine, path);
}

void TestMainWindowNavigation::waitUntilIdle()
{
    waitForIdleWindow(m_window, m_engine);
}

void TestMainWindowNavigation::initTestCase()
{
    QVERIFY(m_folder.isValid());
    // Wider than 2048 pixels: the engine's preview of the whole picture is
    // made smaller, so only a render at full size shows the single columns.
    TestPicture columns;
    columns.content = columnPicture(QSize(4200, 900));
    columns.format = Orvo::kFileFormatTIFF;
    QVERIFY(writeTestPicture(m_folder.filePath("columns.tif"), columns));
    QVERIFY(open(m_folder.filePath("columns.tif")));
    m_window->onViewSingle();
    waitUntilIdle();
}

// Fit, 100 %, the zoom box, the tools, the slider, as the user finds them.
void TestMainWindowNavigation::theZoomWidgetsSitInTheToolBar()
{
    CZoomController* zoom = CZoomController::instance();
    auto* toolBar = m_window->findChild<QToolBar*>("toolBar");
    QList<QWidget*> placed;
    for (QAction* action : toolBar->actions()) {
        if (auto* widgetAction = qobject_cast<QWidgetAction*>(action))
            placed.append(widgetAction->defaultWidget());
    }
    QVERIFY(placed.contains(zoom->zoomComboWidget()));
    QVERIFY(placed.contains(zoom->zoomSliderWidget()));
    QCOMPARE(zoom->zoomComboBox()->window(), static_cast<QWidget*>(m_window));
    QVERIFY(zoom->zoomComboBox()->isVisible());
    QVERIFY(m_window->findChild<CZoomSlider*>("zoomSlider")->isVisible());
}

void TestMainWindowNavigation::zoomDefaultShowsEveryPixel()
{
    CBaseGraphicsView* single = view("graphicsViewSingle");
    // Opened at fit: the whole picture in the view.
    QCOMPARE(single->currentViewZoom(), single->fitToViewZoom());
    QVERIFY(single->fitToViewZoom() < 100);
    QVERIFY(sharpSteps(single->viewport()->grab().toImage()) < single->viewport()->width() / 10);

    m_window->findChild<QAction*>("actionZoom_Default")->trigger();
    waitUntilIdle();
    QCOMPARE(CZoomController::instance()->currentZoom(), 100);
    for (const char* name : {"graphicsViewSingle", "graphicsViewDBefore", "graphicsViewDAfter"})
        QCOMPARE(view(name)->currentViewZoom(), 100);
    // Every column shows: nearly every neighbour differs.
    QTRY_VERIFY_WITH_TIMEOUT(sharpSteps(single->viewport()->grab().toImage()) > single->viewport()->width() * 9 / 10,
                             10000);
}

void TestMainWindowNavigation::zoomKeysAndFitMoveAllViews()
{
    activateTheWindow(m_window);
    CZoomController* zoom = CZoomController::instance();
    auto* slider = m_window->findChild<CZoomSlider*>("zoomSlider");
    QCOMPARE(slider->value(), 100);

    QTest::keyClick(m_window, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(zoom->currentZoom(), 90);
    QCOMPARE(view("graphicsViewSingle")->currentViewZoom(), 90);
    QTest::keyClick(m_window, Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(zoom->currentZoom(), 100);
    QCOMPARE(slider->value(), 100);

    m_window->findChild<QAction*>("actionFit")->trigger();
    const int fit = view("graphicsViewSingle")->fitToViewZoom();
    QCOMPARE(zoom->currentZoom(), fit);
    QCOMPARE(slider->value(), fit);
    QCOMPARE(zoom->zoomComboBox()->currentText(), QString("Fit to view"));
    for (const char* name : {"graphicsViewSingle", "graphicsViewDBefore", "graphicsViewDAfter"})
        QCOMPARE(view(name)->currentViewZoom(), fit);
}

// Without a correction both pictures share their coordinates: the after view
// must end on the scene point the before view shows at its centre.
void TestMainWindowNavigation::theHandToolPansBothViewsTogether()
{
    m_window->onViewDouble();
    m_window->findChild<QAction*>("actionZoom_Default")->trigger();
    waitUntilIdle();
    CBaseGraphicsView* before = view("graphicsViewDBefore");
    CBaseGraphicsView* after = view("graphicsViewDAfter");
    QVERIFY(before->isVisible() && after->isVisible());

    m_window->findChild<QAction*>("actionHandTool")->trigger();
    QVERIFY(m_window->isHandToolActive());
    QVERIFY(!m_window->findChild<QAction*>("actionFastPreview")->isChecked());

    QWidget* viewport = before->viewport();
    const QPoint from = centreOf(viewport);
    const QPoint to = from + QPoint(-90, -60);
    const QPointF grabbed = before->mapToScene(from);
    const QPointF afterCentreBefore = after->mapToScene(centreOf(after->viewport()));
    sendMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseMove, to, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseButtonRelease, to, Qt::NoButton);

    // The grabbed picture point stayed under the mouse.
    const QPointF underMouse = before->mapToScene(to);
    QVERIFY2(QLineF(underMouse, grabbed).length() <= 1.5,
             qPrintable(QString("grabbed (%1, %2), now (%3, %4) under the mouse")
                            .arg(grabbed.x()).arg(grabbed.y()).arg(underMouse.x()).arg(underMouse.y())));
    // The after view moved by as much and shows the before view's centre.
    const QPointF beforeCentre = before->mapToScene(centreOf(viewport));
    const QPointF afterCentre = after->mapToScene(centreOf(after->viewport()));
    QVERIFY(QLineF(afterCentre, afterCentreBefore).length() > 80);
    QVERIFY2(QLineF(afterCentre, beforeCentre).length() <= 2,
             qPrintable(QString("before centre (%1, %2), after centre (%3, %4)")
                            .arg(beforeCentre.x()).arg(beforeCentre.y()).arg(afterCentre.x()).arg(afterCentre.y())));
    waitUntilIdle();
    m_window->findChild<QAction*>("actionFastPreview")->trigger();
    QVERIFY(!m_window->isHandToolActive());
}

void TestMainWindowNavigation::theSpaceBarLendsTheHandTool()
{
    activateTheWindow(m_window);
    QSignalSpy activated(CHandTool::instance(), &CHandTool::handToolActivated);
    QVERIFY(!m_window->isHandToolActive());
    QTest::keyPress(m_window, Qt::Key_Space);
    QVERIFY(m_window->isHandToolActive());
    QVERIFY(m_window->findChild<QAction*>("actionHandTool")->isChecked());
    // Held down, the key repeats: nothing more happens.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(m_window, &repeat);
    QCOMPARE(activated.count(), 1);
    QTest::keyRelease(m_window, Qt::Key_Space);
    QVERIFY(!m_window->isHandToolActive());
    QVERIFY(m_window->findChild<QAction*>("actionFastPreview")->isChecked());

    // A hand tool the user chose stays when the bar is pressed and released.
    m_window->findChild<QAction*>("actionHandTool")->trigger();
    QTest::keyClick(m_window, Qt::Key_Space);
    QVERIFY(m_window->isHandToolActive());
    m_window->findChild<QAction*>("actionFastPreview")->trigger();

    // A button held in a view belongs to what it started: the bar lends nothing.
    QWidget* viewport = view("graphicsViewDAfter")->viewport();
    QVERIFY(viewport->isVisible());
    sendMouse(viewport, QEvent::MouseButtonPress, centreOf(viewport), Qt::LeftButton);
    QTest::keyPress(m_window, Qt::Key_Space);
    QVERIFY(!m_window->isHandToolActive());
    QTest::keyRelease(m_window, Qt::Key_Space);
    sendMouse(viewport, QEvent::MouseButtonRelease, centreOf(viewport), Qt::NoButton);
    QVERIFY(!m_window->isHandToolActive());
}

// The perspective tool's points need the pointer: the hand steps aside while
// the tool is open and comes back when it closes; a pointer stays a pointer.
void TestMainWindowNavigation::aPointToolBorrowsThePointerFromTheHand()
{
    CCorrectionModuleHost* host = CCorrectionModuleHost::instance();
    auto* perspective = m_window->findChild<QAbstractButton*>("verticalTool");
    QVERIFY(perspective && perspective->isEnabled());
    const auto closeTools = [&] {
        host->makeAction(CorrectionId::Empty, UserActivity::ResetAndCloseAllTools, QString());
        waitUntilIdle();
        QCOMPARE(host->currentCorrectionId(), CorrectionId::Empty);
    };

    m_window->findChild<QAction*>("actionHandTool")->trigger();
    perspective->click();
    waitUntilIdle();
    QCOMPARE(host->currentCorrectionId(), CorrectionId::Keystoning);
    QVERIFY(m_window->isCorrectionToolActive());
    QVERIFY(!m_window->isHandToolActive());
    QVERIFY(m_window->findChild<QAction*>("actionFastPreview")->isChecked());
    closeTools();
    QVERIFY(m_window->isHandToolActive());
    QVERIFY(m_window->findChild<QAction*>("actionHandTool")->isChecked());

    m_window->findChild<QAction*>("actionFastPreview")->trigger();
    perspective->click();
    waitUntilIdle();
    QCOMPARE(host->currentCorrectionId(), CorrectionId::Keystoning);
    closeTools();
    QVERIFY(!m_window->isHandToolActive());
}

void TestMainWindowNavigation::theLoupeShowsTheEnginesRenderUnderTheMouse()
{
    m_window->onViewSingle();
    m_window->findChild<QAction*>("actionFit")->trigger();
    waitUntilIdle();
    auto* loupe = m_window->findChild<CLoupeWidget*>("loupeWidget");
    QVERIFY(loupe && loupe->isVisible());
    // Following the mouse, not only tool drags.
    loupe->findChild<QCheckBox*>("checkBoxAdvancedMode")->setChecked(false);

    QSignalSpy requests(loupe, &CLoupeWidget::processLoupeRect);
    QSignalSpy rendered(m_engine, &CProcessEngine::loupeResultImageProcessed);
    CBaseGraphicsView* single = view("graphicsViewSingle");
    QWidget* viewport = single->viewport();
    const QPoint mouse = centreOf(viewport) + QPoint(37, 11);
    QEnterEvent enter(mouse, mouse, viewport->mapToGlobal(mouse));
    QApplication::sendEvent(single, &enter);
    sendMouse(viewport, QEvent::MouseMove, mouse, Qt::NoButton);
    QTRY_COMPARE_WITH_TIMEOUT(rendered.count(), 1, 30000);

    // Asked once for the corrected picture (a drag above may still have asked
    // for the initial one), for the rectangle around the picture point under
    // the mouse, as large as the loupe's view at 100 %.
    QList<QRect> askedForResult;
    for (const QList<QVariant>& request : requests) {
        if (!request.at(0).toBool())
            askedForResult.append(request.at(1).toRect());
    }
    QCOMPARE(askedForResult.size(), 1);
    const QRect asked = askedForResult.first();
    QWidget* loupeViewport = loupe->loupeView()->viewport();
    QVERIFY(qAbs(asked.width() - loupeViewport->width()) <= 1);
    QVERIFY(qAbs(asked.height() - loupeViewport->height()) <= 1);
    const QPointF point = single->mapToScene(mouse);
    QVERIFY2(QLineF(QRectF(asked).center(), point).length() <= 2,
             qPrintable(QString("asked around (%1, %2), mouse on (%3, %4)")
                            .arg(QRectF(asked).center().x()).arg(QRectF(asked).center().y())
                            .arg(point.x()).arg(point.y())));

    // At fit the views show the smaller preview, grey: the single columns
    // in the loupe are the engine's own render.
    QVERIFY(sharpSteps(viewport->grab().toImage()) < viewport->width() / 10);
    const QImage shown = loupeViewport->grab().toImage();
    QVERIFY2(sharpSteps(shown) > shown.width() * 9 / 10,
             qPrintable(QString("%1 of %2 steps").arg(sharpSteps(shown)).arg(shown.width())));
    loupe->findChild<QCheckBox*>("checkBoxAdvancedMode")->setChecked(true);
}
