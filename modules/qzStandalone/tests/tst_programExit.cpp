// The real program as a child process: exit codes, exit-code file, result file.

#include "analyticsRequests.h"
#include "programRun.h"
#include "quietScript.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Reads one key of the program's INI settings file; a key that was never written gives an empty
// string, which the tests compare with QString() to mean "not set".
QString userSetting(const QString& key)
{
    QSettings settings(programSettingsPath(), QSettings::IniFormat);
    return settings.value(key).toString();
}

// Uses a temporary QSettings whose destructor writes the value to the file, so the child process
// started afterwards reads it.
void setUserSetting(const QString& key, const QString& value)
{
    QSettings(programSettingsPath(), QSettings::IniFormat).setValue(key, value);
}

} // namespace

// Each test starts the program as a child process through runProgram and checks its status, the
// files it leaves in m_dir, its log text and the settings it wrote. m_dir lives as long as the
// test object, so a file written by one test can still be there in the next. A test whose check
// depends on a file being absent removes that file first, or relies on the program deleting it.
class TestProgramExit : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void terminateAppEndsWithFive()
    {
        const QString exitFile = m_dir.filePath("exit.txt");
        QFile stale(exitFile);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        // The stale content is longer than "5", so the exact comparison below shows that the
        // program replaces the whole file and does not just write over its first byte.
        stale.write("0 from an earlier run, longer than the new content");
        stale.close();

        // Terminating during startup is the path logged as AppInitCode 8, and it ends with status
        // 5.
        const ProgramRun run = runProgram({"--terminate-app", "true", "--exit-code-file", exitFile,
                                           "--app-result-xml-file-path", m_dir.filePath("result.xml")});
        QCOMPARE(run.status, 5);
        QCOMPARE(fileContent(exitFile), QByteArray("5"));
        // No result file is written, even though a path was given.
        QVERIFY(!QFile::exists(m_dir.filePath("result.xml")));
        QVERIFY(run.log.contains(" I CApplication::AppInitCode=8\n"));
        QVERIFY(run.log.contains(" D arg 2: --terminate-app\n"));
        // Arguments are logged with their index. Here --terminate-app is arg 2, "true" is 3,
        // --exit-code-file is 4 and the path is 5.
        QVERIFY(run.log.contains(" D arg 5: " + exitFile + "\n"));
        QVERIFY(shownWarnings(run.log).isEmpty());
        QVERIFY(run.log.contains(" D Exit with result code: 5\n"));
        // No pool sizes in the settings: the engine gets 256 MiB and 512 MiB.
        QVERIFY(run.log.contains(" D Enter LibCorrectionClientInitialize(2U, 256 << 20, 512 << 20, "
                                 "stdGrainDataPath, false);\n"));
        // A terminated run records no launch mode.
        QCOMPARE(userSetting("app_launchMode"), QString());
    }

    // A host that reads a result file never finds an earlier run's there,
    // even when this run ends before writing one.
    void terminatedHostLaunchLeavesNoStaleResult_data()
    {
        // The same check runs for both host plugins.
        QTest::addColumn<QString>("pluginName");
        QTest::newRow("lightroom") << "lightroom";
        QTest::newRow("aperture") << "aperture";
    }

    void terminatedHostLaunchLeavesNoStaleResult()
    {
        QFETCH(QString, pluginName);
        const QString resultFile = m_dir.filePath("stale-result.xml");
        QFile stale(resultFile);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        // The stale file claims exit code 0. The program must delete it, although it ends before
        // writing a result of its own.
        stale.write("<?xml version=\"1.0\" encoding=\"UTF-8\" ?><root><exitCode>0</exitCode></root>");
        stale.close();

        const ProgramRun run = runProgram({"--plugin-name", pluginName, "--terminate-app", "true",
                                           "--app-result-xml-file-path", resultFile});
        QCOMPARE(run.status, 5);
        QVERIFY(!QFile::exists(resultFile));
    }

    void exitCodeFileInAMissingFolderIsSkipped()
    {
        // None of the folders on this path exist. The run still ends with 5, and the file is not
        // created.
        const QString exitFile = m_dir.filePath("no/such/folder/exit.txt");
        // The "--name=value" form is accepted as well as a name and value given separately.
        const ProgramRun run = runProgram({"--terminate-app=true", "--exit-code-file=" + exitFile});
        QCOMPARE(run.status, 5);
        QVERIFY(!QFile::exists(exitFile));
    }

    // A launch that cannot go on ends with -1 without an event loop, after
    // exactly one message; the box is answered through the test harness, so
    // nothing waits.
    void refusedLaunchesEndWithMinusOne_data()
    {
        // Each text must match a shown box exactly, because shownWarnings returns whole texts that
        // are compared as list entries.
        const QString notSupported = "Sorry, but this file type is not supported. Please, try again.";
        const QString severalNotSupported = "Sorry, but type of these files are not supported. Please, try again.";
        const QString several = "Sorry but this application doesn't support opening multiply images";
        // The main window refuses a picture whose header it cannot read with
        // its own box; the log says why.
        const QString windowRefusal = "Error opening file: file type is not supported";
        // The usage events the run sent.
        const QStringList sessionStarted{"Session Started"};
        // The expected launch mode is stored as app_launchMode. An empty message means that no box
        // is shown. A log line that must appear is given, and so is the list of analytics event
        // names the run sends.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("launchMode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("logLine");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("standalone picture of another type")
            << QStringList{"x.png"} << "Standalone" << notSupported << QString() << QStringList();
        QTest::newRow("standalone pictures of other types")
            << QStringList{"x.png", "y.gif"} << "Standalone" << severalNotSupported << QString() << QStringList();
        QTest::newRow("standalone with a missing picture")
            << QStringList{"missing.jpg"} << "Standalone" << QString() << windowRefusal << QStringList();
        QTest::newRow("lightroom with a missing picture")
            << QStringList{"--plugin-name=lightroom", "missing.jpg"} << "LR" << QString() << windowRefusal
            << QStringList();
        // Only the host launches with two pictures send "Session Started". The batch-mode row has
        // one picture, yet it gets the same "several" refusal and sends no event.
        QTest::newRow("lightroom with two pictures")
            << QStringList{"--plugin-name=lightroom", "a.jpg", "b.jpg"} << "LR" << several << QString()
            << sessionStarted;
        QTest::newRow("lightroom batch mode")
            << QStringList{"--plugin-name=lightroom", "--batch-mode=TRUE", "a.jpg"} << "LR" << several << QString()
            << QStringList();
        QTest::newRow("aperture with two pictures")
            << QStringList{"--plugin-name", "aperture", "a.tif", "b.tif"} << "AP" << several << QString()
            << sessionStarted;
    }

    void refusedLaunchesEndWithMinusOne()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, launchMode);
        QFETCH(QString, message);
        QFETCH(QString, logLine);
        QFETCH(QStringList, events);
        // The server answers every request under /track/ with 200 and "1". Its host and port are
        // written to the settings before the launch, so the child sends its usage events there,
        // and requests() lists them afterwards.
        LocalHttpServer analytics;
        analytics.route("/track/", LocalHttpServer::Reply{200, "text/plain", "1", false});
        setUserSetting("OnlineServices/AnalyticsHost", analytics.hostAndPort());
        const QString exitFile = m_dir.filePath("refused-exit.txt");
        const QString resultFile = m_dir.filePath("refused-result.xml");
        // The file is removed because the host rows expect it to be created. A file left over from
        // an earlier row would otherwise pass the check.
        QFile::remove(resultFile);
        const ProgramRun run = runProgram(arguments + QStringList{"--script", scriptFile(),
                                                                  "--app-result-xml-file-path", resultFile,
                                                                  "--exit-code-file", exitFile});
        QCOMPARE(run.status, 255); // -1 as a process status
        // The exit-code file keeps the signed value, unlike the process status.
        QCOMPARE(fileContent(exitFile), QByteArray("-1"));
        // Only host launches (LR, AP) write the result XML with -1. A standalone refusal leaves no
        // result file.
        if (launchMode == "LR" || launchMode == "AP")
            QCOMPARE(fileContent(resultFile),
                     QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" ?><root><exitCode>-1</exitCode></root>"));
        else
            QVERIFY(!QFile::exists(resultFile));
        QVERIFY(run.log.contains(" I CApplication::AppInitCode=7\n"));
        QCOMPARE(shownWarnings(run.log), message.isEmpty() ? QStringList() : QStringList{message});
        // An empty logLine is contained in every string, so this check only has effect in the rows
        // that give a window refusal.
        QVERIFY(run.log.contains(logLine));
        QCOMPARE(userSetting("app_launchMode"), launchMode);
        QCOMPARE(eventNames(analytics.requests()), events);
    }

    void crashFlagOfTheLaunchModeEndsFinished()
    {
        // The status is not checked here. The missing picture makes this Lightroom launch end at
        // once, and the crash flag of that launch mode must read "finished" afterwards.
        runProgram({"--plugin-name=lightroom", "--script", scriptFile(), m_dir.filePath("missing.jpg")});
        QCOMPARE(userSetting("appLRCrashFlag"), QString("finished"));
    }

private:
    // The program ends before its window shows: a quiet script answers its boxes.
    QString scriptFile()
    {
        const QString path = m_dir.filePath("answers.js");
        // The script is written once and reused by every later test of this object.
        if (!QFile::exists(path))
            writeQuietScript(path);
        return path;
    }
};

// The test process itself needs no GUI, because the program under test runs in its own process.
QTEST_GUILESS_MAIN(TestProgramExit)
#include "tst_programExit.moc"
