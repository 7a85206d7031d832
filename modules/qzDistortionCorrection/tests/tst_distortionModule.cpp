// The distortion module as the host drives it: the engine parameters it
// leaves, the state it saves and what a restored state may switch on.

#include "distortionTestSetup.h"

#include "caf/cafModulesManager.h"
#include "interfaces/stateBlob.h"
#include "interfaces/userActivities.h"

#include <QSignalSpy>
#include <QtTest>

using namespace UserActivity;

// Each test builds its own DistortionHost, so module state never carries from one test to the
// next.
class TestDistortionModule : public QObject
{
    Q_OBJECT

    struct Step
    {
        QString activity;
        QString argument;
    };

private slots:
    // One 64x48 picture is opened once for the whole run; later fixtures rely on it.
    void initTestCase() { QVERIFY(engineApplication()->openPicture(QSize(64, 48))); }

    // Each row runs its activities on a fresh module and reads what the engine keeps.
    void activitiesBecomeEngineParameters_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("active");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("shape");
        // Each step is "activity:argument". In these expectations mode 0 is automatic, 1 manual
        // and 2 off, and shapes 0 to 2 are Barrel, Pincushion and FishEye. Switching on alone
        // keeps DistortionActive "false" and mode off.
        QTest::newRow("switched on alone") << QStringList({"ModuleActivate:"}) << "false" << "" << 2 << 0;
        QTest::newRow("manual") << QStringList({"SpecificCorrectionActivated:ManualDistortion"}) << "true" << "Barrel"
                                << 1 << 0;
        QTest::newRow("fisheye") << QStringList({"SpecificCorrectionActivated:ManualDistortion",
                                                 "AdditionalControlTouched:FishEye"})
                                 << "true" << "Fisheye" << 1 << 2;
        // In automatic mode the engine type stays "Auto" while the module still records Pincushion
        // as shape 1.
        QTest::newRow("a shape in automatic mode") << QStringList({"SpecificCorrectionActivated:AutoDistortion",
                                                                   "AdditionalControlTouched:Pincushion"})
                                                   << "true" << "Auto" << 0 << 1;
        QTest::newRow("the slider repeats the values") << QStringList({"SpecificCorrectionActivated:ManualDistortion",
                                                                       "AdditionalControlTouched:Pincushion",
                                                                       "AdditionalControlTouched:slider"})
                                                       << "true" << "Pincushion" << 1 << 1;
        // Applying clears the active flag and mode but keeps the last type and shape.
        QTest::newRow("applied") << QStringList({"SpecificCorrectionActivated:ManualDistortion",
                                                 "AdditionalControlTouched:FishEye", "CorrectionApplyed:"})
                                 << "false" << "Fisheye" << 2 << 2;
        // Deactivating and activating again returns to Barrel and off.
        QTest::newRow("off and on again") << QStringList({"SpecificCorrectionActivated:ManualDistortion",
                                                          "ModuleDeactivate:", "ModuleActivate:"})
                                          << "false" << "Barrel" << 2 << 0;
    }
    void activitiesBecomeEngineParameters()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, active);
        QFETCH(QString, type);
        QFETCH(int, mode);
        QFETCH(int, shape);
        DistortionHost setup;
        for (const QString& step : steps)
            setup.act(step.section(':', 0, 0), step.section(':', 1));
        QCOMPARE(engineValue("DistortionActive"), active);
        // An empty expected type skips the check, as in the "switched on alone" row.
        if (!type.isEmpty())
            QCOMPARE(engineValue("DistortionType"), type);
        QCOMPARE(setup.distortion->distortionMode(), mode);
        QCOMPARE(setup.distortion->distortionType(), shape);
    }

    void resetGoesBackToBarrelAndOff()
    {
        DistortionHost setup;
        setup.act(SpecificCorrectionActivated, "ManualDistortion");
        setup.act(AdditionalControlTouched, "FishEye");
        // The spy starts after the setup steps, so it counts only the reset's emission.
        QSignalSpy resetUi(setup.distortion, &CDistortionCorrection::resetModuleUI);
        setup.act(ModuleReset);
        QCOMPARE(resetUi.size(), 1);
        QCOMPARE(setup.distortion->distortionType(), 0);
        QCOMPARE(setup.distortion->distortionMode(), 2);
        QCOMPARE(engineValue("DistortionActive"), QString("false"));
    }

    void theStateHoldsFlagShapeAndMode()
    {
        DistortionHost setup;
        setup.act(SpecificCorrectionActivated, "ManualDistortion");
        setup.act(AdditionalControlTouched, "Pincushion");
        const QByteArray state = setup.distortion->serialize();
        const StateMap map = readStateBlob(state);
        QCOMPARE(map.value("selectedDistortionType").toInt(), 1);
        QCOMPARE(map.value("selectedDistortionMode").toInt(), 1);
        QCOMPARE(map.value("baseCorrection").toByteArray(), QByteArray(1, 1));
        // isEqual must match the module's own fresh blob; switching the shape to Barrel must make
        // it differ.
        QVERIFY(setup.distortion->isEqual(state, setup.distortion->serialize()));
        setup.act(AdditionalControlTouched, "Barrel");
        QVERIFY(!setup.distortion->isEqual(state, setup.distortion->serialize()));

        // Restoring the earlier blob brings back Pincushion, manual mode and an active module
        // after the Barrel change.
        setup.distortion->deserialize(state, true, QString());
        QCOMPARE(setup.distortion->distortionType(), 1);
        QCOMPARE(setup.distortion->distortionMode(), 1);
        QVERIFY(setup.distortion->moduleActivity());
    }

    // An automatic mode comes back only with its calibration module; an
    // unknown mode never. Either falls back to off and tells the engine.
    void restoredModesThatCannotWorkFallBackToOff_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("automatic without module") << 0;
        QTest::newRow("unknown mode") << 3;
    }
    void restoredModesThatCannotWorkFallBackToOff()
    {
        QFETCH(int, mode);
        DistortionHost setup;
        setup.act(SpecificCorrectionActivated, "ManualDistortion");
        QCOMPARE(engineValue("DistortionActive"), QString("true"));
        // The automatic row depends on this: with no calibration module loaded, mode 0 cannot be
        // restored.
        QVERIFY(!CAFModulesManager::instance()->currentCalibrationModule());
        StateMap state = readStateBlob(setup.distortion->serialize());
        // Overwrites the saved mode in a blob that is otherwise valid, so only the mode decides
        // the fallback.
        state.insert("selectedDistortionMode", mode);
        setup.distortion->deserialize(writeStateBlob(state), true, QString());
        QCOMPARE(setup.distortion->distortionMode(), 2);
        QCOMPARE(engineValue("DistortionActive"), QString("false"));
    }

    // applyCorrection writes false through a given flag and also accepts nullptr, leaving the mode
    // off.
    void applyingWithoutOutFlagIsFine()
    {
        DistortionHost setup;
        bool partially = true;
        setup.distortion->applyCorrection(&partially);
        QVERIFY(!partially);
        setup.distortion->applyCorrection(nullptr);
        QCOMPARE(setup.distortion->distortionMode(), 2);
    }
};

// Factory called by main through the test runner.
QObject* newDistortionModuleTest()
{
    return new TestDistortionModule;
}

#include "tst_distortionModule.moc"
