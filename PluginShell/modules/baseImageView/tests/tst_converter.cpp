// The view coordinates converter against the real engine's point mapping:
// the picture point under a view position, the scroll position that brings
// a picture point there, and the crop offset of the result picture.

#include "baseImageView/baseGraphicsScene.h"
#include "baseImageView/baseGraphicsView.h"
#include "baseImageView/viewCoordinatesConverter.h"
#include "dictionaryTestSupport.h"
#include "viewTestGeometry.h"
#include "viewTestPictures.h"
#include "viewTests.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One view on an engine scene, showing the initial picture or the result, at the asked size and
// with no frame. rendered records whether the previews were drawn.
struct EngineView
{
    EngineView(bool initial, const QSize& viewSize) : scene(initial)
    {
        view.setFrameShape(QFrame::NoFrame);
        view.resize(viewSize);
        view.setInitial(initial);
        view.setAndConnectScene(&scene);
        view.initialize(false, nullptr, testApplication()->engine());
        view.show();
        rendered = renderPreviews(*testApplication()->engine());
    }

    bool rendered = false;

    CBaseGraphicsScene scene;
    CBaseGraphicsView view;
};

} // namespace

class TestConverter : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    CProcessEngine* m_engine = nullptr;

private slots:
    // The picture is 400 x 300 with no correction, so the initial picture and the result coincide
    // until a test adds a crop.
    void initTestCase()
    {
        m_engine = testApplication()->engine();
        const QString path = m_folder.filePath("quartered.jpg");
        QVERIFY(writePicture(path, quarteredPicture(400, 300)));
        QVERIFY(openInEngine(*m_engine, path));
    }

    void cleanupTestCase() { QVERIFY(waitForEngine(*m_engine)); }

    // A 600 x 500 view at 100 % centres the 400 x 300 picture at (100, 100). A press at (300, 250)
    // is the view's centre and the picture's (200, 150). offset is the press's distance from the
    // view centre: (350, 220) gives (50, -30) and the picture point (250, 120).
    void aPressOnAFittingPictureIsFoundInBothPictures_data()
    {
        QTest::addColumn<QPointF>("press");
        QTest::addColumn<QSizeF>("offset");
        QTest::addColumn<QPointF>("point");
        QTest::newRow("the centre") << QPointF(300, 250) << QSizeF(0, 0) << QPointF(200, 150);
        QTest::newRow("up and right") << QPointF(350, 220) << QSizeF(50, -30) << QPointF(250, 120);
    }

    void aPressOnAFittingPictureIsFoundInBothPictures()
    {
        QFETCH(QPointF, press);
        QFETCH(QSizeF, offset);
        QFETCH(QPointF, point);
        // The same press is checked on a view of each picture, and both must yield the same offset
        // and points.
        for (const bool initial : {false, true}) {
            EngineView shown(initial, QSize(600, 500));
            QVERIFY(shown.rendered);
            shown.view.setCurrentViewZoom(100);
            QSizeF foundOffset;
            QPointF initialPoint;
            QPointF resultPoint;
            CViewCoordinatesConverter::getPoints(m_engine, &shown.view, press, foundOffset, initialPoint, resultPoint);
            QCOMPARE(foundOffset, offset);
            // No correction: both pictures have the point at the same place,
            // the one the view shows under the press.
            QCOMPARE(initial ? initialPoint : resultPoint, point);
            // The picture the view does not show is reached through the engine's mapping, so it is
            // compared within a pixel rather than exactly.
            QVERIFY(closeTo(initial ? resultPoint : initialPoint, point, 1));
            QVERIFY(closeTo(shown.view.mapToScene(press.toPoint()), point, 1));
        }
    }

    // The 200 x 100 view has its centre at (100, 50); each row asks for a picture point to appear
    // at that centre moved by offset.
    void thePositionForAPointShowsItThere_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QSizeF>("offset");
        QTest::newRow("centred at 100 %") << 100 << QPointF(200, 150) << QSizeF(0, 0);
        QTest::newRow("off centre at 100 %") << 100 << QPointF(150, 120) << QSizeF(30, -20);
        QTest::newRow("off centre at 200 %") << 200 << QPointF(250, 190) << QSizeF(-40, 25);
    }

    void thePositionForAPointShowsItThere()
    {
        QFETCH(int, zoom);
        QFETCH(QPointF, point);
        QFETCH(QSizeF, offset);
        EngineView shown(false, QSize(200, 100));
        QVERIFY(shown.rendered);
        shown.view.setCurrentViewZoom(zoom);
        QPointF position;
        // Computes the scroll position, as fractions of the scroll range, that puts point under
        // the view centre moved by offset at this zoom.
        CViewCoordinatesConverter::getXYCenter(&shown.view, shown.view.sceneRect(), offset, point, zoom, position);
        shown.view.changePreviewPosition(position.x(), position.y());

        const QPoint there(100 + int(offset.width()), 50 + int(offset.height()));
        // Two screen pixels of tolerance, in scene units: 2 at 100 %, and 2.0 * 100 / 200 = 1 at
        // 200 %.
        QVERIFY2(closeTo(shown.view.mapToScene(there), point, 2.0 * 100 / zoom),
                 qPrintable(QString("%1 %2").arg(shown.view.mapToScene(there).x()).arg(shown.view.mapToScene(there).y())));

        // And back: the press there is found at the point.
        QSizeF foundOffset;
        QPointF initialPoint;
        QPointF resultPoint;
        // Round trip: getPoints on the same view position must return the offset given and the
        // point asked for.
        CViewCoordinatesConverter::getPoints(m_engine, &shown.view, there, foundOffset, initialPoint, resultPoint);
        QCOMPARE(foundOffset, offset);
        QVERIFY(closeTo(resultPoint, point, 2.0 * 100 / zoom));
    }

    // Positions run from 0 to 1 across the scroll range. In the 200 x 100 view, centring x = 400
    // of the 400-wide picture would need scrolling past the end, so it is held at 1; y = 150 is
    // the picture's middle, giving 0.5.
    void thePositionStaysInTheScrollRange_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QPointF>("position");
        QTest::newRow("the right border") << QPointF(400, 150) << QPointF(1, 0.5);
        QTest::newRow("the top left corner") << QPointF(0, 0) << QPointF(0, 0);
        QTest::newRow("the bottom border") << QPointF(200, 300) << QPointF(0.5, 1);
    }

    void thePositionStaysInTheScrollRange()
    {
        QFETCH(QPointF, point);
        QFETCH(QPointF, position);
        EngineView shown(false, QSize(200, 100));
        QPointF found;
        CViewCoordinatesConverter::getXYCenter(&shown.view, shown.view.sceneRect(), QSizeF(0, 0), point, 100, found);
        QCOMPARE(found, position);
    }

    // The 400-wide picture fits in the 600-wide view, so there is nothing to scroll horizontally
    // and every x gives the middle position 0.5.
    void aPictureNarrowerThanTheViewIsCentred()
    {
        EngineView shown(false, QSize(600, 100));
        for (const QPointF& point : {QPointF(0, 150), QPointF(400, 150), QPointF(123, 150)}) {
            QPointF found;
            CViewCoordinatesConverter::getXYCenter(&shown.view, shown.view.sceneRect(), QSizeF(0, 0), point, 100,
                                                   found);
            QCOMPARE(found.x(), 0.5);
        }
    }

    void theResultPointIsCountedFromTheCrop()
    {
        // The result keeps the quarter from (100, 50) to (300, 200).
        QSignalSpy preview(m_engine, &CProcessEngine::loResResultImageProcessed);
        // CropRect is in fractions of the picture: 0.25 * 400 = 100 and 50 / 300 * 300 = 50 for
        // the corner, 0.5 * 400 = 200 by 0.5 * 300 = 150 for the size.
        m_engine->addCEDictionaryParameters(dictionaryOf(
            {{"CropActive", true}, {"CropAuto", false}, {"CropRect", realArray({0.25, 50 / 300.0, 0.5, 0.5})}}));
        QVERIFY(preview.wait(kRenderTimeout));
        QVERIFY(waitForEngine(*m_engine));

        EngineView shown(false, QSize(600, 500));
        QVERIFY(shown.rendered);
        shown.view.setCurrentViewZoom(100);
        QCOMPARE(shown.scene.sceneRect(), QRectF(0, 0, 200, 150));
        const QPoint corner = shown.view.mapFromScene(QPointF(0, 0));
        // The 200 x 150 result is centred in the 600 x 500 view: ((600 - 200) / 2, (500 - 150) /
        // 2) = (200, 175).
        QCOMPARE(corner, QPoint(200, 175));

        QSizeF offset;
        QPointF initialPoint;
        QPointF resultPoint;
        CViewCoordinatesConverter::getPoints(m_engine, &shown.view, corner, offset, initialPoint, resultPoint);
        QCOMPARE(resultPoint, QPointF(0, 0));
        QVERIFY(closeTo(initialPoint, QPointF(100, 50), 1));

        // Left of the crop and below its top: no negative coordinate.
        CViewCoordinatesConverter::getPoints(m_engine, &shown.view, QPointF(150, 300), offset, initialPoint,
                                             resultPoint);
        // The press (150, 300) maps to the scene point (-50, 125). x is held at 0 in the result,
        // while the initial picture gets (-50 + 100, 125 + 50) = (50, 175).
        QCOMPARE(resultPoint, QPointF(0, 125));
        QVERIFY(closeTo(initialPoint, QPointF(50, 175), 1));

        // A point of the cropped result scene is found in the initial picture past the crop's corner.
        QPointF mapped;
        CViewCoordinatesConverter::mapPointToOtherImage(m_engine, &shown.view, QPointF(30, 20), mapped);
        // (30, 20) plus the crop corner (100, 50) gives (130, 70).
        QVERIFY(closeTo(mapped, QPointF(130, 70), 1));

        // The crop is removed again because the tests that follow expect the uncropped picture.
        QSignalSpy uncropped(m_engine, &CProcessEngine::loResResultImageProcessed);
        m_engine->addCEDictionaryParameters(dictionaryOf({{"CropActive", false}}));
        QVERIFY(uncropped.wait(kRenderTimeout));
    }

    // With no correction, mapping between the pictures in either direction must return the same
    // point within half a pixel.
    void aPointIsMappedIntoTheOtherPicture()
    {
        EngineView before(true, QSize(200, 100));
        EngineView after(false, QSize(200, 100));
        QPointF mapped;
        CViewCoordinatesConverter::mapPointToOtherImage(m_engine, &before.view, QPointF(123, 45), mapped);
        QVERIFY(closeTo(mapped, QPointF(123, 45), 0.5));
        CViewCoordinatesConverter::mapPointToOtherImage(m_engine, &after.view, QPointF(12, 34), mapped);
        QVERIFY(closeTo(mapped, QPointF(12, 34), 0.5));
    }

    // The 7s are sentinels: with no engine, getPoints must leave its outputs as they were.
    void withoutAnEngineNothingIsComputed()
    {
        EngineView shown(false, QSize(200, 100));
        QSizeF offset(7, 7);
        QPointF initialPoint(7, 7);
        QPointF resultPoint(7, 7);
        CViewCoordinatesConverter::getPoints(nullptr, &shown.view, QPointF(1, 1), offset, initialPoint, resultPoint);
        QCOMPARE(offset, QSizeF(7, 7));
        QCOMPARE(resultPoint, QPointF(7, 7));
    }
};

// Returns the factory that testObject builds for this class.
TestObjectFactory converterTests()
{
    return testObject<TestConverter>();
}

#include "tst_converter.moc"
