// The real program as a child process: what its log and its terminal take
// at each log level, and with the debug output asked for.

#include "programRun.h"
#include "quietScript.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestProgramLog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void cleanup()
    {
        QSettings settings(programSettingsPath(), QSettings::IniFormat);
        settings.remove("loggerLevel");
        settings.remove("loggerDebugOutput");
    }

    // A Lightroom launch whose picture is missing: it watches its launch
    // mode's crash flag, starts the engine, and ends at once with -1.
    void levelsAndDebugOutput_data()
    {
        QTest::addColumn<QString>("level");       // "loggerLevel"; empty: not set
        QTest::addColumn<QString>("debugOutput"); // "loggerDebugOutput"; empty: not set
        QTest::addColumn<bool>("statements");     // 'D' lines
        QTest::addColumn<bool>("trace");          // trace scopes and the debug output, in the log
        QTest::addColumn<bool>("onTerminal");     // the debug output, on the standard error
        // The engine's start line in the log: its own line, and at T its copy sent as debug output.
        QTest::addColumn<int>("engineLines");
        QTest::newRow("default") << QString() << QString() << true << false << false << 1;
        QTest::newRow("D") << "D" << QString() << true << false << false << 1;
        QTest::newRow("T") << "T" << QString() << true << true << false << 2;
        QTest::newRow("I") << "I" << QString() << false << false << false << 1;
        QTest::newRow("debug output asked") << QString() << "1" << true << false << true << 1;
    }

    void levelsAndDebugOutput()
    {
        QFETCH(QString, level);
        QFETCH(QString, debugOutput);
        QFETCH(bool, statements);
        QFETCH(bool, trace);
        QFETCH(bool, onTerminal);
        QFETCH(int, engineLines);
        {
            QSettings settings(programSettingsPath(), QSettings::IniFormat);
            if (!level.isEmpty())
                settings.setValue("loggerLevel", level);
            if (!debugOutput.isEmpty())
                settings.setValue("loggerDebugOutput", debugOutput);
        }
        const QString script = m_dir.filePath("answers.js");
        QVERIFY(writeQuietScript(script));
        const ProgramRun run = runProgram({"--plugin-name=lightroom", "--script", script, m_dir.filePath("missing.jpg")});
        QCOMPARE(run.status, 255);

        QVERIFY2(run.log.contains(" I CApplication::AppInitCode=7\n"), qPrintable(run.log));
        QCOMPARE(run.log.contains(" D Exit with result code: -1\n"), statements);
        QCOMPARE(run.log.contains(" T enter main ("), trace);
        QCOMPARE(run.log.contains(" T leave main ("), trace);
        QVERIFY2(!run.log.contains(" D enter ") && !run.log.contains(" D leave "), qPrintable(run.log));
        const QString crashFlagTrace = "crash flag \"appLRCrashFlag\" was";
        QCOMPARE(run.log.contains(" T " + crashFlagTrace), trace);
        QCOMPARE(run.errors.contains(crashFlagTrace), onTerminal);
        QCOMPARE(run.errors.contains("CELog Engine engine started"), onTerminal);
        QCOMPARE(run.log.count("CELog Engine engine started"), engineLines);
    }

    // A test script that fails ends the process at once, without its exit
    // handlers: the reason is in the log all the same.
    void aFailedScriptsReasonIsLogged()
    {
        const QString script = m_dir.filePath("failing.js");
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("scripting.startTest.connect(function () { scripting.fail(\"the reason\"); });\n");
        file.close();
        const ProgramRun run = runProgram({"--script", script});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.log.contains(" E Test failed: the reason\n"), qPrintable(run.log));
    }
};

QTEST_GUILESS_MAIN(TestProgramLog)
#include "tst_programLog.moc"
