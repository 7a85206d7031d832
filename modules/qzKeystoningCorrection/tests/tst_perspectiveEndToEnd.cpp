// The perspective tools end to end: handles placed on a photographed
// building front, applied through the host, rendered by our engine; the
// expectation comes from the scene's own geometry, not from the code.

#include "perspectiveFixture.h"

#include "DemoScene.h"
#include "engineHelpers/CEutils.h"
#include "viewMouse.h"

#include <QTemporaryDir>
#include <QtMath>

namespace {

// The front's rectangle from x = -10 m to 10 m and from 1 m below the lens
// to 14 m above it, and its centre.
const double kLeft = -10;
const double kRight = 10;
const double kBottom = -1;
const double kTop = 14;

DemoPicture::DemoCamera testCamera()
{
    DemoPicture::DemoCamera camera;
    camera.width = 1200;
    camera.height = 800;
    // A lens without distortion: every straight line of the front is straight in the picture.
    camera.barrel = 0;
    return camera;
}

QPointF onPicture(double x, double y)
{
    const DemoPicture::DemoScene scene(testCamera());
    DemoPicture::PicturePoint point;
    scene.project(x, y, DemoPicture::DemoScene::kFrontDistance, &point);
    return QPointF(point.x, point.y);
}

// LeftTop, LeftBottom, RightBottom, RightTop: the order of a set's nodes.
QVector<QPointF> frontCorners()
{
    return {onPicture(kLeft, kTop), onPicture(kLeft, kBottom), onPicture(kRight, kBottom), onPicture(kRight, kTop)};
}

qreal degreesOf(const QPointF& v)
{
    return qRadiansToDegrees(qAtan2(v.y(), v.x()));
}

// The angle between two directions, folded into [0, 90].
qreal angleBetween(const QPointF& a, const QPointF& b)
{
    qreal angle = qAbs(degreesOf(a) - degreesOf(b));
    while (angle > 180)
        angle -= 180;
    return angle > 90 ? 180 - angle : angle;
}

} // namespace

class TestPerspectiveEndToEnd : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    // Places the before handles on the corners, as a test script does in the
    // pair of views, and applies the tool with the pane's Apply.
    QVector<QPointF> placeAndApply(PerspectiveFixture& fixture, const QString& tool)
    {
        if (!fixture.act(UserActivity::SpecificCorrectionActivated, tool))
            return {};
        const QVector<QPointF> corners = frontCorners();
        for (int i = 0; i < 4; ++i)
            fixture.before()->nodes()[i]->setPosByScript(corners[i]);
        CKeystoningToolPane* pane = fixture.toolPane();
        QTest::mouseClick(pane->findChild<QPushButton*>("applyButton"), Qt::LeftButton);
        if (!waitUntilIdle(*engineApplication()->engine()))
            return {};
        return engineApplication()->engine()->mapPoints(corners, 0);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        const DemoPicture::DemoCamera camera = testCamera();
        const QString path = m_folder.filePath("front.jpg");
        const QString command = QString("%1 '%2' --width %3 --height %4 --barrel 0 2>&1")
                                    .arg(DEMO_PICTURE_TOOL, path)
                                    .arg(camera.width)
                                    .arg(camera.height);
        QCOMPARE(std::system(command.toLocal8Bit().constData()), 0);
        QVERIFY(QFile::exists(path));
    }

    // Every test starts on the picture as it was taken.
    void init() { QVERIFY(openAndPreview(*engineApplication()->engine(), m_folder.filePath("front.jpg"))); }

    // The four corners come out as a rectangle, and the front's centre as
    // the rectangle's centre: the whole front is a true rectangle.
    void theRectangleToolStraightensTheFront()
    {
        PerspectiveFixture fixture;
        QVERIFY(fixture.scenesShown);
        QCOMPARE(engineApplication()->engine()->getOriginalImageSize(), QSize(1200, 800));
        const QVector<QPointF> out = placeAndApply(fixture, "RectangleCorrection");
        QCOMPARE(out.size(), 4);
        QCOMPARE(fixture.host->currentCorrectionId(), CorrectionId::Empty);
        QVERIFY(fixture.module->moduleActivity());
        for (int i = 0; i < 4; ++i) {
            const QPointF previous = out[(i + 3) % 4] - out[i];
            const QPointF next = out[(i + 1) % 4] - out[i];
            QVERIFY2(qAbs(angleBetween(previous, next) - 90) < 0.1,
                     qPrintable(QString("corner %1: %2 degrees").arg(i).arg(angleBetween(previous, next))));
        }
        QVERIFY(angleBetween(out[1] - out[0], out[2] - out[3]) < 0.1);
        QVERIFY(angleBetween(out[3] - out[0], out[2] - out[1]) < 0.1);
        // The picture was really changed: the corners did not form a rectangle before.
        const QVector<QPointF> in = frontCorners();
        QVERIFY(angleBetween(in[1] - in[0], in[2] - in[3]) > 2);

        const QPointF centre = engineApplication()->engine()->mapPoint(onPicture(0, (kTop + kBottom) / 2), 0);
        const QPointF expected = (out[0] + out[2]) / 2;
        QVERIFY2(QLineF(centre, expected).length() < 0.005 * QLineF(out[0], out[2]).length(),
                 qPrintable(QString("centre (%1, %2), expected (%3, %4)")
                                .arg(centre.x()).arg(centre.y()).arg(expected.x()).arg(expected.y())));

        // The after handles sit on the corrected corners.
        for (int i = 0; i < 4; ++i)
            QVERIFY(QLineF(fixture.after()->nodes()[i]->pos(), out[i]).length() < 0.5);
    }

    // The vertical tool makes the front's sides vertical, and a point half
    // way up a side lies on the vertical line.
    void theVerticalToolMakesTheSidesVertical()
    {
        PerspectiveFixture fixture;
        QVERIFY(fixture.scenesShown);
        const QVector<QPointF> out = placeAndApply(fixture, "VerticalCorrection");
        QCOMPARE(out.size(), 4);
        QVERIFY(angleBetween(out[1] - out[0], QPointF(0, 1)) < 0.1);
        QVERIFY(angleBetween(out[2] - out[3], QPointF(0, 1)) < 0.1);
        const QPointF halfWay = engineApplication()->engine()->mapPoint(onPicture(kLeft, (kTop + kBottom) / 2), 0);
        QVERIFY(qAbs(halfWay.x() - out[0].x()) < 0.5);
    }

    // In the single view: a drag waits for Apply; Undo after Apply brings
    // back the handles and the picture rendered before, Redo the correction.
    void undoAndRedoInTheSingleView()
    {
        PerspectiveFixture fixture;
        QVERIFY(fixture.scenesShown);
        CProcessEngine* engine = engineApplication()->engine();
        fixture.host->setSingleMode();
        QVERIFY(fixture.act(UserActivity::SpecificCorrectionActivated, "RectangleCorrection"));
        QVERIFY(fixture.module->isCurrentSceneItemsAfter());
        CKeystoningToolPane* pane = fixture.toolPane();
        QSignalSpy previews(engine, &CProcessEngine::loResResultImageProcessed);
        QVERIFY(previewAfterChange(*engine, [&] { engine->processLoResResultImage(); }));
        const QImage uncorrected = pixelDataToQImage(previews.last().at(0).value<PixelDataPtr>());

        CRectangleNode* node = fixture.after()->leftTop;
        const QPoint from = fixture.singleView.mapFromScene(node->pos());
        dragMouse(fixture.singleView.viewport(), from, from + QPoint(40, 20));
        QVERIFY(waitUntilIdle(*engine));
        const QVector<QPointF> dragged = fixture.after()->nodesScenePositions();
        QVERIFY(pane->findChild<QPushButton*>("previewButton")->isEnabled());
        QCOMPARE(fixture.undo->undoStack()->undoText(), QString("Keystoning correction scene point moved"));

        QTest::mouseClick(pane->findChild<QPushButton*>("applyButton"), Qt::LeftButton);
        QVERIFY(waitUntilIdle(*engine));
        QCOMPARE(fixture.undo->undoStack()->undoText(), QString("Apply and close tool"));
        const QImage corrected = pixelDataToQImage(previews.last().at(0).value<PixelDataPtr>());
        const QVector<QPointF> applied = fixture.after()->nodesScenePositions();
        QVERIFY(corrected != uncorrected);

        fixture.undo->undo();
        QVERIFY(waitUntilIdle(*engine));
        QCOMPARE(pixelDataToQImage(previews.last().at(0).value<PixelDataPtr>()), uncorrected);
        QCOMPARE(fixture.after()->nodesScenePositions(), dragged);

        fixture.undo->redo();
        QVERIFY(waitUntilIdle(*engine));
        QCOMPARE(pixelDataToQImage(previews.last().at(0).value<PixelDataPtr>()), corrected);
        QCOMPARE(fixture.after()->nodesScenePositions(), applied);
    }
};

QObject* createPerspectiveEndToEndTests()
{
    return new TestPerspectiveEndToEnd;
}

#include "tst_perspectiveEndToEnd.moc"
