// Orientation arithmetic, the nearest border point of the picture and the
// tools' starting point sets.

#include "imageBorder.h"
#include "keystoningPointSets.h"
#include "recordingLogger.h"
#include "rotationGeometry.h"
#include "utilsDll/logging.h"

#include <QtTest>

// Tests of free geometry functions; the recording logger captures ASSERT_X reports, so a test can
// count them.
class TestEngineGeometryFunctions : public QObject
{
    Q_OBJECT

    RecordingLogger m_logger;

private slots:
    // Each test starts with the logger installed and emptied, so takeLines sees only that test's
    // reports.
    void init() { g_logger = &m_logger; m_logger.takeLines(); }
    void cleanup() { g_logger = nullptr; }

    void normalizedRectsTurnWithThePicture_data()
    {
        QTest::addColumn<int>("turns");
        QTest::addColumn<QRectF>("turned");
        const QRectF rect(0.1, 0.2, 0.3, 0.4);
        QTest::newRow("none") << 0 << rect;
        // One quarter turn: x = 1 - (0.2 + 0.4) = 0.4, y = 0.1, and width and height are
        // exchanged.
        QTest::newRow("quarter") << 1 << QRectF(0.4, 0.1, 0.4, 0.3);
        // Half turn: x = 1 - (0.1 + 0.3) = 0.6, y = 1 - (0.2 + 0.4) = 0.4, size unchanged.
        QTest::newRow("half") << 2 << QRectF(0.6, 0.4, 0.3, 0.4);
        // Three quarters: x = old y = 0.2, y = 1 - (0.1 + 0.3) = 0.6, size exchanged.
        QTest::newRow("three quarters") << 3 << QRectF(0.2, 0.6, 0.4, 0.3);
        // 5 % 4 = 1, so this row matches the quarter turn.
        QTest::newRow("full turn and a quarter") << 5 << QRectF(0.4, 0.1, 0.4, 0.3);
        // -1 % 4 is -1 in C++, which falls to the default and leaves the rectangle as it was.
        QTest::newRow("negative") << -1 << rect;
    }

    void normalizedRectsTurnWithThePicture()
    {
        QFETCH(int, turns);
        QFETCH(QRectF, turned);
        const QRectF result = rotateNormalizedRect(QRectF(0.1, 0.2, 0.3, 0.4), turns);
        // The subtractions from 1 may not give the decimal values exactly, so each side is
        // compared within 1e-12; the message prints what came out.
        QVERIFY2(qAbs(result.x() - turned.x()) < 1e-12 && qAbs(result.y() - turned.y()) < 1e-12
                     && qAbs(result.width() - turned.width()) < 1e-12
                     && qAbs(result.height() - turned.height()) < 1e-12,
                 qPrintable(QString("%1 %2 %3 %4").arg(result.x()).arg(result.y()).arg(result.width()).arg(result.height())));
    }

    void turningBackAndForthGivesTheRectBack()
    {
        const QRectF rect(0.15, 0.05, 0.5, 0.7);
        for (int turns = 0; turns < 4; ++turns) {
            // Turning by 4 - turns and then by turns adds up to a full turn; for 0 the first call
            // gets 4, which 4 % 4 makes no turn. Sizes are compared exactly because turns only
            // exchange them.
            const QRectF back = rotateNormalizedRect(rotateNormalizedRect(rect, 4 - turns), turns);
            QVERIFY2(qAbs(back.x() - rect.x()) < 1e-12 && qAbs(back.y() - rect.y()) < 1e-12
                         && back.size() == rect.size(),
                     qPrintable(QString::number(turns)));
        }
    }

    void normalizedRectsMirrorWithThePicture()
    {
        const QRectF mirrored = mirrorNormalizedRect(QRectF(0.1, 0.2, 0.3, 0.4));
        // x = 1 - (0.1 + 0.3) is computed, so it is compared with a tolerance; y and size pass
        // through untouched.
        QVERIFY(qAbs(mirrored.x() - 0.6) < 1e-12);
        QCOMPARE(mirrored.y(), 0.2);
        QCOMPARE(mirrored.size(), QSizeF(0.3, 0.4));
    }

    // What each EXIF orientation code shows: the stored picture mirrored or
    // not, then turned clockwise.
    void orientationCodesAsMirrorAndQuarterTurns_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("mirrored");
        QTest::addColumn<int>("turns");
        QTest::addColumn<bool>("reported");
        QTest::newRow("0, no orientation") << 0 << false << 0 << false;
        QTest::newRow("1, as stored") << 1 << false << 0 << false;
        QTest::newRow("2, mirrored") << 2 << true << 0 << false;
        QTest::newRow("3, half turn") << 3 << false << 2 << false;
        QTest::newRow("4, upside down") << 4 << true << 2 << false;
        QTest::newRow("5, transposed") << 5 << true << 3 << false;
        QTest::newRow("6, quarter turn") << 6 << false << 1 << false;
        QTest::newRow("7, transversed") << 7 << true << 1 << false;
        QTest::newRow("8, three quarter turns") << 8 << false << 3 << false;
        // Codes outside 0..8 give no mirror and no turn; only orientationQuarterTurns reports
        // them, hence one line.
        QTest::newRow("unknown code") << 9 << false << 0 << true;
        QTest::newRow("negative code") << -1 << false << 0 << true;
    }

    void orientationCodesAsMirrorAndQuarterTurns()
    {
        QFETCH(int, code);
        QFETCH(bool, mirrored);
        QFETCH(int, turns);
        QFETCH(bool, reported);
        QCOMPARE(orientationMirrors(code), mirrored);
        QCOMPARE(orientationQuarterTurns(code), turns);
        QCOMPARE(m_logger.takeLines().size(), reported ? 1 : 0);
    }

    void storedRotationsAreRebasedOntoThePicture_data()
    {
        QTest::addColumn<int>("storedRotation");
        QTest::addColumn<int>("storedOrientation");
        QTest::addColumn<int>("pictureOrientation");
        QTest::addColumn<int>("rotation");
        // Stored 2 equals code 3's own two turns, so the result is code 6's one turn.
        QTest::newRow("stored state turned by its own camera") << 2 << 3 << 6 << 1;
        // Code 1 has no turns, so the stored 2 is added to code 6's one: 3.
        QTest::newRow("stored state turned by the user") << 2 << 1 << 6 << 3;
        // Stored 0 takes code 8's three turns outright.
        QTest::newRow("stored state unturned") << 0 << 6 << 8 << 3;
        // 3 + 2 (code 3) = 5, which wraps to 1.
        QTest::newRow("user turn plus camera, wrapping") << 3 << 1 << 3 << 1;
    }

    void storedRotationsAreRebasedOntoThePicture()
    {
        QFETCH(int, storedRotation);
        QFETCH(int, storedOrientation);
        QFETCH(int, pictureOrientation);
        QFETCH(int, rotation);
        // The current rotation is used only for an invalid stored one, and no row may report
        // anything.
        QCOMPARE(remapRotationToOrientation(0, pictureOrientation, storedRotation, storedOrientation), rotation);
        QVERIFY(m_logger.takeLines().isEmpty());
    }

    void anInvalidStoredRotationKeepsTheCurrentOne()
    {
        // Stored 4 is outside 1..3 and not 0, so it is reported once and the current 2 comes back.
        QCOMPARE(remapRotationToOrientation(2, 6, 4, 1), 2);
        QCOMPARE(m_logger.takeLines().size(), 1);
    }

    void quarterTurnSumsAreNormalised()
    {
        // -1 gives 3, -4 gives 0 and 6 gives 2 through the double modulo.
        QCOMPARE(normalizedQuarterTurns(-1), 3);
        QCOMPARE(normalizedQuarterTurns(-4), 0);
        QCOMPARE(normalizedQuarterTurns(6), 2);
    }

    void nearestBorderPoint_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QPointF>("nearest");
        // The picture is 100 by 50 with its origin at the top-left; a point outside moves straight
        // onto the nearest side.
        QTest::newRow("left of the picture") << QPointF(-40, 20) << QPointF(0, 20);
        QTest::newRow("right of the picture") << QPointF(130, 10) << QPointF(100, 10);
        QTest::newRow("above") << QPointF(30, -20) << QPointF(30, 0);
        QTest::newRow("below") << QPointF(70, 90) << QPointF(70, 50);
        // Beyond a corner, both coordinates are brought in, onto the corner itself.
        QTest::newRow("beyond a corner") << QPointF(-30, -40) << QPointF(0, 0);
        QTest::newRow("beyond the opposite corner") << QPointF(120, 80) << QPointF(100, 50);
        // Within the tolerance of a side, the point is taken onto that side.
        QTest::newRow("just left of the top-left corner") << QPointF(-3, -3) << QPointF(0, -3);
        QTest::newRow("just below the bottom side") << QPointF(50, 54) << QPointF(50, 50);
    }

    void nearestBorderPoint()
    {
        QFETCH(QPointF, point);
        QFETCH(QPointF, nearest);
        QCOMPARE(nearestPointOnImageBorder(QSizeF(100, 50), point), nearest);
    }

    void predefinedPointSetsMatchOnlyExactly()
    {
        const QVector<QVector<QPointF>>& sets = predefinedKeystoningPointSets();
        // Seven sets are expected, and each must be recognised as a pattern.
        QCOMPARE(sets.size(), 7);
        for (const QVector<QPointF>& set : sets)
            QVERIFY(isPredefinedKeystoningPattern(set));

        QVector<QPointF> nudged = sets.at(4);
        // A change of 1e-12 is enough to break the match, so the comparison has no tolerance.
        nudged[2].setX(0.75 + 1e-12);
        QVERIFY(!isPredefinedKeystoningPattern(nudged));

        QVector<QPointF> reordered = sets.at(4);
        // The same points in another order are not a pattern: order counts.
        std::swap(reordered[0], reordered[1]);
        QVERIFY(!isPredefinedKeystoningPattern(reordered));
        // A four-point prefix of a set and an empty set must not match either.
        QVERIFY(!isPredefinedKeystoningPattern(sets.at(6).mid(0, 4)));
        QVERIFY(!isPredefinedKeystoningPattern({}));
    }
};

// The tests need no GUI, so the guiless main is enough.
QTEST_GUILESS_MAIN(TestEngineGeometryFunctions)
#include "tst_engineGeometryFunctions.moc"
