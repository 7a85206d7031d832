// What the main window's views show of an opened picture: the engine's
// render, fitted, in the single and the double view, turned with the picture,
// sharp where the view shows the picture at full size (for a JPEG, once its
// whole picture has taken over from the reduced decode it opened from), and
// the grid over it.

#include "tst_mainWindowPreview.h"

#include "dialogDriver.h"
#include "scriptedAnswers.h"
#include "testPictures.h"
#include "windowTestSteps.h"

#include "baseImageView/baseGraphicsView.h"
#include "mainWindow.h"
#include "processEngine/processEngine.h"
#include "utilsDll/nativeDialogs.h"

#include <QAction>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

namespace {

const QColor kQuadrants[4] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};

// Red, green / blue, yellow: each quarter tells where the picture's corners went.
QImage quadrantPicture(const QSize& size)
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    const int halfWidth = size.width() / 2;
    const int halfHeight = size.height() / 2;
    painter.fillRect(0, 0, halfWidth, halfHeight, kQuadrants[0]);
    painter.fillRect(halfWidth, 0, size.width() - halfWidth, halfHeight, kQuadrants[1]);
    painter.fillRect(0, halfHeight, halfWidth, size.height() - halfHeight, kQuadrants[2]);
    painter.fillRect(halfWidth, halfHeight, size.width() - halfWidth, size.height() - halfHeight, kQuadrants[3]);
    return picture;
}

// Black and white columns two pixels wide: any render below full size is grey.
QImage stripedPicture(const QSize& size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int x = 0; x < size.width(); ++x) {
        const QRgb colour = (x / 2) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        for (int y = 0; y < size.height(); ++y)
            picture.setPixel(x, y, colour);
    }
    return picture;
}

bool near(QRgb pixel, const QColor& expected, int tolerance)
{
    return qAbs(qRed(pixel) - expected.red()) <= tolerance && qAbs(qGreen(pixel) - expected.green()) <= tolerance
           && qAbs(qBlue(pixel) - expected.blue()) <= tolerance;
}

QString describe(QRgb pixel)
{
    return QString("(%1, %2, %3)").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel));
}

} // namespace

CBaseGraphicsView* TestMainWindowPreview::view(const char* name)
{
    return m_window->findChild<CBaseGraphicsView*>(name);
}

bool TestMainWindowPreview::open(const QString& path)
{
    ORVO_lmrv2::CNativeDialogs::getInstance()->setOpenFileName(path);
    const bool opened = m_window->saveOldAndOpenNewFile();
    waitUntilIdle();
    return opened;
}

void TestMainWindowPreview::waitUntilIdle()
{
    QTRY_VERIFY_WITH_TIMEOUT(!m_engine->isProcessingActive() && !m_engine->hasTasksForProcessing(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->findChild<QToolBar*>("toolBar")->isEnabled(), 10000);
}

// The colour the view shows at the centre of each quarter of its scene, in
// the order top left, top right, bottom left, bottom right.
void TestMainWindowPreview::verifyQuadrants(CBaseGraphicsView* shown, const QVector<int>& expected)
{
    QVERIFY(shown->isVisible());
    const QRectF scene = shown->sceneRect();
    QVERIFY(!scene.isEmpty());
    const QImage grabbed = shown->viewport()->grab().toImage();
    // Fitted: the whole picture lies within the view.
    QVERIFY(QRectF(grabbed.rect()).adjusted(-1, -1, 1, 1).contains(shown->mapFromScene(scene).boundingRect()));
    for (int quarter = 0; quarter < 4; ++quarter) {
        const QPointF centre(scene.width() * (quarter % 2 ? 0.75 : 0.25), scene.height() * (quarter / 2 ? 0.75 : 0.25));
        const QRgb pixel = grabbed.pixel(shown->mapFromScene(centre));
        QVERIFY2(near(pixel, kQuadrants[expected[quarter]], 40),
                 qPrintable(QString("%1, quarter %2 shows %3").arg(shown->objectName()).arg(quarter).arg(describe(pixel))));
    }
}

// The grid's lines, `step` pixels apart from the picture's top left corner,
// are all that tells the view's picture from `without`.
void TestMainWindowPreview::verifyGrid(CBaseGraphicsView* shown, const QImage& without, int step)
{
    const QImage with = shown->viewport()->grab().toImage();
    QCOMPARE(with.size(), without.size());
    const QRect picture = shown->mapFromScene(shown->sceneRect()).boundingRect() & with.rect();
    QVERIFY(picture.width() > 3 * step && picture.height() > 3 * step);
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            const bool onLine = picture.contains(x, y)
                                && ((x - picture.left()) % step == 0 || (y - picture.top()) % step == 0);
            if ((with.pixel(x, y) != without.pixel(x, y)) != onLine)
                QFAIL(qPrintable(QString("%1 at (%2, %3): %4 on a grid line, %5 before")
                                     .arg(shown->objectName()).arg(x).arg(y)
                                     .arg(onLine ? "expected" : "not expected", describe(without.pixel(x, y)))));
        }
    }
}

void TestMainWindowPreview::initTestCase()
{
    QVERIFY(m_folder.isValid());
    TestPicture quadrants;
    quadrants.content = quadrantPicture(QSize(400, 300));
    quadrants.format = Orvo::kFileFormatTIFF;
    QVERIFY(writeTestPicture(m_folder.filePath("quadrants.tif"), quadrants));
    // Above 2048 pixels the engine's preview of the whole picture is made smaller.
    TestPicture stripes;
    stripes.content = stripedPicture(QSize(4200, 600));
    QVERIFY(writeTestPicture(m_folder.filePath("stripes.jpg"), stripes));
    stripes.format = Orvo::kFileFormatTIFF;
    QVERIFY(writeTestPicture(m_folder.filePath("stripes.tif"), stripes));
}

void TestMainWindowPreview::theViewsShowTheRenderedPicture()
{
    QVERIFY(open(m_folder.filePath("quadrants.tif")));
    m_window->onViewSingle();
    verifyQuadrants(view("graphicsViewSingle"), {0, 1, 2, 3});
    QCOMPARE(view("graphicsViewSingle")->sceneRect().size(), QSizeF(400, 300));

    m_window->onViewDouble();
    waitUntilIdle();
    verifyQuadrants(view("graphicsViewDBefore"), {0, 1, 2, 3});
    verifyQuadrants(view("graphicsViewDAfter"), {0, 1, 2, 3});
}

// The after views show what the engine made of the picture, not the file.
void TestMainWindowPreview::theAfterViewsFollowTheEngine()
{
    m_window->onRotateRight();
    waitUntilIdle();
    QCOMPARE(view("graphicsViewDAfter")->sceneRect().size(), QSizeF(300, 400));
    // Turned right: the bottom left quarter comes to the top left.
    verifyQuadrants(view("graphicsViewDAfter"), {2, 0, 3, 1});
    m_window->onViewSingle();
    waitUntilIdle();
    verifyQuadrants(view("graphicsViewSingle"), {2, 0, 3, 1});
}

// At full size the visible part is rendered again sharply over the smaller
// preview of the whole picture.
void TestMainWindowPreview::theVisiblePartIsSharpAtFullSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("openedReduced");
    QTest::newRow("TIFF") << "stripes.tif" << false;
    QTest::newRow("JPEG") << "stripes.jpg" << true;
}

void TestMainWindowPreview::theVisiblePartIsSharpAtFullSize()
{
    QFETCH(QString, name);
    QFETCH(bool, openedReduced);
    // A picture turned by the test before is not kept.
    if (m_engine->isPictureChanged())
        queueSaveAnswers(AnswerDiscard);
    QSignalSpy whole(m_engine, &CProcessEngine::wholePictureLoaded);
    QVERIFY(open(m_folder.filePath(name)));
    // Two pixels wide, the stripes are grey in the reduced decode.
    QTRY_COMPARE_WITH_TIMEOUT(whole.count(), openedReduced ? 1 : 0, 60000);
    m_window->onViewSingle();
    CBaseGraphicsView* single = view("graphicsViewSingle");
    m_window->findChild<QAction*>("actionZoom_Default")->trigger();
    waitUntilIdle();
    // Renders keep the zoom the user chose.
    QCOMPARE(single->currentViewZoom(), 100);
    const QImage grabbed = single->viewport()->grab().toImage();
    const int row = grabbed.height() / 2;
    int sharp = 0;
    for (int x = 0; x < grabbed.width(); ++x) {
        const int grey = qGray(grabbed.pixel(x, row));
        if (grey < 50 || grey > 205)
            ++sharp;
    }
    QVERIFY2(sharp > grabbed.width() * 8 / 10, qPrintable(QString("%1 of %2 pixels sharp").arg(sharp).arg(grabbed.width())));
}

// G, the grid button of the tool bar and Display > Show Grid overlay each lay
// the grid, at the step the preferences hold, over the single view and the
// after view of the pair, and the next toggle takes it away.
void TestMainWindowPreview::theGridLiesOverTheAfterViews_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("step");
    QTest::newRow("the G key") << "key" << 30;
    QTest::newRow("the tool bar button") << "button" << 45;
    QTest::newRow("the Display menu") << "menu" << 50;
}

void TestMainWindowPreview::theGridLiesOverTheAfterViews()
{
    QFETCH(QString, way);
    QFETCH(int, step);
    if (m_engine->isPictureChanged())
        queueSaveAnswers(AnswerDiscard);
    QVERIFY(open(m_folder.filePath("quadrants.tif")));
    DialogDriver preferences([step](QDialog& dialog) {
        dialog.findChild<QSpinBox*>("gridOverlaySizeSpin")->setValue(step);
        dialog.findChild<QPushButton*>("pushButtonSave")->click();
    });
    m_window->findChild<QAction*>("action_Preferences")->trigger();
    QCOMPARE(preferences.seen(), QString("preferencesDlg"));

    QAction* toolBarGrid = m_window->findChild<QAction*>("actionToggleGridOverlay");
    toolBarGrid->setChecked(false);
    const auto toggle = [&] {
        if (way == "key") {
            activateTheWindow(m_window);
            QTest::keyClick(m_window, Qt::Key_G);
        } else if (way == "button") {
            QTest::mouseClick(m_window->findChild<QToolBar*>("toolBar")->widgetForAction(toolBarGrid), Qt::LeftButton);
        } else {
            m_window->findChild<QAction*>("actionGridOverlay")->trigger();
        }
    };
    m_window->onViewDouble();
    waitUntilIdle();
    CBaseGraphicsView* before = view("graphicsViewDBefore");
    CBaseGraphicsView* after = view("graphicsViewDAfter");
    const QImage beforeWithout = before->viewport()->grab().toImage();
    const QImage afterWithout = after->viewport()->grab().toImage();
    toggle();
    QVERIFY(toolBarGrid->isChecked());
    verifyGrid(after, afterWithout, step);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(before->viewport()->grab().toImage(), beforeWithout);

    m_window->onViewSingle();
    waitUntilIdle();
    CBaseGraphicsView* single = view("graphicsViewSingle");
    toggle();
    QVERIFY(!toolBarGrid->isChecked());
    const QImage singleWithout = single->viewport()->grab().toImage();
    toggle();
    verifyGrid(single, singleWithout, step);
    if (QTest::currentTestFailed())
        return;
    toggle();
    QCOMPARE(single->viewport()->grab().toImage(), singleWithout);
}
