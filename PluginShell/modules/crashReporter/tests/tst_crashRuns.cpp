// Whole runs of a child process that starts like the program and then ends
// normally, is killed, is asked to stop, or fails: what the crash flags, the
// crash counters, the log, the dump and the crash-report program show.

#include "crashProbeRun.h"

#include "crashDumpPath.h"
#include "crashRecord.h"

#include "utilsDll/settings.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <sys/stat.h>

using ORVO_lmrv2::CSettings;

namespace {

QString setting(const QString& key)
{
    // Gives an empty string when the key is absent, because an invalid value converts to an empty
    // string.
    return CSettings().value(key).toString();
}

int crashCounter(const QString& mode)
{
    return ORVO_lmrv2::crashCounterForPlugin(mode);
}

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString logText()
{
    // Gives empty text when the log cannot be opened, so a check looking for a line fails instead
    // of erroring.
    QFile log(documentsFolder() + "/Orvo Lumaro 2/log/OrvoLogger.log");
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

QString dumpText()
{
    QFile dump(ORVO_lmrv2::getCrashFilePath());
    return dump.open(QIODevice::ReadOnly) ? QString::fromUtf8(dump.readAll()) : QString();
}

int permissionBits(const QString& path)
{
    struct stat status {};
    // Keeps only the permission bits and drops the file-type bits, so an owner-only folder reads
    // as 0700. Gives -1 when stat fails.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

// Where the last of the lines crashProbe logs right before it fails ends in
// the log; -1 when one of them is missing or out of order.
int endOfLinesBeforeFailure(const QString& log)
{
    // Matches the number of numbered lines the probe logs before it fails.
    const int lines = 5000;
    int end = 0;
    // Each search starts where the previous line ended, so a line that is missing or out of order
    // makes end -1, and that also stops the loop.
    for (int line = 0; line < lines && end >= 0; ++line) {
        const QString text = QString(" D line before the failure %1\n").arg(line);
        const int at = log.indexOf(text, end);
        end = at < 0 ? -1 : at + text.size();
    }
    return end;
}

QString senderLine(int recorded)
{
    return QString("CrashSender: crashes recorded: %1\n").arg(recorded);
}

} // namespace

class TestCrashRuns : public QObject
{
    Q_OBJECT

    CrashProbeFolder m_folder;

private slots:
    // If the probe copy or the links fail here, QtTest runs none of the test functions.
    void initTestCase() { QVERIFY(m_folder.isReady()); }

    void init()
    {
        // Each test starts with no settings, no log or dump folder and no pending record, so the
        // flags, counters and files it checks come only from its own runs.
        CSettings().clear();
        QDir(documentsFolder() + "/Orvo Lumaro 2").removeRecursively();
        QFile::remove(ORVO_lmrv2::pendingCrashRecordPath());
    }

    void normalEndAndKilledRun()
    {
        const CrashProbeResult normal = m_folder.run({"LR", "appLRCrashFlag", "none"});
        QVERIFY2(normal.exited && normal.exitCode == 0, qPrintable(normal.output));
        // A first run has no stored flag, so its previous state is empty.
        QCOMPARE(normal.previousRunState(), QString(""));
        QCOMPARE(setting("appLRCrashFlag"), QString("finished"));

        // SIGKILL cannot be caught, so neither the crash handlers nor the watcher's destructor
        // run, and the flag stays at started.
        const CrashProbeResult killed = m_folder.run({"LR", "appLRCrashFlag", "wait"}, SIGKILL);
        QCOMPARE(killed.signal, SIGKILL);
        QCOMPARE(setting("appLRCrashFlag"), QString("started"));

        const CrashProbeResult next = m_folder.run({"LR", "appLRCrashFlag", "none"});
        // A previous state of started is not counted as a crash, so the counter stays at 0.
        QCOMPARE(next.previousRunState(), QString("started"));
        QCOMPARE(crashCounter("LR"), 0);
    }

    void launchModesKeepTheirOwnFlags()
    {
        // LR's flag is preset to finished to show that a PS crash leaves the other modes' flags
        // alone.
        CSettings().setValue("appLRCrashFlag", "finished");
        const CrashProbeResult crash = m_folder.run({"PS", "appPSCrashFlag", "abort"});
        // The crash handler ends the process with exit code 1 instead of letting it die by the
        // signal.
        QCOMPARE(crash.exitCode, 1);

        QCOMPARE(m_folder.run({"LR", "appLRCrashFlag", "none"}).previousRunState(), QString("finished"));
        // Standalone never ran, so its previous state is empty; only PS reports crashed and counts
        // one crash.
        QCOMPARE(m_folder.run({"Standalone", "appStandaloneCrashFlag", "none"}).previousRunState(), QString(""));
        QCOMPARE(m_folder.run({"PS", "appPSCrashFlag", "none"}).previousRunState(), QString("crashed"));
        QCOMPARE(crashCounter("PS"), 1);
        QCOMPARE(crashCounter("LR"), 0);
    }

    void failuresAreReported_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("kindLine");
        QTest::addColumn<bool>("onWorkerThread");
        QTest::newRow("abort") << "abort" << "SIGABRT" << false;
        QTest::newRow("null pointer") << "null" << "SIGSEGV" << false;
        QTest::newRow("pure virtual call") << "pure" << "PURE_CALL" << false;
        QTest::newRow("uncaught exception") << "terminate" << "TERMINATE_CALL" << false;
        QTest::newRow("division by zero") << "fpe" << "SIGFPEsubcode1" << false;
        QTest::newRow("illegal instruction") << "ill" << "SIGILL" << false;
        // Only this row expects the dump's thread to differ from the main thread the probe
        // printed.
        QTest::newRow("null pointer on a worker") << "worker-null" << "SIGSEGV" << true;
        QTest::newRow("abort under a backlog of lines") << "backlog-abort" << "SIGABRT" << false;
    }

    void failuresAreReported()
    {
        QFETCH(QString, failure);
        QFETCH(QString, kindLine);
        QFETCH(bool, onWorkerThread);

        const CrashProbeResult crash = m_folder.run({"LR", "appLRCrashFlag", failure});
        QVERIFY2(crash.exited && crash.exitCode == 1, qPrintable(crash.output));

        // The crash banner followed directly by the kind line, each after the log's own line
        // header with F as the level.
        const QRegularExpression crashLines(" F ===================Crash====================\n[^\n]* F "
                                            + QRegularExpression::escape(kindLine) + "\n");
        const QString log = logText();
        const QRegularExpressionMatch crashLinesFound = crashLines.match(log);
        QVERIFY2(crashLinesFound.hasMatch(), qPrintable(log));
        // Every line logged before the failure is in the file, before the crash lines.
        const int linesBeforeEnd = endOfLinesBeforeFailure(log);
        QVERIFY2(linesBeforeEnd >= 0, "a line logged before the failure is missing");
        QVERIFY(linesBeforeEnd <= crashLinesFound.capturedStart());

        const QString dump = dumpText();
        QVERIFY2(dump.contains("kind: " + kindLine + "\n"), qPrintable(dump));
        QVERIFY(dump.contains("registers:\n"));
        QVERIFY(dump.contains("call stack:\n"));
        const QString mainThread = QRegularExpression("main thread: (\\d+)").match(crash.output).captured(1);
        // The dump's thread id, compared with the id the probe printed for its main thread.
        const QString failedThread = QRegularExpression("thread: (\\d+)\n").match(dump).captured(1);
        QVERIFY(!mainThread.isEmpty());
        QCOMPARE(failedThread != mainThread, onWorkerThread);

        // The crash-report program ran and recorded the crash.
        QVERIFY2(crash.output.contains(senderLine(1)), qPrintable(crash.output));
        QVERIFY(crash.output.contains("CrashSender: crash dump kept in " + ORVO_lmrv2::getCrashFilePath()));
        QCOMPARE(setting("appLRCrashFlag"), QString("crashed"));
        QCOMPARE(crashCounter("LR"), 1);
        QVERIFY(!QFile::exists(ORVO_lmrv2::pendingCrashRecordPath()));

        // The next start sees crashed as its previous state.
        QCOMPARE(m_folder.run({"LR", "appLRCrashFlag", "none"}).previousRunState(), QString("crashed"));
    }

    void dumpAndFoldersAreOwnerOnly()
    {
        m_folder.run({"LR", "appLRCrashFlag", "abort"});
        const QString folder = ORVO_lmrv2::getCrashFolder();
        // Folders are owner-only at 0700, and the dump file is owner read-write at 0600.
        QCOMPARE(permissionBits(folder), 0700);
        QCOMPARE(permissionBits(folder + "/Temp"), 0700);
        QCOMPARE(permissionBits(ORVO_lmrv2::getCrashFilePath()), 0600);
    }

    void secondCrashReplacesTheFirstDump()
    {
        // The dump path does not change between crashes, so the second crash overwrites the first
        // dump, while the counter still counts both crashes.
        m_folder.run({"LR", "appLRCrashFlag", "abort"});
        QVERIFY(dumpText().contains("kind: SIGABRT\n"));
        m_folder.run({"LR", "appLRCrashFlag", "null"});
        QVERIFY(dumpText().contains("kind: SIGSEGV\n"));
        QVERIFY(!dumpText().contains("SIGABRT"));
        QCOMPARE(crashCounter("LR"), 2);
    }

    void nextStartRecordsWhatNoSenderDid()
    {
        // A folder without the crash-report program: the crash leaves the flag at started and the
        // pending record on disk.
        CrashProbeFolder withoutSender(false);
        QVERIFY(withoutSender.isReady());
        const CrashProbeResult crash = withoutSender.run({"AP", "appAPCrashFlag", "abort"});
        QCOMPARE(crash.exitCode, 1);
        QVERIFY(!crash.output.contains("CrashSender"));
        QCOMPARE(setting("appAPCrashFlag"), QString("started"));
        QVERIFY(QFile::exists(ORVO_lmrv2::pendingCrashRecordPath()));

        // The holder records pending crashes before watch() runs, so the next start already sees
        // crashed. The counter becomes 1 and the record is deleted.
        QCOMPARE(withoutSender.run({"AP", "appAPCrashFlag", "none"}).previousRunState(), QString("crashed"));
        QCOMPARE(crashCounter("AP"), 1);
        QVERIFY(!QFile::exists(ORVO_lmrv2::pendingCrashRecordPath()));
    }

    void withoutProductFolderNoDumpButTheSenderRuns()
    {
        // Logging off, so nothing makes the product folder in the documents.
        ORVO_lmrv2::setLoggerEnabled(false);
        // The documents folder itself exists, so only the product folder under it is missing.
        QVERIFY(QDir().mkpath(documentsFolder()));
        const CrashProbeResult crash = m_folder.run({"LR", "appLRCrashFlag", "abort"});
        QCOMPARE(crash.exitCode, 1);
        QVERIFY(!QFile::exists(documentsFolder() + "/Orvo Lumaro 2"));
        // The sender still runs and records the crash, but it reports no kept dump because there
        // is no folder for one.
        QVERIFY2(crash.output.contains(senderLine(1)), qPrintable(crash.output));
        QVERIFY(!crash.output.contains("crash dump kept"));
        QCOMPARE(setting("appLRCrashFlag"), QString("crashed"));
    }

    void withoutConsentNoHooks()
    {
        ORVO_lmrv2::setCrashReportSent(false);
        // Without consent there are no hooks, so the abort ends the process by SIGABRT with no
        // crash lines, no dump and no sender. The flag stays at started and nothing is counted.
        const CrashProbeResult crash = m_folder.run({"LR", "appLRCrashFlag", "abort"});
        QCOMPARE(crash.signal, SIGABRT);
        QVERIFY(!crash.output.contains("CrashSender"));
        QVERIFY(!QFile::exists(ORVO_lmrv2::getCrashFilePath()));
        QVERIFY(!logText().contains("=====Crash"));
        QCOMPARE(setting("appLRCrashFlag"), QString("started"));
        QCOMPARE(crashCounter("LR"), 0);
    }

    void stopRequestsEndTheRunNormally_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    void stopRequestsEndTheRunNormally()
    {
        QFETCH(int, signal);
        // The signal is sent once the probe says it waits. The pipe handler quits the event loop,
        // exec() returns 0, and the watcher's destructor writes finished.
        const CrashProbeResult stopped = m_folder.run({"Standalone", "appStandaloneCrashFlag", "wait"}, signal);
        QVERIFY2(stopped.exited && stopped.exitCode == 0, qPrintable(stopped.output));
        QCOMPARE(setting("appStandaloneCrashFlag"), QString("finished"));
        QVERIFY(!stopped.output.contains("CrashSender"));
        QVERIFY(!QFile::exists(ORVO_lmrv2::getCrashFilePath()));
        QVERIFY(!QFile::exists(ORVO_lmrv2::pendingCrashRecordPath()));
        // An asked-for stop is not a crash, so nothing is counted or left pending.
        QCOMPARE(crashCounter("Standalone"), 0);
    }
};

QTEST_GUILESS_MAIN(TestCrashRuns)
#include "tst_crashRuns.moc"
