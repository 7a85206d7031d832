// The crop frame on the after scene: its fit to the scene, the ratio applied
// to it, its saved state, and the rules by which drags of its handles and of
// the frame itself change it, with the engine's point mapping plain and
// bent by a rotation.

#include "cropSession.h"

#include "qzBaseCorrection/onImageGeometry.h"

namespace {

const QSize kPicture(800, 600);

// The positions of the eight handles, in the controller's order.
QVector<QPointF> handlePositions(const CropSession& session)
{
    QVector<QPointF> positions;
    for (CCropPoint* point : session.frame()->cropPoints())
        positions.append(point->pos());
    return positions;
}

QVector<QPointF> expectedHandles(const QRectF& r)
{
    const QPointF c = r.center();
    return {r.topLeft(), QPointF(c.x(), r.top()), r.topRight(), QPointF(r.left(), c.y()),
            QPointF(r.right(), c.y()), r.bottomLeft(), QPointF(c.x(), r.bottom()), r.bottomRight()};
}

bool fuzzyRect(const QRectF& actual, const QRectF& expected, qreal tolerance = 1e-6)
{
    return qAbs(actual.left() - expected.left()) <= tolerance && qAbs(actual.top() - expected.top()) <= tolerance
           && qAbs(actual.width() - expected.width()) <= tolerance
           && qAbs(actual.height() - expected.height()) <= tolerance;
}

QString describe(const QRectF& r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A turn of the picture by the perspective tool's horizon: the scene and the
// uncorrected picture no longer share coordinates.
bool rotatePicture(double degrees)
{
    Orvo::Dictionary rotation;
    rotation.SetValueForKey("KeystoningActive", true);
    rotation.SetValueForKey("KeystoningHorizon", degrees);
    return renderAfter([&] { cropEngine()->addCEDictionaryParameters(rotation); });
}

} // namespace

#define QCOMPARE_RECT(actual, expected)                                                                        \
    QVERIFY2(fuzzyRect(actual, expected), qPrintable(describe(actual) + " instead of " + describe(expected)))

class TestCropFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(engineApplication()->openPicture(kPicture)); }

    // The frame on a quarter of the picture: handles on its corners and edge
    // middles, the grid at its thirds, the edges kept as fractions.
    void aCropRectIsLaidOutOnTheScene()
    {
        CropSession session;
        QVERIFY(session.opened);
        QCOMPARE(session.after.scene.sceneRect(), QRectF(QPointF(0, 0), kPicture));
        QSignalSpy changed(session.frame(), &CCropGraphicsRect::cropRectChanged);

        session.frame()->setCropRect(0.25, 0.25, 0.75, 0.75);
        const QRectF expected(200, 150, 400, 300);
        QCOMPARE(session.frameRect(), expected);
        QCOMPARE(handlePositions(session), expectedHandles(expected));
        QCOMPARE(changed.last().at(0).toRectF(), expected);
        const NormalizedCropRect edges = session.frame()->normalizedCropRect();
        QCOMPARE(edges, (NormalizedCropRect{0.25, 0.25, 0.75, 0.75}));

        QList<QLineF> grid;
        for (QGraphicsItem* item : session.host->afterSceneItemsGroup(CorrectionId::Crop)->childItems())
            if (auto* line = dynamic_cast<QGraphicsLineItem*>(item))
                grid.append(line->line());
        QCOMPARE(grid, QList<QLineF>({QLineF(200, 250, 600, 250), QLineF(200, 350, 600, 350),
                                      QLineF(200 + 400.0 / 3, 150, 200 + 400.0 / 3, 450),
                                      QLineF(200 + 800.0 / 3, 150, 200 + 800.0 / 3, 450)}));
    }

    // The largest frame of the ratio inside the current one, about its
    // centre, at least the minimum high and wide, kept inside the scene.
    void aRatioIsFittedIntoTheFrame_data()
    {
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("landscape 2") << QRectF(200, 150, 400, 300) << 2.0 << QRectF(200, 200, 400, 200);
        QTest::newRow("portrait 0.5") << QRectF(200, 150, 400, 300) << 0.5 << QRectF(325, 150, 150, 300);
        QTest::newRow("10 on a small square") << QRectF(80, 60, 100, 100) << 10.0 << QRectF(0, 94, 320, 32);
        QTest::newRow("none yet: the square") << QRectF(200, 150, 400, 300) << 0.0 << QRectF(250, 150, 300, 300);
        QTest::newRow("free: unchanged") << QRectF(200, 150, 400, 300) << -1.0 << QRectF(200, 150, 400, 300);
    }
    void aRatioIsFittedIntoTheFrame()
    {
        QFETCH(QRectF, frame);
        QFETCH(qreal, ratio);
        QFETCH(QRectF, expected);
        CropSession session;
        session.placeFrame(frame);
        session.frame()->setCropRatioAndMoveRect(ratio);
        QCOMPARE_RECT(session.frameRect(), expected);
        QCOMPARE(session.frame()->aspectRatio(), ratio);
        for (CCropPoint* point : session.frame()->cropPoints())
            QCOMPARE(point->cropRatioValue(), ratio == -1.0 ? 0.0 : ratio);
    }

    // A new picture size keeps the crop's edges, or, for a manual crop of a
    // fixed ratio being edited, a centred frame of that ratio; a scene below
    // the minimum gets the minimum at its top-left. Nothing of it is the user's move.
    void aNewPictureSizeRefitsTheFrame_data()
    {
        QTest::addColumn<bool>("manualRatio");
        QTest::addColumn<QRectF>("newScene");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("edges kept") << false << QRectF(0, 0, 1000, 500) << QRectF(0, 0, 1000, 500);
        QTest::newRow("ratio kept") << true << QRectF(0, 0, 1000, 500)
                                    << QRectF((1000 - 4000.0 / 9) / 2, (500 - 1000.0 / 3) / 2, 4000.0 / 9, 1000.0 / 3);
        QTest::newRow("below the minimum") << false << QRectF(0, 0, 20, 20) << QRectF(0, 0, 32, 32);
    }
    void aNewPictureSizeRefitsTheFrame()
    {
        QFETCH(bool, manualRatio);
        QFETCH(QRectF, newScene);
        QFETCH(QRectF, expected);
        CropSession session;
        if (manualRatio) {
            session.cropByHand();
            session.crop->setRatio(4.0 / 3.0);
            QCOMPARE(session.frameRect(), QRectF(0, 0, 800, 600));
        }
        QSignalSpy moved(session.frame(), &CCropGraphicsRect::cropRectMoved);
        session.after.scene.setSceneRect(newScene);
        QCOMPARE_RECT(session.frameRect(), expected);
        QCOMPARE(moved.count(), 0);
    }

    // A state written on one scene restores proportionally on another, and
    // silently.
    void aSavedFrameRestoresOnAnotherSceneSize()
    {
        CropSession session;
        session.placeFrame(QRectF(200, 150, 400, 300));
        session.frame()->setCropRatio(4.0 / 3.0);
        const QByteArray state = session.frame()->toByteArray();
        session.frame()->setCropRect(0, 0, 1, 1);
        session.frame()->setCropRatio(-1);
        session.after.scene.setSceneRect(0, 0, 400, 300);

        QSignalSpy changed(session.frame(), &CCropGraphicsRect::cropRectChanged);
        session.frame()->restoreState(state);
        QCOMPARE(session.frameRect(), QRectF(100, 75, 200, 150));
        QCOMPARE(session.frame()->aspectRatio(), 4.0 / 3.0);
        QCOMPARE(handlePositions(session), expectedHandles(QRectF(100, 75, 200, 150)));
        QCOMPARE(changed.count(), 0);
    }

    // Handle drags and frame moves, with the engine's mapping plain or
    // turned by 8 degrees (where "Constrain to image" holds the frame inside
    // the turned picture's outline).
    void theDraggingRules_data()
    {
        QTest::addColumn<double>("rotation");
        QTest::newRow("plain mapping") << 0.0;
        QTest::newRow("turned picture") << 8.0;
    }
    void theDraggingRules()
    {
        QFETCH(double, rotation);
        CropSession session;
        QVERIFY(rotatePicture(rotation));
        session.fitSceneToPicture();
        session.cropByHand();
        const QSizeF canvas = cropEngine()->getCashedSizeOfProcessedResultImage();
        const QRectF start(canvas.width() / 2 - 100, canvas.height() / 2 - 50, 200, 100);

        // Free ratio: a corner dragged off the canvas slides along its edge.
        session.crop->setRatio(-1);
        session.placeFrame(start);
        session.handle("CropRightBottom")->moveByScript(QPointF(canvas.width() + 200, start.bottom() + 100));
        QCOMPARE_RECT(session.frameRect(), QRectF(start.topLeft(), QPointF(canvas.width(), start.bottom() + 100)));

        // Past the opposite corner: the minimum, its far edges where they were.
        session.placeFrame(start);
        session.handle("CropLeftTop")->moveByScript(start.bottomRight() + QPointF(50, 50));
        QCOMPARE_RECT(session.frameRect(), QRectF(start.right() - 32, start.bottom() - 32, 32, 32));

        // Ratio 2: an edge drag grows the other side about the middle line;
        // a corner request beyond the canvas is refused.
        session.crop->setRatio(2);
        session.placeFrame(start);
        session.handle("CropMidleBottom")->moveByScript(QPointF(start.center().x(), start.bottom() + 50));
        const QRectF grown(start.left() - 50, start.top(), 300, 150);
        QCOMPARE_RECT(session.frameRect(), grown);
        session.handle("CropRightBottom")->moveByScript(QPointF(canvas.width() + 10, canvas.height() + 5));
        QCOMPARE_RECT(session.frameRect(), grown);

        // Dragged across the diagonal: the ratio turns to portrait from the
        // top-left anchor, and the engine is told the inverted ratio.
        session.crop->setRatio(1.5);
        session.placeFrame(QRectF(start.topLeft(), QSizeF(300, 200)));
        session.handle("CropRightBottom")->moveByScript(start.topLeft() + QPointF(100, 300));
        QCOMPARE_RECT(session.frameRect(), QRectF(start.topLeft(), QSizeF(200, 300)));
        QCOMPARE(session.frame()->aspectRatio(), 1 / 1.5);
        QCOMPARE(engineParameter("CropRatio"), double(float(1 / 1.5)));

        // The frame moves as asked while it stays on the canvas; a corner that
        // would leave it is put on the edge.
        session.crop->setRatio(-1);
        session.placeFrame(start);
        session.frame()->onMainRectPosChanged(start.topLeft() + QPointF(10, -20));
        QCOMPARE_RECT(session.frameRect(), start.translated(10, -20));
        session.frame()->onMainRectPosChanged(QPointF(canvas.width() - 150, start.top()));
        QCOMPARE_RECT(session.frameRect(), QRectF(canvas.width() - 200, start.top(), 200, 100));
    }

    // With "Constrain to image" the frame keeps inside the uncorrected
    // picture: a turn that would leave it is refused, a moved corner that
    // leaves it is put on its outline, and no corner ever takes the frame to
    // the scene's origin.
    void constrainedToTheTurnedPicture()
    {
        CropSession session;
        QVERIFY(rotatePicture(8));
        session.fitSceneToPicture();
        session.cropByHand();
        session.act(UserActivity::AdditionalControlTouched, QStringLiteral("constrainToImage"));
        QVERIFY(session.crop->isConstrainToImage());
        const QSizeF canvas = cropEngine()->getCashedSizeOfProcessedResultImage();
        const QRectF picture(QPointF(0, 0), cropEngine()->getOriginalImageSize());
        auto insidePicture = [&](const QRectF& frame) {
            return rectContainsPoints(picture, cropEngine()->mapPoints({frame.bottomLeft(), frame.bottomRight(),
                                                                         frame.topLeft(), frame.topRight()},
                                                                        4));
        };

        // A wide frame low in the picture cannot stand up there: standing, it
        // would reach below the turned picture's lower edge. The drag then
        // only resizes it along its diagonal, lying.
        session.crop->setRatio(4);
        const QRectF wide(canvas.width() / 2 - 120, canvas.height() / 2 + 100, 240, 60);
        session.placeFrame(wide);
        QVERIFY(insidePicture(session.frameRect()));
        const double engineRatio = engineParameter("CropRatio");
        session.handle("CropRightBottom")->moveByScript(wide.topLeft() + QPointF(10, 400));
        const QRectF lying = session.frameRect();
        QCOMPARE(lying.topLeft(), wide.topLeft());
        QCOMPARE(lying.width() / lying.height(), 4.0);
        QVERIFY(insidePicture(lying));
        QCOMPARE(session.frame()->aspectRatio(), 4.0);
        QCOMPARE(engineParameter("CropRatio"), engineRatio);
        // Higher up it stands.
        session.placeFrame(wide.translated(0, -200));
        session.handle("CropRightBottom")->moveByScript(wide.topLeft() + QPointF(10, 200));
        QCOMPARE_RECT(session.frameRect(), QRectF(wide.topLeft() - QPointF(0, 200), QSizeF(60, 240)));
        QCOMPARE(session.frame()->aspectRatio(), 0.25);

        // Moved towards the top-left corner, which the turn has cut away.
        session.crop->setRatio(-1);
        const QRectF small(canvas.width() / 2 - 50, canvas.height() / 2 - 50, 100, 100);
        session.placeFrame(small);
        session.frame()->onMainRectPosChanged(QPointF(0, 0));
        const QRectF snapped = session.frameRect();
        QVERIFY2(insidePicture(snapped), qPrintable(describe(snapped)));
        QVERIFY2(snapped.topLeft() != QPointF(0, 0) && snapped != small, qPrintable(describe(snapped)));
        QCOMPARE(snapped.size(), small.size());
    }

    // A request that arrives while the handles are being laid out, and one
    // by the mouse with the right button, change nothing.
    void requestsThatAreNotDrags()
    {
        CropSession session;
        session.cropByHand();
        session.crop->setRatio(-1);
        session.placeFrame(QRectF(200, 150, 400, 300));
        CCropPoint* corner = session.handle("CropRightBottom");
        session.after.drag(QPointF(600, 450), QPointF(700, 500), Qt::RightButton);
        QCOMPARE(session.frameRect(), QRectF(200, 150, 400, 300));
        QCOMPARE(corner->pos(), QPointF(600, 450));

        session.after.drag(QPointF(600, 450), QPointF(700, 500));
        QCOMPARE(session.frameRect(), QRectF(200, 150, 500, 350));
        QCOMPARE(session.undoTexts().last(), QString("Crop rect corner point moved"));
    }
};

QObject* createCropFrameTests()
{
    return new TestCropFrame;
}

#include "tst_cropFrame.moc"
