// The correction engine started once with the pool sizes of the settings,
// and stopped once.

#include "baseApplication.h"
#include "recordingLogger.h"

#include "utilsDll/logging.h"
#include "utilsDll/settings.h"

#include <Orvo/Corrections.h>
#include <Orvo/Engine.h>

#include <QtTest>

// Both tests act on one engine in one process, and startsOnceAndStopsOnce expects
// poolSizesComeFromTheSettings to have started it first.
class TestEngineStartup : public QObject
{
    Q_OBJECT

    RecordingLogger m_logger;

private slots:
    void initTestCase() { initLogger(&m_logger, "test"); }

    // Only the key pair of this build's pointer width counts.
    void poolSizesComeFromTheSettings()
    {
        // The 64 and 32 key pairs get different values, so the sizes show which pair was read. The
        // expected 100 and 300 come from the 64 pair.
        ORVO_lmrv2::setSettingsValue("OrvoTitlePoolMaxRAM64", 100);
        ORVO_lmrv2::setSettingsValue("OrvoAlgoPoolMaxRAM64", 300);
        ORVO_lmrv2::setSettingsValue("OrvoTitlePoolMaxRAM32", 1);
        ORVO_lmrv2::setSettingsValue("OrvoAlgoPoolMaxRAM32", 2);
        // Clears earlier log lines so the filter below sees only this initialisation.
        m_logger.takeLines();

        CBaseApplication::initializeEngine();
        QVERIFY(Orvo::Engine::IsInitialized());
        const Orvo::Engine::Configuration configuration = Orvo::Engine::GetConfiguration();
        // The setting is in megabytes and is shifted left by 20: 100 << 20 = 104857600 bytes.
        QCOMPARE(configuration.tilePoolMaxBytes, quint64(100) << 20);
        QCOMPARE(configuration.algorithmPoolMaxBytes, quint64(300) << 20);
        QVERIFY(configuration.grainDataPath.empty());
        QVERIFY(Orvo::Engine::IsCorrectionRegistered(Orvo::DistortionCorrection::kName));
        QVERIFY(Orvo::Engine::IsCorrectionRegistered(Orvo::Keystoning::kName));

        // Only the Enter and Exit lines of the logged initialise call are kept. They record the
        // call's arguments as written text.
        const QStringList lines = m_logger.takeLines().filter("LibCorrectionClientInitialize");
        QCOMPARE(lines, QStringList({"D Enter LibCorrectionClientInitialize(2U, 100 << 20, 300 << 20, "
                                     "stdGrainDataPath, false);",
                                     "D Exit LibCorrectionClientInitialize(2U, 100 << 20, 300 << 20, "
                                     "stdGrainDataPath, false);"}));
    }

    void startsOnceAndStopsOnce()
    {
        // Stops the engine started by the previous test.
        CBaseApplication::releaseEngine();
        QVERIFY(!Orvo::Engine::IsInitialized());
        // After a release, a second initializeEngine does not start the engine again: it stays
        // down and logs no initialise call.
        CBaseApplication::initializeEngine();
        QVERIFY(!Orvo::Engine::IsInitialized());
        QVERIFY(m_logger.takeLines().filter("LibCorrectionClientInitialize").isEmpty());
        // Releasing an engine that is already down leaves it down.
        CBaseApplication::releaseEngine();
        QVERIFY(!Orvo::Engine::IsInitialized());
    }
};

QTEST_GUILESS_MAIN(TestEngineStartup)
#include "tst_engineStartup.moc"
