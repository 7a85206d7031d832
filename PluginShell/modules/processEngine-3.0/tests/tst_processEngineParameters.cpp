// Correction parameters of the engine: single keys, whole sets, the keys that
// depend on others, the render dictionary and the parameter flags.

#include "dictionaryTestSupport.h"
#include "processEngine/processEngine.h"
#include "recordingLogger.h"
#include "utilsDll/logging.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// The expected KeystoningPreviousHomographyBackward: a 3×3 identity, row by row, with int elements
// to match the default that keystoningGetsItsDefaults expects.
Orvo::ValueArray identityOfInts()
{
    Orvo::ValueArray identity;
    for (int value : {1, 0, 0, 0, 1, 0, 0, 0, 1})
        identity.Append(value);
    return identity;
}

// Takes the dictionary by value, so the caller's copy keeps its profile.
Orvo::Dictionary withoutOutputProfile(Orvo::Dictionary parameters)
{
    // Every render request stamps the output colour profile on the parameters.
    parameters.RemoveValueForKey("OutputICCProfile");
    return parameters;
}

} // namespace

// Log lines go to m_logger only while g_logger points at it. cleanup clears the pointer after
// every case, so a finished case's logger is never written to.
class TestProcessEngineParameters : public QObject
{
    Q_OBJECT

    RecordingLogger m_logger;

private slots:
    // Drops lines left by the previous case so that each case counts only its own.
    void init() { m_logger.takeLines(); }
    void cleanup() { g_logger = nullptr; }

    void anUnchangedSetChangesNothing()
    {
        // An engine whose parameters were restored, with no render pending.
        CProcessEngine source;
        const Orvo::Dictionary parameters = dictionaryOf({{"KeystoningScale", 100}, {"KeystoningUpDown", 12}});
        source.addCEDictionaryParameters(parameters);
        CProcessEngine engine;
        // Restoring from a serialized engine gives stored parameters with no render queued. This
        // is the baseline for the checks below.
        engine.deserialize(source.serialize(), false, QString());
        QVERIFY(!engine.hasTasksForProcessing());
        QSignalSpy changed(&engine, &CProcessEngine::ceParamsChanged);

        QVERIFY(!engine.addCEDictionaryParameters(parameters));
        // An empty set changes nothing and emits nothing.
        QVERIFY(!engine.addCEDictionaryParameters(Orvo::Dictionary()));
        QCOMPARE(changed.count(), 0);
        QVERIFY(!engine.hasTasksForProcessing());

        // One differing key out of the stored set emits one ceParamsChanged and queues a render.
        QVERIFY(!engine.addCEDictionaryParameters(dictionaryOf({{"KeystoningUpDown", 13}})));
        QCOMPARE(changed.count(), 1);
        QVERIFY(engine.hasTasksForProcessing());
    }

    void oneChangedKeyMergesTheWholeSet()
    {
        CProcessEngine engine;
        engine.addCEDictionaryParameters(dictionaryOf({{"A", 1}, {"B", 2}, {"Kept", true}}));
        QSignalSpy changed(&engine, &CProcessEngine::ceParamsChanged);

        // Without a picture the values are stored, but nothing renders.
        QVERIFY(!engine.addCEDictionaryParameters(dictionaryOf({{"A", 1}, {"B", 3}, {"C", "new"}})));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(withoutOutputProfile(engine.getLastTransformInParams()),
                 dictionaryOf({{"A", 1}, {"B", 3}, {"C", "new"}, {"Kept", true}}));
    }

    // Panels send sliders as integers, modules the same keys as floats: the
    // number counts, not its type; other types still compare strictly.
    void numbersCompareByValue()
    {
        CProcessEngine engine;
        engine.addCEDictionaryParameters(dictionaryOf({{"KeystoningScale", 100}, {"KeystoningActive", true}}));
        QSignalSpy changed(&engine, &CProcessEngine::ceParamsChanged);
        // Int 100 against double 100.0: equal value, no signal.
        engine.addCEDictionaryParameters(dictionaryOf({{"KeystoningScale", 100.0}}));
        QCOMPARE(changed.count(), 0);
        engine.addCEDictionaryParameters(dictionaryOf({{"KeystoningScale", 100.5}}));
        QCOMPARE(changed.count(), 1);
        // Bool true against int 1 is a type change outside the numbers, so it emits.
        engine.addCEDictionaryParameters(dictionaryOf({{"KeystoningActive", 1}}));
        QCOMPARE(changed.count(), 2);
    }

    void keystoningGetsItsDefaults()
    {
        CProcessEngine engine;
        // Turning keystoning on adds every default listed below. The output profile is stripped
        // before comparing because each render request stamps it on.
        engine.onCEPropertyBoolChanged("KeystoningActive", true);
        const Orvo::Dictionary expected = dictionaryOf({{"KeystoningActive", true},
                                                        {"KeystoningBlendingIntensity", 100.0},
                                                        {"OutputImageMaxSize", 120.0},
                                                        {"KeystoningMode", ""},
                                                        {"KeystoningKeepCenter", true},
                                                        {"CropActive", false},
                                                        {"CropAuto", true},
                                                        {"CropRatio", -1},
                                                        {"KeystoningPreviousHomographyBackward", identityOfInts()}});
        QCOMPARE(withoutOutputProfile(engine.getLastTransformInParams()), expected);
    }

    void keystoningDefaultsKeepPresentValues()
    {
        CProcessEngine engine;
        engine.addCEDictionaryParameters(
            dictionaryOf({{"KeystoningActive", true}, {"KeystoningMode", "Rectangle"}, {"CropRatio", 1.5}}));
        const Orvo::Dictionary parameters = engine.getLastTransformInParams();
        QCOMPARE(parameters.GetValueForKey("KeystoningMode"), Orvo::Value("Rectangle"));
        QCOMPARE(parameters.GetValueForKey("CropRatio"), Orvo::Value(1.5));
        QCOMPARE(parameters.GetValueForKey("OutputImageMaxSize"), Orvo::Value(120.0));
    }

    void sphericalVolumeKeepsTheEntirePicture()
    {
        CProcessEngine engine;
        // A spherical volume turns keeping the ratio off and keeping the entire picture on.
        engine.addCEDictionaryParameters(dictionaryOf({{"AnamorphosisActive", true}, {"AnamorphosisType", "Spherical"}}));
        Orvo::Dictionary parameters = engine.getLastTransformInParams();
        QCOMPARE(parameters.GetValueForKey("DistortionKeepRatio"), Orvo::Value(false));
        QCOMPARE(parameters.GetValueForKey("DistortionAnamorphosisKeepEntireImage"), Orvo::Value(true));

        // Switching the volume off removes its type and the keep-entire key it added.
        engine.onCEPropertyBoolChanged("AnamorphosisActive", false);
        parameters = engine.getLastTransformInParams();
        QVERIFY(!parameters.HasKey("AnamorphosisType"));
        QVERIFY(!parameters.HasKey("DistortionAnamorphosisKeepEntireImage"));
    }

    void cylindricalVolumeOnlyDropsTheRatio()
    {
        CProcessEngine engine;
        engine.addCEDictionaryParameters(
            dictionaryOf({{"AnamorphosisActive", true}, {"AnamorphosisType", "Cylindrical"}}));
        const Orvo::Dictionary parameters = engine.getLastTransformInParams();
        QCOMPARE(parameters.GetValueForKey("DistortionKeepRatio"), Orvo::Value(false));
        QVERIFY(!parameters.HasKey("DistortionAnamorphosisKeepEntireImage"));
    }

    void distortionKeepsTheEntirePictureWhileVolumeIsOff()
    {
        CProcessEngine engine;
        engine.addCEDictionaryParameters(
            dictionaryOf({{"AnamorphosisActive", true}, {"AnamorphosisType", "Spherical"},
                          {"DistortionActive", true}, {"DistortionType", "Barrel"}}));
        // With a distortion still active, the keep-entire and ratio keys survive the volume being
        // switched off.
        engine.onCEPropertyBoolChanged("AnamorphosisActive", false);
        const Orvo::Dictionary parameters = engine.getLastTransformInParams();
        QCOMPARE(parameters.GetValueForKey("DistortionAnamorphosisKeepEntireImage"), Orvo::Value(true));
        QCOMPARE(parameters.GetValueForKey("DistortionKeepRatio"), Orvo::Value(false));
    }

    void propertiesChangeOnlyOnANewValue()
    {
        CProcessEngine engine;
        QSignalSpy changed(&engine, &CProcessEngine::ceParamsChanged);

        engine.onCEPropertyIntChanged("KeystoningUpDown", 12);
        engine.onCEPropertyIntChanged("KeystoningUpDown", 12);
        engine.onCEPropertyFloatChanged("KeystoningHorizon", 0.1f);
        engine.onCEPropertyFloatChanged("KeystoningHorizon", 0.1f);
        engine.onCEPropertyStringChanged("KeystoningMode", "Parallel");
        engine.onCEPropertyStringChanged("KeystoningMode", "Parallel");
        engine.onCEPropertyBoolChanged("CropActive", false);
        engine.onCEPropertyBoolChanged("CropActive", false);
        engine.onCEPropertyValueArrayChanged("CropRect", realArray({0.1, 0.1, 0.5, 0.5}));
        engine.onCEPropertyValueArrayChanged("CropRect", realArray({0.1, 0.1, 0.5, 0.5}));
        QCOMPARE(changed.count(), 5);

        const Orvo::Dictionary parameters = engine.getLastTransformInParams();
        QCOMPARE(parameters.GetValueForKey("KeystoningUpDown"), Orvo::Value(12));
        // Floats are stored widened to double: 0.1f becomes about 0.10000000149, not 0.1, so the
        // expected value is widened the same way.
        QCOMPARE(parameters.GetValueForKey("KeystoningHorizon"), Orvo::Value(static_cast<double>(0.1f)));
        QCOMPARE(parameters.GetValueForKey("KeystoningMode"), Orvo::Value("Parallel"));
        QCOMPARE(parameters.GetValueForKey("CropActive"), Orvo::Value(false));
    }

    void aFloatEqualToTheStoredDoubleChangesNothing()
    {
        CProcessEngine engine;
        engine.addCEDictionaryParameters(dictionaryOf({{"DistortionIntensity", 0.5}}));
        QSignalSpy changed(&engine, &CProcessEngine::ceParamsChanged);
        // 0.5 is exact in both float and double, so 0.5f equals the stored 0.5 and nothing is
        // emitted.
        engine.onCEPropertyFloatChanged("DistortionIntensity", 0.5f);
        QCOMPARE(changed.count(), 0);
    }

    void removingAKeyIsSilent()
    {
        CProcessEngine engine;
        engine.onCEPropertyIntChanged("KeystoningUpDown", 12);
        QSignalSpy changed(&engine, &CProcessEngine::ceParamsChanged);
        // Removing a key takes it out of the parameters without emitting ceParamsChanged.
        engine.removeCEProperty("KeystoningUpDown");
        QCOMPARE(changed.count(), 0);
        QVERIFY(!engine.getLastTransformInParams().HasKey("KeystoningUpDown"));
    }

    void clearingTheResultKeepsAManualCropOnlyWhenAsked()
    {
        CProcessEngine engine;
        engine.addCEDictionaryParameters(dictionaryOf({{"CropRect", realArray({0.1, 0.1, 0.5, 0.5})}, {"A", 1}}));
        // A crop rectangle without CropAuto set to false is not a manual crop, so clearing with
        // false drops it along with A.
        engine.clearResultParams(false);
        QVERIFY(withoutOutputProfile(engine.getLastTransformInParams()).IsEmpty());

        const Orvo::Dictionary crop = dictionaryOf({{"CropRect", realArray({0.1, 0.1, 0.5, 0.5})}, {"CropAuto", false}});
        engine.addCEDictionaryParameters(crop);
        engine.onCEPropertyIntChanged("A", 1);
        engine.clearResultParams(false);
        QCOMPARE(engine.getLastTransformInParams(), crop);
        // Passing true drops the manual crop as well.
        engine.clearResultParams(true);
        QVERIFY(engine.getLastTransformInParams().IsEmpty());
    }

    void pointsAtAStartingPositionLeaveTheRenderDictionary()
    {
        CProcessEngine engine;
        // The corners of the centre rectangle, listed top-left, top-right, bottom-right,
        // bottom-left.
        engine.setNormolizedKeystoningPointsOnOriginalImage({{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}});
        QSize size(7, 7);
        const Orvo::Dictionary prepared = engine.prepareDictionaryForProcessing(
            dictionaryOf({{"KeystoningMode", "Rectangle"}, {"KeystoningActive", true}}), &size);
        QVERIFY(!prepared.HasKey("KeystoningPoints"));
        QVERIFY(!prepared.HasKey("KeystoningMode"));
        QCOMPARE(size, QSize(7, 7));
    }

    void pointsGoToTheEngineAsTheyAreWithoutVolumeOrDistortion()
    {
        CProcessEngine engine;
        engine.setNormolizedKeystoningPointsOnOriginalImage({{0.2, 0.1}, {0.8, 0.15}, {0.9, 0.9}, {0.1, 0.95}});
        const Orvo::Dictionary prepared = engine.prepareDictionaryForProcessing(
            dictionaryOf({{"KeystoningMode", "Rectangle"}, {"DistortionActive", false}}), nullptr);
        // The four points go in as one flat array of x, y pairs, in the order they were set.
        QCOMPARE(prepared.GetValueForKey("KeystoningPoints").AsValueArray(),
                 realArray({0.2, 0.1, 0.8, 0.15, 0.9, 0.9, 0.1, 0.95}));
        QCOMPARE(prepared.GetValueForKey("KeystoningMode"), Orvo::Value("Rectangle"));
    }

    void parameterFlagsFilterAndSelect_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QStringList>("filteredRemain");
        QTest::addColumn<QStringList>("selected");
        const QStringList volumeOnly = {"AnamorphosisActive", "AnamorphosisHorizontal", "AnamorphosisRadial",
                                        "AnamorphosisType", "AnamorphosisVertical"};
        const QStringList distortionOnly = {"DistortionActive", "DistortionIntensity", "DistortionType"};
        const QStringList both = {"DistortionAnamorphosisKeepEntireImage", "DistortionKeepRatio"};
        // Flag 1 selects the volume keys and flag 2 the distortion keys. The two keys in `both`
        // belong to either group, and "Other" belongs to none.
        QTest::newRow("volume") << 1 << QStringList(distortionOnly + both + QStringList{"Other"})
                                << QStringList(volumeOnly + both);
        QTest::newRow("distortion") << 2 << QStringList(volumeOnly + both + QStringList{"Other"})
                                    << QStringList(distortionOnly + both);
        QTest::newRow("both") << 3 << QStringList{"Other"} << QStringList(volumeOnly + distortionOnly + both);
    }

    void parameterFlagsFilterAndSelect()
    {
        QFETCH(int, flags);
        QFETCH(QStringList, filteredRemain);
        QFETCH(QStringList, selected);
        Orvo::Dictionary all;
        for (const char* key : {"AnamorphosisActive", "AnamorphosisHorizontal", "AnamorphosisRadial",
                                "AnamorphosisType", "AnamorphosisVertical", "DistortionActive",
                                "DistortionIntensity", "DistortionType", "DistortionAnamorphosisKeepEntireImage",
                                "DistortionKeepRatio", "Other"})
            all.SetValueForKey(key, 1);

        CProcessEngine engine;
        // Both expected lists are sorted before comparing, so each row may list its keys in any
        // order.
        filteredRemain.sort();
        selected.sort();
        // Filtering drops the selected groups' keys, and selecting keeps only those keys: together
        // they split the dictionary.
        QCOMPARE(keysOf(engine.filterDictionaryByParameterFlags(all, flags)), filteredRemain);
        QCOMPARE(keysOf(engine.selectDictionaryByParameterFlags(all, flags)), selected);
    }

    void unknownParameterFlagsAreReported()
    {
        // The logger must be attached before the call so that the report is captured.
        g_logger = &m_logger;
        CProcessEngine engine;
        const Orvo::Dictionary all = dictionaryOf({{"AnamorphosisType", "Spherical"}, {"DistortionType", "Auto"}});
        // 1 | 4 is 5. Bit 1 still drops the volume key and leaves DistortionType; the unknown bit
        // 4 only produces the one logged assertion checked below.
        QCOMPARE(keysOf(engine.filterDictionaryByParameterFlags(all, 1 | 4)), QStringList({"DistortionType"}));
        const QStringList lines = m_logger.takeLines();
        QCOMPARE(lines.size(), 1);
        // The logged line names parameterFlags.cpp as its source.
        QVERIFY(lines.first().startsWith("E ASSERT_X in PluginShell/modules/processEngine-3.0/src/parameterFlags.cpp"));
    }
};

// QTEST_MAIN creates the application object and runs the slots. The .moc include is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestProcessEngineParameters)
#include "tst_processEngineParameters.moc"
