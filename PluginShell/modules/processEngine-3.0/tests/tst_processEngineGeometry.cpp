// The engine's keystoning points, crop rectangles and point mapping before
// any render.

#include "dictionaryTestSupport.h"
#include "processEngine/processEngine.h"
#include "recordingLogger.h"
#include "utilsDll/logging.h"

#include <QSignalSpy>
#include <QtTest>

// Each test uses a fresh engine with no picture opened, so only stored parameters and the mapping
// used before any render are checked.
class TestProcessEngineGeometry : public QObject
{
    Q_OBJECT

    RecordingLogger m_logger;

private slots:
    // Clearing the lines before each test keeps the ASSERT counts below to the lines of that test
    // alone.
    void init() { g_logger = &m_logger; m_logger.takeLines(); }
    void cleanup() { g_logger = nullptr; }

    // The second call sets identical points, so it must not send a second ceParamsChanged or log
    // an ASSERT.
    void keystoningPointsAnnounceOnlyAChange()
    {
        CProcessEngine engine;
        QSignalSpy changed(&engine, &CProcessEngine::ceParamsChanged);
        const QVector<QPointF> points = {{0.2, 0.1}, {0.8, 0.15}, {0.9, 0.9}, {0.1, 0.95}};
        engine.setNormolizedKeystoningPointsOnOriginalImage(points);
        engine.setNormolizedKeystoningPointsOnOriginalImage(points);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(engine.getNormolizedKeystoningPointsOnOriginalImage(), points);
        QVERIFY(m_logger.takeLines().filter("ASSERT").isEmpty());
    }

    // Two coordinates lie outside 0 to 1 (x = -0.1 and y = 1.2), giving two ASSERT_X lines; the
    // points are stored unchanged all the same.
    void keystoningPointsOutsideThePictureAreReportedAndKept()
    {
        CProcessEngine engine;
        const QVector<QPointF> points = {{-0.1, 0.1}, {0.8, 0.15}, {0.9, 1.2}, {0.1, 0.95}};
        engine.setNormolizedKeystoningPointsOnOriginalImage(points);
        QCOMPARE(m_logger.takeLines().filter("ASSERT_X").size(), 2);
        QCOMPARE(engine.getNormolizedKeystoningPointsOnOriginalImage(), points);
    }

    void theManualCropDefaultsToTheWholePicture()
    {
        CProcessEngine engine;
        QCOMPARE(engine.getCropRect(), QRectF(0, 0, 1, 1));
        // The crop rectangle is also written into the last transform parameters as a four-value
        // CropRect array.
        engine.setCropRect(QRectF(0.1, 0.2, 0.3, 0.4));
        QCOMPARE(engine.getCropRect(), QRectF(0.1, 0.2, 0.3, 0.4));
        QCOMPARE(engine.getLastTransformInParams().GetValueForKey("CropRect").AsValueArray(),
                 realArray({0.1, 0.2, 0.3, 0.4}));
        QCOMPARE(engine.getCropLeft(), 0.1);
        QCOMPARE(engine.getCropTop(), 0.2);
        QCOMPARE(engine.getCropWidth(), 0.3);
        QCOMPARE(engine.getCropHeight(), 0.4);
    }

    void settingTheCropRectIsSilent()
    {
        CProcessEngine engine;
        QSignalSpy changed(&engine, &CProcessEngine::ceParamsChanged);
        engine.setCropRect(QRectF(0.1, 0.2, 0.3, 0.4));
        QCOMPARE(changed.count(), 0);
    }

    // An effective rectangle appears only for an active manual crop with four values. An absent or
    // off crop key, a three-value rectangle, or an automatic crop before any render all give an
    // empty QRectF.
    void theEffectiveCropFollowsTheCropKeys_data()
    {
        QTest::addColumn<Orvo::Dictionary>("parameters");
        QTest::addColumn<QRectF>("effective");
        const Orvo::Value manual = realArray({0.1, 0.2, 0.3, 0.4});
        QTest::newRow("crop key absent") << dictionaryOf({{"CropRect", manual}}) << QRectF();
        QTest::newRow("crop off") << dictionaryOf({{"CropActive", false}, {"CropRect", manual}}) << QRectF();
        QTest::newRow("manual crop") << dictionaryOf({{"CropActive", true}, {"CropAuto", false}, {"CropRect", manual}})
                                     << QRectF(0.1, 0.2, 0.3, 0.4);
        QTest::newRow("manual crop of a wrong shape")
            << dictionaryOf({{"CropActive", true}, {"CropRect", realArray({0.1, 0.2, 0.3})}}) << QRectF();
        // No render has given an automatic rectangle yet.
        QTest::newRow("automatic crop before a render")
            << dictionaryOf({{"CropActive", true}, {"CropAuto", true}, {"CropRect", manual}}) << QRectF();
    }

    void theEffectiveCropFollowsTheCropKeys()
    {
        QFETCH(Orvo::Dictionary, parameters);
        QFETCH(QRectF, effective);
        CProcessEngine engine;
        engine.addCEDictionaryParameters(parameters);
        QCOMPARE(engine.getEffectiveCropRect(), effective);
    }

    // The whole-picture rectangle 0, 0, 1, 1 counts as no crop: it removes CropRect and CropAuto
    // and queues nothing. Any other rectangle stores a manual crop and queues a render.
    void cropValuesSwitchBetweenManualAndNone()
    {
        CProcessEngine engine;
        engine.setCropRectValues(realArray({0, 0, 1, 1}));
        QVERIFY(!engine.getLastTransformInParams().HasKey("CropRect"));
        QVERIFY(m_logger.takeLines().filter("ASSERT").isEmpty());
        // Nothing changed: no render waits for a picture.
        QVERIFY(!engine.hasTasksForProcessing());

        engine.setCropRectValues(realArray({0.1, 0.1, 0.5, 0.5}));
        QVERIFY(engine.hasTasksForProcessing());
        Orvo::Dictionary parameters = engine.getLastTransformInParams();
        QCOMPARE(parameters.GetValueForKey("CropAuto"), Orvo::Value(false));
        QCOMPARE(parameters.GetValueForKey("CropRect").AsValueArray(), realArray({0.1, 0.1, 0.5, 0.5}));

        engine.setCropRectValues(realArray({0, 0, 1, 1}));
        parameters = engine.getLastTransformInParams();
        QVERIFY(!parameters.HasKey("CropRect"));
        QVERIFY(!parameters.HasKey("CropAuto"));
        QVERIFY(m_logger.takeLines().filter("ASSERT").isEmpty());
    }

    // A three-value array is refused with one ASSERT_X_RETURN line, leaving the parameters and the
    // change signal untouched.
    void cropValuesOfAWrongShapeAreRefused()
    {
        CProcessEngine engine;
        QSignalSpy changed(&engine, &CProcessEngine::ceParamsChanged);
        engine.setCropRectValues(realArray({0.1, 0.1, 0.5}));
        QVERIFY(!engine.getLastTransformInParams().HasKey("CropRect"));
        QCOMPARE(m_logger.takeLines().filter("ASSERT_X_RETURN in").size(), 1);
        QCOMPARE(changed.count(), 0);
    }

    // With keystoning active but no render yet, each mapping mode from 0 to 6 returns the points
    // it was given.
    void beforeTheFirstRenderPointsMapToThemselves()
    {
        CProcessEngine engine;
        engine.addCEDictionaryParameters(dictionaryOf({{"KeystoningActive", true}, {"KeystoningHorizon", 5.0}}));
        const QVector<QPointF> points = {{10, 20}, {300.5, 40.25}};
        for (int mode = 0; mode <= 6; ++mode) {
            QCOMPARE(engine.mapPoints(points, mode), points);
            QCOMPARE(engine.mapPointWithFilteredDictionary(points.first(), mode, 3), points.first());
            QCOMPARE(engine.mapPointWithSelectedDictionary(points.last(), mode, 1), points.last());
        }
    }

    // With no picture there is no bounds to fit to, and neither field-of-view estimate holds.
    void withoutAPictureAPointNeedsNoFitting()
    {
        CProcessEngine engine;
        QCOMPARE(engine.fitPointToImage(QPointF(-50, 7000)), QPointF(-50, 7000));
        QVERIFY(!engine.isFieldOfViewWellEstimated());
        QVERIFY(!engine.isWideFieldOfView());
    }
};

QTEST_MAIN(TestProcessEngineGeometry)
#include "tst_processEngineGeometry.moc"
