// The geometry helpers of the on-picture handles, against cases worked out
// by hand.

#include "qzBaseCorrection/onImageGeometry.h"

#include <QtTest>

// Lets `std::optional<QPointF>` serve as a test data column.
Q_DECLARE_METATYPE(std::optional<QPointF>)

namespace {

const QRectF kSquare(0, 0, 100, 100);

} // namespace

class TestOnImageGeometry : public QObject
{
    Q_OBJECT

private slots:
    void projection_data()
    {
        QTest::addColumn<QLineF>("line");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QPointF>("foot");
        QTest::newRow("horizontal") << QLineF(0, 5, 10, 5) << QPointF(3, 9) << QPointF(3, 5);
        QTest::newRow("vertical") << QLineF(2, 0, 2, 10) << QPointF(7, 4) << QPointF(2, 4);
        // Projecting (10, 0) on direction (1, 1) gives t = 10/2 = 5, which is (5, 5).
        QTest::newRow("diagonal") << QLineF(0, 0, 10, 10) << QPointF(10, 0) << QPointF(5, 5);
        // The foot lies on the infinite line and is not clamped to the segment's ends.
        QTest::newRow("beyond the segment") << QLineF(0, 0, 10, 10) << QPointF(20, 20) << QPointF(20, 20);
        // Direction (1, 3): t = (10·1 + 0·3)/(1 + 9) = 1, which gives (1, 3).
        QTest::newRow("steep") << QLineF(0, 0, 1, 3) << QPointF(10, 0) << QPointF(1, 3);
    }

    void projection()
    {
        QFETCH(QLineF, line);
        QFETCH(QPointF, point);
        QFETCH(QPointF, foot);
        const QPointF projected = projectPointOnLine(line, point);
        // The comparison allows 1e-9 for floating point error.
        QVERIFY2(pointsDistance(projected, foot) < 1e-9,
                 qPrintable(QString("(%1, %2)").arg(projected.x()).arg(projected.y())));
    }

    // Within 6 units of an outline counts as on it, also a little beyond a
    // segment's ends.
    void sixUnitsOfSlack_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("inside");
        QTest::newRow("5.9 off the segment") << "segment" << QPointF(50, 5.9) << true;
        // The 6-unit slack is exclusive: 5.9 passes and exactly 6 fails.
        QTest::newRow("6 off the segment") << "segment" << QPointF(50, 6) << false;
        QTest::newRow("5 beyond the segment's end") << "segment" << QPointF(105, 0) << true;
        QTest::newRow("7 beyond the segment's end") << "segment" << QPointF(107, 0) << false;
        QTest::newRow("3 outside the right side") << "rect" << QPointF(103, 50) << true;
        QTest::newRow("7 outside the right side") << "rect" << QPointF(107, 50) << false;
        QTest::newRow("inside by the fill rule") << "rect" << QPointF(50, 50) << true;
        // (105, 105) is about 7.07 from the corner, yet it passes, so the rectangle's slack
        // applies per axis and not as a distance from the outline.
        QTest::newRow("outside a corner diagonally") << "rect" << QPointF(105, 105) << true;
        QTest::newRow("empty polygon") << "empty" << QPointF(0, 0) << false;
    }

    void sixUnitsOfSlack()
    {
        QFETCH(QString, shape);
        QFETCH(QPointF, point);
        QFETCH(bool, inside);
        if (shape == "segment")
            QCOMPARE(isPointOnSegment(QLineF(0, 0, 100, 0), point), inside);
        else if (shape == "rect")
            QCOMPARE(isPointInRect(kSquare, point), inside);
        else
            QCOMPARE(isPointInPolygon(QPolygonF(), point), inside);
    }

    void rectContainsEveryPoint()
    {
        // An empty list is contained.
        QVERIFY(rectContainsPoints(kSquare, {}));
        // y = 104 is 4 below the bottom, which is within the slack; 107 in the next case is not.
        QVERIFY(rectContainsPoints(kSquare, {{1, 1}, {99, 104}}));
        QVERIFY(!rectContainsPoints(kSquare, {{1, 1}, {99, 107}}));
    }

    void nearestPoints_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<std::optional<QPointF>>("expected");
        QTest::newRow("side, point beside it") << "sides" << kSquare << QPointF(150, 40)
                                               << std::optional<QPointF>(QPointF(100, 40));
        // The side variant takes only feet that fall within a side's extent. A point past a corner
        // has none, whereas the outline variant below gives the corner.
        QTest::newRow("side, point off a corner") << "sides" << kSquare << QPointF(150, 150)
                                                  << std::optional<QPointF>();
        QTest::newRow("outline, point off a corner") << "outline" << kSquare << QPointF(150, 150)
                                                     << std::optional<QPointF>(QPointF(100, 100));
        QTest::newRow("side of an empty rectangle") << "sides" << QRectF(10, 10, 0, 50) << QPointF(20, 20)
                                                    << std::optional<QPointF>();
        // From (70, 50) the right side is nearest, at 30, against 70 to the left and 50 to the top
        // and bottom.
        QTest::newRow("side, point inside") << "sides" << kSquare << QPointF(70, 50)
                                            << std::optional<QPointF>(QPointF(100, 50));
        // The picture's real top-left corner is an answer, not "none".
        QTest::newRow("outline, the origin itself") << "outline" << kSquare << QPointF(-10, 0)
                                                    << std::optional<QPointF>(QPointF(0, 0));
    }

    void nearestPoints()
    {
        QFETCH(QString, function);
        QFETCH(QRectF, rect);
        QFETCH(QPointF, point);
        QFETCH(std::optional<QPointF>, expected);
        const std::optional<QPointF> found =
            function == "sides" ? findNearestPointOnRectSides(rect, point) : findNearestPointOnRect(rect, point);
        QCOMPARE(found.has_value(), expected.has_value());
        if (expected)
            QCOMPARE(*found, *expected);
        // The plain variants return a default `QPointF`, that is (0, 0), when nothing is found, so
        // only the optional ones tell that apart from a real answer at the origin.
        const QPointF plain = function == "sides" ? nearestPointOnRectSides(rect, point) : nearestPointOnRect(rect, point);
        QCOMPARE(plain, expected.value_or(QPointF()));
    }

    // A point on a segment takes that segment's foot, the first in order,
    // not the nearest; among feet at equal distance the earlier one wins.
    void nearestPointOnSegments()
    {
        const QVector<QLineF> segments{QLineF(0, 0, 10, 0), QLineF(0, 20, 100, 20), QLineF(200, 0, 200, 10),
                                       QLineF(0, 25, 100, 25)};
        // (50, 23) is 3 from the segment at y = 20 and 2 from the one at y = 25. The earlier one
        // in the list wins.
        QCOMPARE(nearestPointOnLines(segments, QPointF(50, 23)), QPointF(50, 20));

        const QVector<QLineF> parallel{QLineF(0, 0, 100, 0), QLineF(0, 40, 100, 40)};
        // Both feet are 20 away, so the first one, (50, 0), is returned.
        QCOMPARE(nearestPointOnLines(parallel, QPointF(50, 20)), QPointF(50, 0));
        QVERIFY(!findNearestPointOnLines({}, QPointF(1, 1)));
        QVERIFY(!findNearestPointOnPolygon({}, QPointF(1, 1)));
        QCOMPARE(nearestPointOnPolygon({}, QPointF(1, 1)), QPointF());
    }

    void unconstrainedRatio_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<qreal>("result");
        // Only exactly -1 becomes 0; -1.001 passes through unchanged.
        QTest::newRow("unconstrained") << -1.0 << 0.0;
        QTest::newRow("near unconstrained") << -1.001 << -1.001;
        QTest::newRow("a ratio") << 0.75 << 0.75;
    }

    void unconstrainedRatio()
    {
        QFETCH(qreal, ratio);
        QFETCH(qreal, result);
        QCOMPARE(unconstrainedRatioToZero(ratio), result);
    }
};

QObject* createOnImageGeometryTests()
{
    return new TestOnImageGeometry;
}

#include "tst_onImageGeometry.moc"
