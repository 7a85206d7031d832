// Our developer output in a child process that starts like the program: it is
// formatted only while the log at level T or the standard error takes it.

#include "utilsDll/logging.h"
#include "utilsDll/settings.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

// Writes the settings, runs debugOutputProbe as a child, and then checks its "formatted" line on
// standard output, its standard error and the log file.
class TestDebugOutput : public QObject
{
    Q_OBJECT

private slots:
    // Each row sets the logger switch, the level, the loggerDebugOutput setting and
    // QT_LOGGING_RULES, then gives whether the message is formatted and whether it reaches the
    // log. For example, level D with the terminal asked is formatted and goes to standard error,
    // but stays out of the log.
    void developerOutputIsMadeOnlyWhereItGoes_data()
    {
        QTest::addColumn<bool>("loggerEnabled");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("onTerminal"); // "loggerDebugOutput"
        QTest::addColumn<QString>("qtRules");    // QT_LOGGING_RULES
        QTest::addColumn<bool>("made");
        QTest::addColumn<bool>("inLog");
        QTest::newRow("level D") << true << "D" << "0" << QString() << false << false;
        QTest::newRow("level T") << true << "T" << "0" << QString() << true << true;
        QTest::newRow("level D, terminal asked") << true << "D" << "1" << QString() << true << false;
        QTest::newRow("logging off") << false << "T" << "0" << QString() << false << false;
        QTest::newRow("logging off, terminal asked") << false << "T" << "1" << QString() << true << false;
        // Qt's rule for the lmrv.developer.debug category turns the output off, even at level T
        // with the terminal asked.
        QTest::newRow("level T, off by Qt's rules") << true << "T" << "1" << "lmrv.developer.debug=false" << false
                                                    << false;
    }

    void developerOutputIsMadeOnlyWhereItGoes()
    {
        QFETCH(bool, loggerEnabled);
        QFETCH(QString, level);
        QFETCH(QString, onTerminal);
        QFETCH(QString, qtRules);
        QFETCH(bool, made);
        QFETCH(bool, inLog);
        ORVO_lmrv2::setLoggerEnabled(loggerEnabled);
        ORVO_lmrv2::setLogLevel(level);
        ORVO_lmrv2::setSettingsValue("loggerDebugOutput", onTerminal);
        // Removing the log first keeps an earlier row's lines from counting.
        QFile::remove(getLogDir() + "/OrvoLogger.log");

        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Rows with no rules set the variable to an empty value, which replaces any value
        // inherited from the test's own environment.
        environment.insert("QT_LOGGING_RULES", qtRules);
        probe.setProcessEnvironment(environment);
        probe.start(LMRV_TEST_DIR "/debugOutputProbe", QStringList());
        QVERIFY(probe.waitForFinished(60000));
        QCOMPARE(probe.exitCode(), 0);
        const QString output = QString::fromLocal8Bit(probe.readAllStandardOutput());
        const QString errors = QString::fromLocal8Bit(probe.readAllStandardError());
        // The probe prints "formatted: 1" or "formatted: 0".
        QCOMPARE(output, QString("formatted: %1\n").arg(made ? 1 : 0));
        const QString message = "developer output with a counted piece";
        // Standard error carries the message only when it was formatted and the terminal setting
        // is "1".
        QCOMPARE(errors.contains(message), made && onTerminal == "1");

        QFile log(getLogDir() + "/OrvoLogger.log");
        // A log file that is missing counts as empty text.
        const QString logText = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
        // Log lines give the level as " T " just before the message.
        QCOMPARE(logText.contains(" T " + message), inLog);
    }
};

QTEST_GUILESS_MAIN(TestDebugOutput)
#include "tst_debugOutput.moc"
