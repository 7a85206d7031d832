// The perspective, horizon and volume corrections in the main window: their
// panels stand in the settings column, the perspective handles are dragged
// with the mouse on the picture and applied from the tool pane, the angle and
// the intensity are typed into the panels' sliders. Each change is judged on
// the engine's full-size render of a picture drawn for it, and Undo gives the
// earlier render back.

#include "tst_mainWindowGeometry.h"

#include "scriptedAnswers.h"
#include "viewMouse.h"
#include "windowTestSteps.h"

#include "baseImageView/baseGraphicsView.h"
#include "correctionModuleHost/correctionModuleHost.h"
#include "mainWindow.h"
#include "processEngine/processEngine.h"
#include "qzBaseCorrection/correctionItems.h"
#include "qzBaseCorrection/rectangleNode.h"
#include "qzKeystoningCorrection/keystoningCorrection.h"
#include "uiControls/slider.h"
#include "undo/undoController.h"
#include "utilsDll/nativeDialogs.h"
#include "utilsDll/scripting.h"

#include <QAction>
#include <QGraphicsScene>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QtMath>
#include <QtTest>

#include <limits>

namespace {

const QSize kPicture(640, 480);
const int kLineWidth = 3;
// A dark run wider than this is no drawn line but, say, a filled border.
const int kWidestLine = 12;

// A building front seen from below: its sides lean in towards the top.
const QLineF kLeftSide(QPointF(160, 420), QPointF(230, 60));
const QLineF kRightSide(QPointF(480, 420), QPointF(410, 60));
// A horizon whose right end stands 5 degrees higher.
const double kSlope = 5;
const QLineF kHorizon(QPointF(160, 300), QPointF(480, 300 - 320 * std::tan(qDegreesToRadians(kSlope))));
// Posts at equal steps from the middle outwards, the outer steps wider.
const QList<int> kPosts = {77, 192, 282, 358, 448, 563};

bool drawPicture(const QString& path, const QList<QLineF>& lines)
{
    QImage picture(kPicture, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, kLineWidth));
    for (const QLineF& line : lines)
        painter.drawLine(line);
    painter.end();
    return picture.save(path, "JPG", 95);
}

// The centres of the thin dark runs along a row or a column of a grey picture.
QVector<double> darkRunCentres(const QImage& grey, int index, bool alongRow)
{
    QVector<double> centres;
    const int length = alongRow ? grey.width() : grey.height();
    int start = -1;
    for (int i = 0; i <= length; ++i) {
        const bool dark = i < length && qGray(alongRow ? grey.pixel(i, index) : grey.pixel(index, i)) < 100;
        if (dark && start < 0)
            start = i;
        if (!dark && start >= 0) {
            if (i - start <= kWidestLine)
                centres.append((start + i - 1) / 2.0);
            start = -1;
        }
    }
    return centres;
}

// The slope b of the least-squares line v = a + b * u.
double fittedSlope(const QVector<QPointF>& points)
{
    double su = 0, sv = 0, suu = 0, suv = 0;
    for (const QPointF& p : points) {
        su += p.x();
        sv += p.y();
        suu += p.x() * p.x();
        suv += p.x() * p.y();
    }
    const double n = points.size();
    return (n * suv - su * sv) / (n * suu - su * su);
}

// How far each of the two sides leans from plumb, in degrees, measured on
// the rows of the middle that cross exactly both sides.
QPair<double, double> sidesLeaning(const QImage& grey)
{
    QVector<QPointF> left;
    QVector<QPointF> right;
    for (int y = grey.height() / 5; y < grey.height() * 4 / 5; y += 2) {
        const QVector<double> crossings = darkRunCentres(grey, y, true);
        if (crossings.size() != 2)
            continue;
        left.append(QPointF(y, crossings[0]));
        right.append(QPointF(y, crossings[1]));
    }
    if (left.size() < 20)
        return {90, 90};
    return {qRadiansToDegrees(std::atan(fittedSlope(left))), qRadiansToDegrees(std::atan(fittedSlope(right)))};
}

// The horizon's angle, positive when its right end stands higher, measured
// on the columns of the middle that cross it once.
double horizonDegrees(const QImage& grey)
{
    QVector<QPointF> points;
    for (int x = grey.width() * 3 / 10; x < grey.width() * 7 / 10; x += 2) {
        const QVector<double> crossings = darkRunCentres(grey, x, false);
        if (crossings.size() == 1)
            points.append(QPointF(x, crossings[0]));
    }
    return points.size() < 20 ? 90 : qRadiansToDegrees(std::atan(-fittedSlope(points)));
}

// The outer steps between the posts against the middle one, along the
// middle row; 0 when not all posts are found.
double outerToMiddleStep(const QImage& grey)
{
    const QVector<double> posts = darkRunCentres(grey, grey.height() / 2, true);
    if (posts.size() != kPosts.size())
        return 0;
    return ((posts[1] - posts[0]) + (posts[5] - posts[4])) / 2 / (posts[3] - posts[2]);
}

QString degrees(double value)
{
    return QString::number(value, 'f', 3);
}

} // namespace

bool TestMainWindowGeometry::open(const QString& path)
{
    // The corrections of an earlier test are discarded at the prompt.
    queueSaveAnswers(m_window->isPictureChanged() ? AnswerDiscard : -1);
    ORVO_lmrv2::CNativeDialogs::getInstance()->setOpenFileName(path);
    const bool opened = m_window->saveOldAndOpenNewFile();
    waitUntilIdle();
    return opened;
}

void TestMainWindowGeometry::waitUntilIdle()
{
    QTRY_VERIFY_WITH_TIMEOUT(!m_engine->isProcessingActive() && !m_engine->hasTasksForProcessing(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->findChild<QToolBar*>("toolBar")->isEnabled(), 10000);
}

void TestMainWindowGeometry::click(const char* button)
{
    auto* found = m_window->findChild<QAbstractButton*>(button);
    QVERIFY2(found, button);
    QVERIFY2(found->isEnabled(), button);
    found->click();
    waitUntilIdle();
}

void TestMainWindowGeometry::undoTo(int index)
{
    QUndoStack* stack = CUndoController::instance()->undoStack();
    QAction* undo = m_window->findChild<QAction*>("actionUndo");
    while (stack->index() > index) {
        QVERIFY(undo->isEnabled());
        undo->trigger();
        waitUntilIdle();
    }
    QCOMPARE(stack->index(), index);
}

QImage TestMainWindowGeometry::rendered()
{
    const QString path = m_folder.filePath("rendered.jpg");
    QFile::remove(path);
    if (!m_engine->saveOpenedFileSync(path, 100, false, true, Orvo::kFileFormatJPEG))
        return QImage();
    return QImage(path).convertToFormat(QImage::Format_Grayscale8);
}

void TestMainWindowGeometry::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QVERIFY(drawPicture(m_folder.filePath("front.jpg"), {kLeftSide, kRightSide}));
    QVERIFY(drawPicture(m_folder.filePath("horizon.jpg"), {kHorizon}));
    QList<QLineF> posts;
    for (int x : kPosts)
        posts.append(QLineF(x, 40, x, kPicture.height() - 40));
    QVERIFY(drawPicture(m_folder.filePath("posts.jpg"), posts));
}

// The host lists the modules by order, and the column shows their panels so,
// beneath the distortion's.
void TestMainWindowGeometry::theColumnHoldsTheGeometryPanelsInOrder()
{
    QStringList ids;
    for (const auto& module : CCorrectionModuleHost::instance()->correctionModules())
        ids.append(module->id());
    QCOMPARE(ids.mid(0, 4), QStringList({"Distortion", "Anamorphosis", "Keystoning", "Horizon"}));
    // The column may stand scrolled where an earlier step left it: only the order counts.
    int above = std::numeric_limits<int>::min();
    for (const char* pane : {"DistortionPane", "AnamorphosisPane", "KeystoningPane", "HorizonPane"}) {
        auto* panel = m_window->findChild<QWidget*>(pane);
        QVERIFY2(panel, pane);
        const int top = panel->mapTo(m_window, QPoint(0, 0)).y();
        QVERIFY2(top > above, pane);
        above = top;
    }
}

void TestMainWindowGeometry::dragBeforeHandle(CRectangleNode* node, const QPointF& onPicture)
{
    auto* view = m_window->findChild<CBaseGraphicsView*>("graphicsViewDBefore");
    QVERIFY(view && view->isVisible());
    QVERIFY(node->isVisible());
    const double scale = view->scene()->sceneRect().width() / m_engine->getOriginalImageSize().width();
    dragMouse(view->viewport(), view->mapFromScene(node->pos()), view->mapFromScene(onPicture * scale));
    waitUntilIdle();
    QVERIFY2(QLineF(node->pos(), onPicture * scale).length() < 1.5, qPrintable(node->objectName()));
}

CKeystoningCorrection* TestMainWindowGeometry::perspective() const
{
    return static_cast<CKeystoningCorrection*>(CCorrectionModuleHost::instance()->module("Keystoning").get());
}

void TestMainWindowGeometry::placeVerticalHandlesOnTheSides()
{
    click("verticalTool");
    QCOMPARE(perspective()->toolType(), int(CKeystoningCorrection::VerticalTool));
    CCorrectionItems* handles = perspective()->beforeItems();
    const QList<QPair<CRectangleNode*, QPointF>> placements = {{handles->leftTop, kLeftSide.p2()},
                                                               {handles->leftBottom, kLeftSide.p1()},
                                                               {handles->rightTop, kRightSide.p2()},
                                                               {handles->rightBottom, kRightSide.p1()}};
    for (const auto& [node, onPicture] : placements) {
        dragBeforeHandle(node, onPicture);
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(CUndoController::instance()->undoStack()->undoText(), QString("Keystoning correction scene point moved"));
}

// The Vertical tool's handles dragged onto the two leaning sides in the
// before view, then Apply: both sides come out plumb. Undo, step by step
// back to the opened picture, gives its render back.
void TestMainWindowGeometry::perspectiveHandlesMakeConvergingSidesVertical()
{
    QVERIFY(open(m_folder.filePath("front.jpg")));
    m_window->findChild<QAction*>("actionViewDouble")->trigger();
    waitUntilIdle();
    const QString opened = m_engine->getAfterDictionary();
    const QPair<double, double> leaning = sidesLeaning(rendered());
    QVERIFY2(leaning.first < -10 && leaning.second > 10, qPrintable(degrees(leaning.first)));
    const int openedStep = CUndoController::instance()->undoStack()->index();

    placeVerticalHandlesOnTheSides();
    if (QTest::currentTestFailed())
        return;

    click("applyButton");
    QCOMPARE(CCorrectionModuleHost::instance()->currentCorrectionId(), CorrectionId::Empty);
    const QPair<double, double> plumb = sidesLeaning(rendered());
    QVERIFY2(qAbs(plumb.first) < 0.5 && qAbs(plumb.second) < 0.5,
             qPrintable(degrees(plumb.first) + " " + degrees(plumb.second)));

    undoTo(openedStep);
    QCOMPARE(m_engine->getAfterDictionary(), opened);
    const QPair<double, double> again = sidesLeaning(rendered());
    QVERIFY2(qAbs(again.first - leaning.first) < 0.05 && qAbs(again.second - leaning.second) < 0.05,
             qPrintable(degrees(again.first)));
}

// A handle dragged across the other side makes the two lines cross: no
// perspective follows from them, so the render fails. The user is told so
// once, the move is taken back and cannot be redone, and the correction of
// the handles placed before it stays, on the picture and on the handles.
void TestMainWindowGeometry::anUnrenderablePerspectiveIsReportedAndTakenBack()
{
    QVERIFY(open(m_folder.filePath("front.jpg")));
    m_window->findChild<QAction*>("actionViewDouble")->trigger();
    waitUntilIdle();
    placeVerticalHandlesOnTheSides();
    if (QTest::currentTestFailed())
        return;
    QUndoStack* stack = CUndoController::instance()->undoStack();
    const int placedStep = stack->index();
    const QString placed = m_engine->getAfterDictionary();
    const QVector<QPointF> placedPoints = m_engine->getNormolizedKeystoningPointsOnOriginalImage();
    const QImage straightened = rendered();
    const QPair<double, double> plumb = sidesLeaning(straightened);
    QVERIFY2(qAbs(plumb.first) < 0.5 && qAbs(plumb.second) < 0.5, qPrintable(degrees(plumb.first)));
    CRectangleNode* leftTop = perspective()->beforeItems()->leftTop;
    const QPointF leftTopPlaced = leftTop->pos();

    const int box = nextBoxIndex();
    auto* view = m_window->findChild<CBaseGraphicsView*>("graphicsViewDBefore");
    const double scale = view->scene()->sceneRect().width() / m_engine->getOriginalImageSize().width();
    // Beyond the right side's top: the left line now crosses the right one.
    dragMouse(view->viewport(), view->mapFromScene(leftTop->pos()),
              view->mapFromScene(QPointF(kRightSide.p1().x() + 40, kRightSide.p2().y()) * scale));
    waitUntilIdle();

    const QString refusal("Perspective correction cannot be applied from current anchor points location");
    const auto harness = ORVO_lmrv2::CScripting::getInstance();
    QVERIFY(harness->isMessageBoxShown(refusal, box));
    QVERIFY(!harness->isMessageBoxShown(refusal, box + 1));
    QVERIFY(!harness->isMessageBoxShown("Sorry, file could not be opened", box));
    QVERIFY(m_engine->isPictureLoaded());
    QCOMPARE(stack->index(), placedStep);
    QCOMPARE(stack->count(), placedStep);
    QVERIFY(!m_window->findChild<QAction*>("actionRedo")->isEnabled());
    QCOMPARE(m_engine->getAfterDictionary(), placed);
    QCOMPARE(m_engine->getNormolizedKeystoningPointsOnOriginalImage(), placedPoints);
    QVERIFY2(QLineF(leftTop->pos(), leftTopPlaced).length() < 0.5, qPrintable(QString::number(leftTop->pos().x())));
    QCOMPARE(rendered(), straightened);
}

// An angle typed into the horizon panel turns the picture so that a line
// slanted by that angle comes out level; Undo turns it back.
void TestMainWindowGeometry::horizonAngleLevelsTheSlantedLine()
{
    QVERIFY(open(m_folder.filePath("horizon.jpg")));
    const QString opened = m_engine->getAfterDictionary();
    const double slanted = horizonDegrees(rendered());
    QVERIFY2(qAbs(slanted - kSlope) < 0.1, qPrintable(degrees(slanted)));
    const int openedStep = CUndoController::instance()->undoStack()->index();

    typeIntoSlider(m_window, m_engine, "angleSlider", "5.0");
    QCOMPARE(CUndoController::instance()->undoStack()->index(), openedStep + 1);
    const double level = horizonDegrees(rendered());
    QVERIFY2(qAbs(level) < 0.1, qPrintable(degrees(level)));

    undoTo(openedStep);
    QCOMPARE(m_engine->getAfterDictionary(), opened);
    const double back = horizonDegrees(rendered());
    QVERIFY2(qAbs(back - slanted) < 0.02, qPrintable(degrees(back)));
    QCOMPARE(m_window->findChild<CSlider*>("angleSlider")->value(), 0);
}

// The cylindrical volume correction draws the picture's edges in: the outer
// steps between evenly spaced posts shrink against the middle one, the more
// so at a higher horizontal intensity. Each Undo gives the earlier render.
void TestMainWindowGeometry::volumeSqueezesTheEdgesMoreAsItsIntensityGrows()
{
    QVERIFY(open(m_folder.filePath("posts.jpg")));
    const QString opened = m_engine->getAfterDictionary();
    const double flat = outerToMiddleStep(rendered());
    QVERIFY2(qAbs(flat - 115.0 / 76.0) < 0.02, qPrintable(QString::number(flat)));
    const int openedStep = CUndoController::instance()->undoStack()->index();

    click("hvTool");
    const QString cylindrical = m_engine->getAfterDictionary();
    const double squeezed = outerToMiddleStep(rendered());
    QVERIFY2(squeezed > 0 && squeezed < flat - 0.01, qPrintable(QString::number(squeezed)));

    typeIntoSlider(m_window, m_engine, "sliderHIntensity", "200");
    const double squeezedMore = outerToMiddleStep(rendered());
    QVERIFY2(squeezedMore > 0 && squeezedMore < squeezed - 0.01, qPrintable(QString::number(squeezedMore)));

    undoTo(openedStep + 1);
    QCOMPARE(m_engine->getAfterDictionary(), cylindrical);
    QVERIFY(qAbs(outerToMiddleStep(rendered()) - squeezed) < 0.002);
    undoTo(openedStep);
    QCOMPARE(m_engine->getAfterDictionary(), opened);
    QVERIFY(qAbs(outerToMiddleStep(rendered()) - flat) < 0.002);
}
