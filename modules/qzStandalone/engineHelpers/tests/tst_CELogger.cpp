// The engine's messages reach the program's log through the adapter, at the
// level the settings name.

#include "engineHelpers/CELogger.h"
#include "recordingLogger.h"
#include "utilsDll/logging.h"
#include "utilsDll/settings.h"

#include <QtTest>

// Tests the adapter that passes the engine's log calls into the program's log. Each test sets the
// logging settings through ORVO_lmrv2, installs the engine logger, calls Orvo::Log, and then reads
// the lines the recording logger kept. init points g_logger at the member RecordingLogger and
// empties it. cleanupTestCase unhooks both the engine logger and g_logger. QtTest runs the slots
// in the order they are declared, and later tests rely on settings that earlier ones left behind.
class TestCELogger : public QObject
{
    Q_OBJECT

    RecordingLogger m_logger;

    // Takes every recorded line, which empties the recorder so the next call starts fresh, and
    // keeps only the lines that carry the "CELog" tag. Other program output in the log is filtered
    // out this way.
    QStringList forwardedLines()
    {
        QStringList forwarded;
        for (const QString& line : m_logger.takeLines()) {
            if (line.contains("CELog"))
                forwarded.append(line);
        }
        return forwarded;
    }

private slots:
    void init()
    {
        g_logger = &m_logger;
        // Drops lines left by earlier tests, so that forwardedLines sees only this test's
        // messages.
        m_logger.takeLines();
    }

    void cleanupTestCase()
    {
        // Unhooks the engine from the adapter before the recording logger, a member of this
        // object, is destroyed with it.
        Orvo::SetCurrentLogger(nullptr);
        g_logger = nullptr;
    }

    // Runs first: nothing has been installed in this process yet.
    void withLoggingDisabledNothingIsInstalled()
    {
        ORVO_lmrv2::setLoggerEnabled(false);
        installEngineLogger();
        Orvo::Log(Orvo::kLogLevelError, "Render", "must stay with the engine");
        QVERIFY(forwardedLines().isEmpty());
    }

    void levelTextsGiveEngineLevels_data()
    {
        QTest::addColumn<QString>("levelText");
        QTest::addColumn<int>("level");
        // Single letters and "Info" map to engine levels, and the case of the letter does not
        // matter, as the "w" and "f" rows show. E and F both give 4. An unknown letter or empty
        // text falls back to 0.
        QTest::newRow("all") << "A" << 0;
        QTest::newRow("debug") << "D" << 1;
        QTest::newRow("info") << "Info" << 2;
        QTest::newRow("warning, lower case") << "w" << 3;
        QTest::newRow("error") << "E" << 4;
        QTest::newRow("fatal, lower case") << "f" << 4;
        QTest::newRow("unknown letter") << "X" << 0;
        QTest::newRow("empty") << "" << 0;
    }

    void levelTextsGiveEngineLevels()
    {
        QFETCH(QString, levelText);
        QFETCH(int, level);
        QCOMPARE(static_cast<int>(CELogger::levelOfText(levelText)), level);
        ORVO_lmrv2::setLogLevel(levelText);
        // The empty row is checked only through levelOfText; the minimum level of a newly built
        // CELogger is not compared for it.
        if (!levelText.isEmpty())
            QCOMPARE(static_cast<int>(CELogger().GetMinimumLevel()), level);
    }

    void messagesCarryTheLetterOfTheSetting()
    {
        ORVO_lmrv2::setLoggerEnabled(true);
        ORVO_lmrv2::setLogLevel("w");
        installEngineLogger();
        Orvo::Log(Orvo::kLogLevelError, "Render", "tile %d of %s", 3, "picture");
        // The line starts with the letter of the setting ("w"), not the engine's Error level. Then
        // come a space, a newline and a tab, followed by "CELog", the domain and the text
        // formatted printf-style: "tile %d of %s" with 3 and "picture" gives "tile 3 of picture".
        QCOMPARE(forwardedLines(), QStringList({"w \n\tCELog Render tile 3 of picture"}));

        // The letter follows later changes of the setting.
        ORVO_lmrv2::setLogLevel("D");
        Orvo::Log(Orvo::kLogLevelError, "Render", "done");
        QCOMPARE(forwardedLines(), QStringList({"D \n\tCELog Render done"}));
    }

    // The log says it drops the letter: the message is not handed to it.
    void messagesAtALetterTheLogDropsAreNotHandedOver()
    {
        ORVO_lmrv2::setLoggerEnabled(true);
        ORVO_lmrv2::setLogLevel("D");
        installEngineLogger();
        // The recorder reports "D" as dropped, so the adapter must not hand the message over. The
        // list is cleared again before the check so that later tests see nothing dropped.
        m_logger.droppedLevels = "D";
        Orvo::Log(Orvo::kLogLevelError, "Render", "dropped");
        m_logger.droppedLevels.clear();
        QVERIFY(forwardedLines().isEmpty());
    }

    void longMessagesArriveWhole()
    {
        ORVO_lmrv2::setLoggerEnabled(true);
        ORVO_lmrv2::setLogLevel("D");
        installEngineLogger();
        // A 20000-character argument followed by "|end" must come out as one unbroken line, with
        // no cut-off in the formatted text.
        const QByteArray longText(20000, 'x');
        Orvo::Log(Orvo::kLogLevelInfo, "Load", "%s|end", longText.constData());
        const QStringList lines = forwardedLines();
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first(), "D \n\tCELog Load " + QString(longText) + "|end");
    }

    void withoutProgramLoggerMessagesStillReachQtDebug()
    {
        ORVO_lmrv2::setLoggerEnabled(true);
        installEngineLogger();
        // No level is set here, so the "D" comes from the setting the previous test left. With
        // g_logger gone, the text goes to qDebug, and there is no space before the newline, unlike
        // in the forwarded lines.
        g_logger = nullptr;
        QTest::ignoreMessage(QtDebugMsg, "D\n\tCELog Load quiet");
        Orvo::Log(Orvo::kLogLevelInfo, "Load", "quiet");
    }
};

QTEST_GUILESS_MAIN(TestCELogger)
#include "tst_CELogger.moc"
