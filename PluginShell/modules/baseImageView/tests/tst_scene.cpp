// The preview scene: what the engine renders becomes the scene's pictures,
// the low-resolution one scaled to the full size, the sharp part at its place.

#include "baseImageView/baseGraphicsScene.h"
#include "viewTestPictures.h"
#include "viewTestPixels.h"
#include "viewTests.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The scene's picture items, from the bottom of the stack up.
QList<QGraphicsPixmapItem*> pictureItems(QGraphicsScene& scene)
{
    // Only pixmap items are kept, so rectangles and other tool items are skipped; with ascending
    // order, index 0 is the lowest picture (the preview) and the sharp part, when present, comes
    // after it.
    QList<QGraphicsPixmapItem*> pictures;
    for (QGraphicsItem* item : scene.items(Qt::AscendingOrder))
        if (auto* picture = qgraphicsitem_cast<QGraphicsPixmapItem*>(item))
            pictures.append(picture);
    return pictures;
}

// The image is filled with magenta first, so any pixel the scene leaves unpainted stands out; the
// target is the image's own rectangle, so one scene unit of the region lands on one image pixel.
QImage renderSceneRegion(QGraphicsScene& scene, const QRect& region)
{
    QImage image(region.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    scene.render(&painter, QRectF(image.rect()), region);
    return image;
}

} // namespace

// Every test builds its own scenes, but the engine comes from the shared test application, so
// renders and settings made in one test can reach the next unless cleanup resets them.
class TestScene : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    CProcessEngine* m_engine = nullptr;

private slots:
    void initTestCase()
    {
        m_engine = testApplication()->engine();
        QVERIFY(m_folder.isValid());
    }

    // Waiting here keeps a render still running from reaching a later test's scenes; the zoom
    // source is put back because aSharpPartLandsAtItsRectangleOverThePreview replaces it with one
    // returning 100.
    void cleanup()
    {
        QVERIFY(waitForEngine(*m_engine));
        m_engine->setViewZoomSource([] { return 24; });
    }

    // The two scenes differ only in their constructor flag, and neither is fed by hand here; the
    // test expects both to be filled from the engine once the picture opens.
    void theEnginesPictureFillsTheScene()
    {
        CBaseGraphicsScene after(false);
        CBaseGraphicsScene before(true);
        QVERIFY(after.isImageEmpty());
        QVERIFY(!after.isFirstLoResImageReceived());

        // Wider than the engine's previews: the preview is rendered at half size.
        const QString path = m_folder.filePath("quartered.jpg");
        QVERIFY(writePicture(path, quarteredPicture(2400, 240)));
        QVERIFY(openInEngine(*m_engine, path));

        // The 2400 by 240 picture comes back as a 1200 by 120 pixmap stretched by two to the full
        // scene rectangle; each sample point lies well inside one 1200 by 120 quadrant, e.g. (300,
        // 30) in the top left and (2100, 210) in the bottom right.
        for (CBaseGraphicsScene* scene : {&after, &before}) {
            QCOMPARE(scene->sceneRect(), QRectF(0, 0, 2400, 240));
            QVERIFY(!scene->isImageEmpty());
            QVERIFY(scene->isFirstLoResImageReceived());
            const QList<QGraphicsPixmapItem*> pictures = pictureItems(*scene);
            QCOMPARE(pictures.size(), 1);
            QCOMPARE(pictures.first()->pixmap().size(), QSize(1200, 120));
            QCOMPARE(pictures.first()->sceneBoundingRect(), QRectF(0, 0, 2400, 240));

            const QImage shown = renderSceneRegion(*scene, QRect(0, 0, 2400, 240));
            QVERIFY(near(shown.pixel(300, 30), Qt::red));
            QVERIFY(near(shown.pixel(2100, 30), Qt::green));
            QVERIFY(near(shown.pixel(300, 210), Qt::blue));
            QVERIFY(near(shown.pixel(2100, 210), Qt::yellow));
        }
    }

    void aSharpPartLandsAtItsRectangleOverThePreview()
    {
        CBaseGraphicsScene after(false);
        const QString path = m_folder.filePath("striped.jpg");
        QVERIFY(writePicture(path, stripedPicture(2400, 240)));
        QVERIFY(openInEngine(*m_engine, path));

        // A zoom of 100 makes the engine render the requested rectangle at full size, so the sharp
        // pixmap is expected to need no scaling.
        m_engine->setViewZoomSource([] { return 100; });
        QSignalSpy sharp(m_engine, &CProcessEngine::hiResResultImageProcessed);
        m_engine->processHiResImage(false, "view", QRect(1000, 40, 300, 100));
        QVERIFY(sharp.wait(kRenderTimeout));

        const QList<QGraphicsPixmapItem*> pictures = pictureItems(after);
        QCOMPARE(pictures.size(), 2);
        QCOMPARE(pictures.last()->sceneBoundingRect(), QRectF(1000, 40, 300, 100));
        QCOMPARE(after.sceneRect(), QRectF(0, 0, 2400, 240));

        // The preview, shrunk to half, shows the one-pixel stripes as grey;
        // the sharp part shows them, exactly within its rectangle.
        const QImage shown = renderSceneRegion(after, QRect(900, 0, 500, 240));
        const int left = 100;
        // Row 90 lies inside the sharp part and rows 20 and 200 outside it; the 2-pixel margins
        // skip the columns at its edges, where smoothing mixes both pictures.
        QVERIFY(sharpness(shown, 90, left + 2, left + 298) > 150);
        QVERIFY(sharpness(shown, 90, 10, left - 2) < 40);
        QVERIFY(sharpness(shown, 90, left + 302, 490) < 40);
        QVERIFY(sharpness(shown, 20, left + 2, left + 298) < 40);
        QVERIFY(sharpness(shown, 200, left + 2, left + 298) < 40);
    }

    // The rendered block is stretched to the announced size in each direction on its own: 100 by
    // 50 to 300 by 100 is a factor of 3 across and 2 down.
    void theLowResolutionPictureIsScaledToTheAnnouncedSize_data()
    {
        QTest::addColumn<QSize>("announced");
        QTest::addColumn<QSize>("rendered");
        QTest::newRow("a fifth") << QSize(3000, 2000) << QSize(600, 400);
        QTest::newRow("full size") << QSize(640, 480) << QSize(640, 480);
        QTest::newRow("unequal directions") << QSize(300, 100) << QSize(100, 50);
    }

    void theLowResolutionPictureIsScaledToTheAnnouncedSize()
    {
        QFETCH(QSize, announced);
        QFETCH(QSize, rendered);
        CBaseGraphicsScene scene(false);
        scene.changeSceneSize(announced);
        scene.onLoResImageProcessed(solidPixels(rendered.width(), rendered.height(), Qt::gray), announced);
        QCOMPARE(scene.sceneRect(), QRectF(QPointF(0, 0), QSizeF(announced)));
        const QGraphicsPixmapItem* picture = pictureItems(scene).value(0);
        QVERIFY(picture);
        // The preview is expected at z 100 with smooth scaling, below the sharp part's z 200
        // checked further down.
        QCOMPARE(picture->zValue(), 100.0);
        QCOMPARE(picture->transformationMode(), Qt::SmoothTransformation);
        QCOMPARE(picture->sceneBoundingRect(), QRectF(QPointF(0, 0), QSizeF(announced)));
    }

    // The rectangle is always 200 by 100; a block rendered at 100 by 50 is expected to get a scale
    // of 2, one at full size a scale of 1.
    void theSharpPartIsScaledOnlyWhenRenderedSmaller_data()
    {
        QTest::addColumn<QSize>("rendered");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("full size") << QSize(200, 100) << 1.0;
        QTest::newRow("half size") << QSize(100, 50) << 2.0;
    }

    void theSharpPartIsScaledOnlyWhenRenderedSmaller()
    {
        QFETCH(QSize, rendered);
        QFETCH(qreal, scale);
        CBaseGraphicsScene scene(false);
        scene.changeSceneSize(QSize(1000, 800));
        scene.onLoResImageProcessed(solidPixels(500, 400, Qt::gray), QSize(1000, 800));
        scene.onHiResImageProcessed(solidPixels(rendered.width(), rendered.height(), Qt::white),
                                    QRect(300, 200, 200, 100), QSize(200, 100));
        const QGraphicsPixmapItem* sharp = pictureItems(scene).value(1);
        QVERIFY(sharp);
        QCOMPARE(sharp->zValue(), 200.0);
        QCOMPARE(sharp->pos(), QPointF(300, 200));
        QCOMPARE(sharp->transform().m11(), scale);
        QCOMPARE(sharp->transform().m22(), scale);
        QCOMPARE(sharp->sceneBoundingRect(), QRectF(300, 200, 200, 100));
    }

    // Announcing the same size again keeps the sharp part; only a different size removes it, while
    // the preview stays until a new one arrives.
    void onlyANewSizeDropsTheSharpPart()
    {
        CBaseGraphicsScene scene(true);
        scene.changeSceneSize(QSize(400, 300));
        scene.onLoResImageProcessed(solidPixels(400, 300, Qt::gray), QSize(400, 300));
        scene.onHiResImageProcessed(solidPixels(100, 100, Qt::white), QRect(0, 0, 100, 100), QSize(100, 100));
        QCOMPARE(pictureItems(scene).size(), 2);

        scene.changeSceneSize(QSize(400, 300));
        QCOMPARE(pictureItems(scene).size(), 2);

        scene.changeSceneSize(QSize(300, 400));
        QCOMPARE(pictureItems(scene).size(), 1);
        // The scene rectangle follows with the next preview.
        QCOMPARE(scene.sceneRect(), QRectF(0, 0, 400, 300));
        scene.onLoResImageProcessed(solidPixels(300, 400, Qt::gray), QSize(300, 400));
        QCOMPARE(scene.sceneRect(), QRectF(0, 0, 300, 400));
    }

    // A null block, a zero width and a zero height are each fed to both handlers and must all be
    // ignored.
    void emptyPixelsChangeNothing_data()
    {
        QTest::addColumn<PixelDataPtr>("pixels");
        QTest::newRow("no block") << PixelDataPtr();
        QTest::newRow("no width") << solidPixels(0, 10, Qt::gray);
        QTest::newRow("no height") << solidPixels(10, 0, Qt::gray);
    }

    void emptyPixelsChangeNothing()
    {
        QFETCH(PixelDataPtr, pixels);
        CBaseGraphicsScene scene(false);
        scene.changeSceneSize(QSize(100, 100));
        scene.onLoResImageProcessed(pixels, QSize(100, 100));
        scene.onHiResImageProcessed(pixels, QRect(0, 0, 10, 10), QSize(10, 10));
        QVERIFY(scene.isImageEmpty());
        // The flag stays unset too, so an ignored block does not count as the first preview.
        QVERIFY(!scene.isFirstLoResImageReceived());
        QVERIFY(pictureItems(scene).isEmpty());
    }

    // With only pictures in the scene, the tools pixmap is fully transparent over the requested 50
    // by 40 region.
    void theToolsPictureHoldsOnlyTheTools()
    {
        CBaseGraphicsScene scene(false);
        scene.changeSceneSize(QSize(100, 80));
        scene.onLoResImageProcessed(solidPixels(100, 80, Qt::white), QSize(100, 80));
        scene.onHiResImageProcessed(solidPixels(50, 40, Qt::white), QRect(0, 0, 50, 40), QSize(50, 40));

        const QPixmap empty = scene.getToolsPixmap(QRect(0, 0, 50, 40));
        QCOMPARE(empty.size(), QSize(50, 40));
        const QImage emptyImage = empty.toImage();
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 50; ++x)
                QCOMPARE(qAlpha(emptyImage.pixel(x, y)), 0);

        auto* tool = scene.addRect(QRectF(20, 10, 10, 10), QPen(Qt::NoPen), QBrush(Qt::red));
        tool->setZValue(300);
        // The region starts at scene x 10, so image (15, 15) is scene (25, 15), inside the red
        // tool at (20, 10) sized 10 by 10; image (5, 5) and (40, 30) fall outside it.
        const QImage tools = scene.getToolsPixmap(QRect(10, 0, 50, 40)).toImage();
        QVERIFY(near(tools.pixel(15, 15), Qt::red, 0));
        QCOMPARE(qAlpha(tools.pixel(15, 15)), 255);
        QCOMPARE(qAlpha(tools.pixel(5, 5)), 0);
        QCOMPARE(qAlpha(tools.pixel(40, 30)), 0);

        // After the tools pixmap is taken, every picture item is still visible.
        for (const QGraphicsPixmapItem* picture : pictureItems(scene))
            QVERIFY(picture->isVisible());
    }

    // A reset must leave the scene as before the first preview, so a following picture of the same
    // size counts as the first again.
    void aResetEmptiesTheSceneForTheNextPicture()
    {
        CBaseGraphicsScene scene(false);
        scene.changeSceneSize(QSize(640, 480));
        scene.onLoResImageProcessed(solidPixels(640, 480, Qt::gray), QSize(640, 480));
        scene.onHiResImageProcessed(solidPixels(64, 48, Qt::gray), QRect(0, 0, 64, 48), QSize(64, 48));
        QSignalSpy rectChanged(&scene, &QGraphicsScene::sceneRectChanged);

        scene.doResetBeforeOpen();
        QVERIFY(scene.isImageEmpty());
        QVERIFY(!scene.isFirstLoResImageReceived());
        QVERIFY(pictureItems(scene).isEmpty());
        QVERIFY(scene.sceneRect().isEmpty());
        QCOMPARE(scene.sceneRect().topLeft(), QPointF(0, 0));
        // The reset changes the scene rectangle exactly once.
        QCOMPARE(rectChanged.count(), 1);

        // A picture of the same size sets the scene rectangle again.
        scene.onLoResImageProcessed(solidPixels(640, 480, Qt::gray), QSize(640, 480));
        QVERIFY(scene.isFirstLoResImageReceived());
        QCOMPARE(scene.sceneRect(), QRectF(0, 0, 640, 480));
    }
};

// The factory hands this test class to the shared test runner.
TestObjectFactory sceneTests()
{
    return testObject<TestScene>();
}

#include "tst_scene.moc"
