// The real program crashes: what the crash leaves behind (exit code, log,
// dump, crash flag and counter, the run of the crash-report program from the
// program's folder) and what the next start in the same launch mode reads;
// and a start without a display, which is no crash.

#include "childRun.h"
#include "programRun.h"
#include "quietScript.h"

#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

QVariant userSetting(const QString& key)
{
    const QSettings settings(programSettingsPath(), QSettings::IniFormat);
    return settings.value(key);
}

// Every crash counter of the user settings, by launch mode.
QMap<QString, QVariant> crashCounters()
{
    const QSettings settings(programSettingsPath(), QSettings::IniFormat);
    QMap<QString, QVariant> counters;
    for (const QString& key : settings.allKeys()) {
        if (key.startsWith("crashCounter_"))
            counters.insert(key, settings.value(key));
    }
    return counters;
}

// Sets an environment variable for the test's children, or removes it when
// the value is null, and puts it back as it was.
class EnvironmentChange
{
public:
    EnvironmentChange(const char* name, const QByteArray& value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvironmentChange()
    {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_wasSet;
    QByteArray m_old;
};

QString dumpPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
           + "/Orvo Lumaro 2/CrashReports/Temp/Orvo Lumaro 2.dmp";
}

QString program()
{
    return QStringLiteral(LMRV_BIN_DIR "/lmrv2");
}

QString watchTrace(const QString& key, const QString& previous)
{
    return QString("crash flag \"%1\" was \"%2\" now \"started\"").arg(key, previous);
}

// The watch's trace is debug output: it reaches the terminal only when asked for.
void askForDebugOutput()
{
    QSettings(programSettingsPath(), QSettings::IniFormat).setValue("loggerDebugOutput", "1");
}

// Presses Help > Make Crash once the window is up; a program that lives on
// afterwards fails the script.
bool writeMakeCrashScript(const QString& path)
{
    QFile script(path);
    return script.open(QIODevice::WriteOnly)
           && script.write("scripting.startTest.connect(function () {\n"
                           "    if (!scripting.isItemVisible(mainWindow, \"actionMake_Crash\"))\n"
                           "        scripting.fail(\"Help offers no Make Crash\");\n"
                           "    scripting.triggerAction(mainWindow, \"actionMake_Crash\");\n"
                           "    scripting.fail(\"the program lived on after Make Crash\");\n"
                           "});\n")
                  > 0;
}

// The crash lines of the log from `logStart` on, the dump and the run of
// the crash-report program.
void verifyCrashReported(const ChildRun& crash, qint64 logStart)
{
    QVERIFY2(crash.exited && crash.exitCode == 1, qPrintable(crash.output));
    QVERIFY2(!crash.output.contains("crash flag"), qPrintable(crash.output));
    const QString log = readProgramLog(logStart);
    const QRegularExpression crashLines(" F ===================Crash====================\n[^\n]* F SIGSEGV\n");
    QVERIFY2(crashLines.match(log).hasMatch(), qPrintable(log));
    QVERIFY(fileContent(dumpPath()).startsWith("Orvo Lumaro 2 crash dump\nkind: SIGSEGV\n"));
    // The crash-report program ran from the program's folder and recorded the crash.
    QVERIFY2(crash.output.contains("CrashSender: crashes recorded: 1\n"), qPrintable(crash.output));
}

} // namespace

class TestProgramCrash : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void cleanup() { QSettings(programSettingsPath(), QSettings::IniFormat).remove("loggerDebugOutput"); }

    // A Photoshop launch whose exchange file is a pipe waits in its read,
    // past the watch of its launch mode, for as long as the pipe stays open
    // and empty: a fault there meets the crash handling of a running program.
    void faultWhileWaitingForTheExchange()
    {
        const QString exchange = m_dir.filePath("exchange");
        QCOMPARE(::mkfifo(QFile::encodeName(exchange).constData(), 0600), 0);
        const QStringList photoshop{"--plugin-name", "photoshop", "--process-image"};
        const qint64 logStart = programLogSize();

        int writer = -1;
        const auto faultOnceReading = [&](pid_t child) {
            // Returns once the program has opened the pipe for reading.
            writer = ::open(QFile::encodeName(exchange).constData(), O_WRONLY | O_CLOEXEC);
            ::kill(child, SIGSEGV);
        };
        const ChildRun crash = runChildToTheEnd(program(), photoshop + QStringList{exchange}, {}, 0, faultOnceReading);
        ::close(writer);
        verifyCrashReported(crash, logStart);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(userSetting("appPSCrashFlag").toString(), QString("crashed"));
        QCOMPARE(userSetting("crashCounter_PS").toInt(), 1);

        // The next Photoshop launch reads the crash even when it fails at once.
        askForDebugOutput();
        const ChildRun next = runChildToTheEnd(program(), photoshop + QStringList{m_dir.filePath("missing")});
        QVERIFY2(next.exited && next.exitCode == 255, qPrintable(next.output));
        QVERIFY2(next.output.contains(watchTrace("appPSCrashFlag", "crashed")), qPrintable(next.output));
        QVERIFY(!next.output.contains("CrashSender"));
        QCOMPARE(userSetting("appPSCrashFlag").toString(), QString("finished"));
        QCOMPARE(userSetting("crashCounter_PS").toInt(), 1);
    }

    // Started where there is no display, the program says so and ends with
    // -1; the windowing system is not left to end it as a crash.
    void withoutADisplayNoCrashIsReported_data()
    {
        QTest::addColumn<QByteArray>("platform"); // Qt's platform from the environment; null: none
        QTest::addColumn<QByteArray>("display");  // DISPLAY; null: not set
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said"); // what the program says; empty: nothing of a display
        const QString notSet = "No display found: DISPLAY is not set.";
        QTest::newRow("no platform chosen") << QByteArray() << QByteArray() << QStringList() << 255 << notSet;
        QTest::newRow("X11 chosen") << QByteArray("xcb") << QByteArray() << QStringList() << 255 << notSet;
        QTest::newRow("X11 with its options") << QByteArray("xcb:nograb") << QByteArray() << QStringList() << 255
                                              << notSet;
        // No X server serves the highest display number.
        QTest::newRow("a display without a server")
            << QByteArray() << QByteArray(":65535") << QStringList() << 255
            << "No display found: the X display \":65535\" cannot be reached.";
        // A platform that needs no display starts as before.
        QTest::newRow("an argument choosing another platform")
            << QByteArray() << QByteArray() << QStringList{"-platform", "offscreen", "--terminate-app", "true"} << 5
            << QString();
    }

    void withoutADisplayNoCrashIsReported()
    {
        QFETCH(QByteArray, platform);
        QFETCH(QByteArray, display);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        QFile::remove(dumpPath());
        const QMap<QString, QVariant> counters = crashCounters();
        ChildRun run;
        {
            const EnvironmentChange displayChosen("DISPLAY", display);
            const EnvironmentChange session("XDG_SESSION_TYPE", QByteArray());
            const EnvironmentChange chosen("QT_QPA_PLATFORM", platform);
            run = runChildToTheEnd(program(), arguments);
        }
        QVERIFY2(run.exited && run.exitCode == exitCode, qPrintable(run.output));
        if (said.isEmpty())
            QVERIFY2(!run.output.contains("No display found"), qPrintable(run.output));
        else
            QVERIFY2(run.output.contains(said), qPrintable(run.output));
        QVERIFY2(!run.output.contains("CrashSender"), qPrintable(run.output));
        QVERIFY(!QFile::exists(dumpPath()));
        QCOMPARE(crashCounters(), counters);
    }

    void makeCrashFromTheHelpMenu()
    {
        const QString script = m_dir.filePath("makeCrash.js");
        QVERIFY(writeMakeCrashScript(script));
        const qint64 logStart = programLogSize();

        const ChildRun crash = runChildToTheEnd(program(), {"--mkcrm=TRUE", "--script", script});
        const QByteArray report = fileContent(m_dir.filePath("makeCrashReport.txt"));
        QVERIFY2(!report.contains("FAIL"), report.constData());
        verifyCrashReported(crash, logStart);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(userSetting("appStandaloneCrashFlag").toString(), QString("crashed"));
        QCOMPARE(userSetting("crashCounter_Standalone").toInt(), 1);

        // A standalone start that refuses its picture has watched its launch mode first.
        const QString answers = m_dir.filePath("answers.js");
        QVERIFY(writeQuietScript(answers));
        askForDebugOutput();
        const ChildRun next = runChildToTheEnd(program(), {"--script", answers, m_dir.filePath("picture.png")});
        QVERIFY2(next.exited && next.exitCode == 255, qPrintable(next.output));
        QVERIFY2(next.output.contains(watchTrace("appStandaloneCrashFlag", "crashed")), qPrintable(next.output));
        QCOMPARE(userSetting("appStandaloneCrashFlag").toString(), QString("finished"));
    }
};

QTEST_GUILESS_MAIN(TestProgramCrash)
#include "tst_programCrash.moc"
