// The start of the crash-report program, with a fake one in the program folder.

#include "utilsDll/settings.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The fake sender writes how many arguments it got ($#) to a temporary file and then renames it
// onto the marker path, so the marker only appears with its content complete; the tests poll for
// the file and then read it, and a direct write could let them read it empty.
const char kFakeSender[] = "#!/bin/sh\n"
                           "echo \"$#\" > \"$LMRV_SENDER_MARKER.tmp\"\n"
                           "mv \"$LMRV_SENDER_MARKER.tmp\" \"$LMRV_SENDER_MARKER\"\n";

} // namespace

// Each test runs a copy of the probe from a private temporary folder, next to a shell script named
// CrashSender, and checks the settings the probe wrote and the marker the script leaves.
class TestCrashSender : public QObject
{
    Q_OBJECT

    QTemporaryDir m_programFolder;
    QString m_probe;
    // The marker path reaches the script through LMRV_SENDER_MARKER, which runProbe puts in the
    // probe's environment and which the sender then inherits.
    QString m_marker;

    // Returns the probe's exit code. It returns -1000 when the probe does not finish within 30
    // seconds or ends abnormally, and no check here expects that value, so those comparisons fail.
    int runProbe(const QStringList& arguments)
    {
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LMRV_SENDER_MARKER", m_marker);
        probe.setProcessEnvironment(environment);
        probe.start(m_probe, arguments);
        if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit)
            return -1000;
        return probe.exitCode();
    }

private slots:
    void initTestCase()
    {
        // The probe runs from a folder of its own, beside the fake sender.
        QVERIFY(m_programFolder.isValid());
        m_probe = m_programFolder.filePath("crashSenderProbe");
        // The probe is copied into the folder so that the CrashSender it starts from its own
        // folder is the script written below.
        QVERIFY(QFile::copy(QStringLiteral(LMRV_TEST_DIR) + "/crashSenderProbe", m_probe));
        QFile sender(m_programFolder.filePath("CrashSender"));
        QVERIFY(sender.open(QIODevice::WriteOnly));
        sender.write(kFakeSender);
        sender.close();
        // The script needs the owner execute bit to be started as a program.
        QVERIFY(sender.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        m_marker = m_programFolder.filePath("sender-ran");
    }

    // Each test starts without the marker, so a marker left by an earlier test cannot satisfy its
    // existence checks.
    void init() { QFile::remove(m_marker); }

    void crashFlagCounterAndExitCode()
    {
        // The counter of the last launch mode goes from 2 to 3, and the key given as the second
        // argument is set to "crashed".
        ORVO_lmrv2::setLastLaunchMode("LR");
        ORVO_lmrv2::setSettingsValue("crashCounter_LR", 2);
        QCOMPARE(runProbe({"terminate", "appLRCrashFlag"}), 1);
        QCOMPARE(ORVO_lmrv2::getSettingsValue("appLRCrashFlag").toString(), QString("crashed"));
        QCOMPARE(ORVO_lmrv2::crashCounterForPlugin("LR"), 3);
        // The sender is started without waiting for it.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_marker), 30000);
        QFile marker(m_marker);
        QVERIFY(marker.open(QIODevice::ReadOnly));
        // "0" means the sender was started with no arguments.
        QCOMPARE(marker.readAll().trimmed(), QByteArray("0"));
    }

    void emptyKeyStillCountsTheCrash()
    {
        ORVO_lmrv2::setLastLaunchMode("Standalone");
        // With an empty key no flag is written, yet the Standalone counter still goes up, to 1.
        QCOMPARE(runProbe({"terminate", ""}), 1);
        QCOMPARE(ORVO_lmrv2::crashCounterForPlugin("Standalone"), 1);
        QVERIFY(!ORVO_lmrv2::getSettingsValue("appStandaloneCrashFlag").isValid());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_marker), 30000);
    }

    void missingSenderStillEndsTheProcess()
    {
        // This folder holds no CrashSender. The probe must still exit with 1 and write its flag.
        QTemporaryDir bare;
        const QString probe = bare.filePath("crashSenderProbe");
        QVERIFY(QFile::copy(m_probe, probe));
        // Read and execute only, for the owner.
        QVERIFY(QFile::setPermissions(probe, QFile::ReadOwner | QFile::ExeOwner));
        QProcess process;
        process.start(probe, {"terminate", "appPSCrashFlag"});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(ORVO_lmrv2::getSettingsValue("appPSCrashFlag").toString(), QString("crashed"));
    }

    void startCrashSenderWaitsForTheSender()
    {
        // Here the probe waits for the sender, so the marker must exist at once, with no polling.
        QCOMPARE(runProbe({"wait"}), 0);
        QVERIFY(QFile::exists(m_marker));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestCrashSender)
#include "tst_crashSender.moc"
