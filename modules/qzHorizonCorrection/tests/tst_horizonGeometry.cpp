// The horizon line's geometry: angles per tool, the ratio stretch, lines
// kept inside the scene, default lines and the saved lines of each tool.

#include "horizonFixture.h"

#include "qzHorizonCorrection/horizonLineGeometry.h"

#include <QtMath>

class TestHorizonGeometry : public QObject
{
    Q_OBJECT

private slots:
    // One 1000 by 800 picture, opened once, serves every test in this class.
    void initTestCase() { QVERIFY(engineApplication()->openPicture(QSize(1000, 800))); }

    void lineAngles_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QPointF>("first");
        QTest::addColumn<QPointF>("second");
        QTest::addColumn<double>("degrees");
        // In the horizontal rows the ends differ by 20 in y over 200 in x, a slope of 0.1. Scene y
        // grows downward, so a lower right end gives the negative angle.
        const double small = qRadiansToDegrees(std::atan(0.1));
        // In the vertical rows the ends differ by 10 in x over 200 in y, so the angle is
        // atan(0.05). Leaning right is positive.
        const double steep = qRadiansToDegrees(std::atan(10.0 / 200.0));
        QTest::newRow("horizontal, right end lower") << 1 << QPointF(100, 200) << QPointF(300, 220) << -small;
        // This row has the same ends as the row above in reverse order, so it checks that the
        // angle does not depend on which end comes first.
        QTest::newRow("horizontal, ends reversed") << 1 << QPointF(300, 220) << QPointF(100, 200) << -small;
        QTest::newRow("horizontal, right end higher") << 1 << QPointF(100, 220) << QPointF(300, 200) << small;
        QTest::newRow("vertical, leaning right") << 2 << QPointF(200, 100) << QPointF(210, 300) << steep;
        QTest::newRow("vertical, leaning left") << 2 << QPointF(190, 300) << QPointF(200, 100) << -steep;
    }

    // -5.71 and +-2.86 degrees, whatever order the ends come in.
    void lineAngles()
    {
        QFETCH(int, tool);
        QFETCH(QPointF, first);
        QFETCH(QPointF, second);
        QFETCH(double, degrees);
        // The tool goes in as an int, 1 for horizontal and 2 for vertical. An empty result means
        // that no angle could be measured.
        const std::optional<double> angle = lineAngle(first, second, tool);
        QVERIFY(angle);
        QVERIFY2(qAbs(*angle - degrees) < 1e-9, qPrintable(QString::number(*angle)));
    }

    void aLineWithoutLengthHasNoAngle()
    {
        // Tool 0 is included: ends 1e-8 apart give no angle for any tool, so a line this short
        // counts as having no length.
        for (int tool : {0, 1, 2})
            QVERIFY(!lineAngle(QPointF(5, 5), QPointF(5, 5 + 1e-8), tool));
    }

    void theRatioStretch_data()
    {
        QTest::addColumn<int>("ratio");
        QTest::addColumn<int>("intensity");
        QTest::addColumn<QPointF>("forward");
        // At -50 the rows expect y times 1.5, and at +50 y divided by 1.5. Half intensity gives
        // 1.25, halfway to 1.5, and a ratio or intensity of 0 leaves the point unchanged.
        QTest::newRow("ratio -50") << -50 << 100 << QPointF(100, 150);
        QTest::newRow("ratio 50") << 50 << 100 << QPointF(100, 100 / 1.5);
        QTest::newRow("half intensity") << -50 << 50 << QPointF(100, 125);
        QTest::newRow("no ratio") << 0 << 100 << QPointF(100, 100);
        QTest::newRow("no intensity") << -50 << 0 << QPointF(100, 100);
    }

    // sx 1 and sy 1.5 for a ratio of -50 at full intensity; back is the inverse.
    void theRatioStretch()
    {
        QFETCH(int, ratio);
        QFETCH(int, intensity);
        QFETCH(QPointF, forward);
        Orvo::Dictionary parameters;
        parameters.SetValueForKey("KeystoningHVRatio", ratio);
        parameters.SetValueForKey("KeystoningBlendingIntensity", intensity);
        // The scale is held at 100 so that only the ratio and the intensity change between rows.
        parameters.SetValueForKey("KeystoningScale", 100);
        const QPointF stretched = scalePointByHVRatio(QPointF(100, 100), parameters, true);
        QVERIFY(QLineF(stretched, forward).length() < 1e-9);
        // Stretching back with false must return the point to (100, 100), which shows the two
        // directions are inverses.
        QVERIFY(QLineF(scalePointByHVRatio(stretched, parameters, false), QPointF(100, 100)).length() < 1e-9);
    }

    void linesKeptInTheScene_data()
    {
        QTest::addColumn<QLineF>("line");
        QTest::addColumn<QLineF>("kept");
        QTest::newRow("inside") << QLineF(100, 100, 300, 120) << QLineF(100, 100, 300, 120);
        QTest::newRow("second end outside") << QLineF(800, 400, 1200, 400) << QLineF(800, 400, 1000, 400);
        QTest::newRow("first end outside") << QLineF(-100, 300, 500, 300) << QLineF(0, 300, 500, 300);
        QTest::newRow("both ends outside") << QLineF(-100, 100, 1100, 100) << QLineF(0, 100, 1000, 100);
        // The replacement runs through the scene centre (500, 400) from x 1000 to x 0. The
        // comparison checks each end, so this end order is part of what is expected.
        QTest::newRow("wholly outside") << QLineF(100, -50, 300, -50) << QLineF(1000, 400, 0, 400);
        // The line rises 480 over 600, a slope of 0.8, so at x 0 its y is -80 + 80 = 0. The
        // outside end therefore stops exactly at the corner (0, 0).
        QTest::newRow("through a corner") << QLineF(-100, -80, 500, 400) << QLineF(0, 0, 500, 400);
    }

    // An end outside stops at the border; a line that misses the scene is
    // replaced by the parallel through its centre.
    void linesKeptInTheScene()
    {
        QFETCH(QLineF, line);
        QFETCH(QLineF, kept);
        const QLineF result = lineKeptInRect(QRectF(0, 0, 1000, 800), line);
        QVERIFY2(QLineF(result.p1(), kept.p1()).length() < 1e-6 && QLineF(result.p2(), kept.p2()).length() < 1e-6,
                 qPrintable(QString("(%1, %2) - (%3, %4)").arg(result.x1()).arg(result.y1()).arg(result.x2()).arg(result.y2())));
    }

    // The default lines in the middle of the scene; leaving a tool keeps its
    // line for the angle it had.
    void defaultAndSavedLines()
    {
        HorizonFixture fixture;
        fixture.afterScene.setSceneRect(0, 0, 1000, 800);
        CHorizonCorrectionItems* items = fixture.after();
        // In the 1000 by 800 scene the horizontal default runs at mid height, y 400, from a
        // quarter of the width to three quarters: 250 to 750.
        fixture.module->placeDefaultLine(items, HorizontalHorizonTool);
        QCOMPARE(items->leftTop->pos(), QPointF(250, 400));
        QCOMPARE(items->rightTop->pos(), QPointF(750, 400));
        QCOMPARE(items->lineCenter(), QPointF(500, 400));
        // The vertical default runs at mid width, x 500, from a quarter of the height to three
        // quarters: 200 to 600.
        fixture.module->placeDefaultLine(items, VerticalHorizonTool);
        QCOMPARE(items->leftTop->pos(), QPointF(500, 200));
        QCOMPARE(items->rightTop->pos(), QPointF(500, 600));

        items->saveLine(VerticalHorizonTool, 1.5);
        items->leftTop->setPos(10, 10);
        // A saved line comes back only for the same tool and exactly the same angle: a change of
        // 1e-7 is refused. A refused restore leaves the nodes where they were.
        QVERIFY(!items->restoreLine(VerticalHorizonTool, 1.5000001));
        QVERIFY(!items->restoreLine(HorizontalHorizonTool, 1.5));
        QCOMPARE(items->leftTop->pos(), QPointF(10, 10));

        // The saved lines travel in the set's bytes; damaged bytes restore none.
        const QByteArray state = items->toByteArray();
        fixture.module->placeDefaultLine(items, HorizontalHorizonTool);
        // Restoring the bytes brings back the current node positions, the leftTop at (10, 10), as
        // well as the saved vertical line.
        items->restoreState(state);
        QCOMPARE(items->leftTop->pos(), QPointF(10, 10));
        QVERIFY(items->restoreLine(VerticalHorizonTool, 1.5));
        QCOMPARE(items->leftTop->pos(), QPointF(500, 200));
        // The line is saved again just before the truncated restore, so the failure shows that the
        // damaged bytes dropped the saved line, and not that none was ever saved.
        items->saveLine(VerticalHorizonTool, 1.5);
        items->restoreState(state.left(state.size() / 2));
        QVERIFY(!items->restoreLine(VerticalHorizonTool, 1.5));
    }
};

// horizonTestMain passes this factory to runEngineTests, which gets a new test object on each
// call.
QObject* createHorizonGeometryTests()
{
    return new TestHorizonGeometry;
}

#include "tst_horizonGeometry.moc"
