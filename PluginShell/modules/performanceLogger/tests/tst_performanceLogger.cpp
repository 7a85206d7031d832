// The performance logger: how a timed action settles into a report entry,
// what the report file holds, and the task activity lines.

#include "performanceLogger/performanceLogger.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using ORVO_lmrv2::CPerformanceLogger;

namespace {

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";
// Must match what saveReport writes; the build number there is derived from kProductVersion.
const char kOpening[] = "<PerfomanceTestingReport BuildNumber=\"2.0.37.0\">\n";
const char kClosing[] = "</PerfomanceTestingReport>";

// The expected entry text, ending with the newline saveReport puts after each entry. The
// multi-argument arg fills all markers in one pass, so markers inside the values stay as they are.
QString entry(const QString& name, int width, int height, const QString& picture, const QString& result,
              const QString& time)
{
    return QString("<Test Name=\"%1\">\n\t<Picture width=\"%2\" Height=\"%3\">%4</Picture>\n"
                   "\t<Result>%5</Result>\n\t<Time>%6</Time>\n</Test>\n")
        .arg(name, QString::number(width), QString::number(height), picture, result, time);
}

QString readFile(const QString& path)
{
    QFile file(path);
    // An unopenable file yields a text that no report can equal, so the comparison fails.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString("<unreadable>");
}

} // namespace

class TestPerformanceLogger : public QObject
{
    Q_OBJECT

    QSharedPointer<CPerformanceLogger> m_logger;
    QTemporaryDir m_folder;
    // The injected clock reads this at every call, so each assignment sets the time the logger
    // sees.
    qint64 m_now = 0;

    QString report()
    {
        const QString path = m_folder.filePath("report.xml");
        m_logger->saveReport(path);
        return readFile(path);
    }

    // The parentheses make kOpening + entries a QString before the declaration is prepended; two
    // char arrays cannot be added.
    QString reportOf(const QString& entries) const { return kDeclaration + (kOpening + entries) + kClosing; }

private slots:
    void init()
    {
        // Drops the previous test's logger, so each test starts with no entries, no pending action
        // and a fresh settle timer.
        CPerformanceLogger::resetInstance();
        m_logger = CPerformanceLogger::getInstance();
        m_now = 1000;
        // The logger sees 1000 until a test changes m_now.
        m_logger->setClock([this] { return m_now; });
    }

    void cleanup()
    {
        // Both pointers must go for the logger to be destroyed, where it checks that no task
        // activity is left open.
        m_logger.reset();
        CPerformanceLogger::resetInstance();
    }

    void oneLoggerForTheProcess()
    {
        QCOMPARE(CPerformanceLogger::getInstance(), m_logger);
    }

    void emptyRunGivesTheBareReport()
    {
        QCOMPARE(report(), reportOf(QString()));
    }

    void actionBeforeAnyPictureHasNoSize()
    {
        m_logger->addUserAction("Open", 120);
        QCOMPARE(report(), reportOf(entry("Open", -1, -1, "", "passed", "120")));
    }

    // Clock readings and engine events; the settle timer's end is driven by hand.
    void timedActionSettles_data()
    {
        // Events are "kind@time": the part after @ sets the clock before the event; "start X"
        // starts action X, "finished" and "started" are the processing signals, and anything else
        // runs onActionTimer.
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("entries");

        const QString picture = "/photos/a.jpg";
        // Started at 100 and finished at 250: 150.
        QTest::newRow("one processing") << QStringList({"start Rotate@100", "finished@250", "settled"})
                                        << entry("Rotate", 640, 480, picture, "passed", "150");
        QTest::newRow("later processing moves the end")
            << QStringList({"start Rotate@100", "finished@250", "finished@400", "settled"})
            << entry("Rotate", 640, 480, picture, "passed", "300");
        // started@60 clears the end recorded at 50, so the settle writes nothing and Crop stays
        // pending.
        QTest::newRow("processing restarted and not finished")
            << QStringList({"start Crop@0", "finished@50", "started@60", "settled"}) << QString();
        QTest::newRow("restarted, then finished")
            << QStringList({"start Crop@0", "finished@50", "started@60", "finished@90", "settled"})
            << entry("Crop", 640, 480, picture, "passed", "90");
        QTest::newRow("finish without action") << QStringList({"finished@10", "settled"}) << QString();
        // Open is still pending when Save starts at 20, so it fails; Save finishes at 70, giving
        // 50.
        QTest::newRow("second start fails the first")
            << QStringList({"start Open@0", "start Save@20", "finished@70", "settled"})
            << entry("Open", 640, 480, picture, "failed", "unknown") + entry("Save", 640, 480, picture, "passed", "50");
        // The settle clears the action, so finished@30 returns early and the second settle has no
        // end to write.
        QTest::newRow("recorded action is over")
            << QStringList({"start Open@0", "finished@10", "settled", "finished@30", "settled"})
            << entry("Open", 640, 480, picture, "passed", "10");
    }

    void timedActionSettles()
    {
        QFETCH(QStringList, events);
        QFETCH(QString, entries);
        m_logger->setPictureName("/photos/a.jpg");
        m_logger->setPictureSize(QSize(640, 480));
        for (const QString& event : events) {
            const QStringList parts = event.split('@');
            // Events without a time keep the clock as it was.
            if (parts.size() > 1)
                m_now = parts.at(1).toLongLong();
            if (parts.at(0).startsWith("start "))
                m_logger->startUserAction(parts.at(0).mid(6));
            else if (parts.at(0) == "finished")
                m_logger->onProcessingFiniched();
            else if (parts.at(0) == "started")
                m_logger->onProcessingStarted();
            else
                m_logger->onActionTimer();
        }
        QCOMPARE(report(), reportOf(entries));
    }

    void settleTimerRecordsTheAction()
    {
        m_logger->startUserAction("Rotate");
        m_now = 1400;
        m_logger->onProcessingFiniched();
        const QString expected = reportOf(entry("Rotate", -1, -1, "", "passed", "400"));
        // Here the real timer fires: QTRY keeps processing events and retrying for up to three
        // settle intervals; 1400 - 1000 gives 400.
        QTRY_COMPARE_WITH_TIMEOUT(report(), expected, 3 * CPerformanceLogger::kSettleIntervalMs);
    }

    void reportKeepsEarlierEntries()
    {
        m_logger->addUserAction("First", 1);
        QCOMPARE(report(), reportOf(entry("First", -1, -1, "", "passed", "1")));
        m_logger->addUserAction("Second", 2);
        QCOMPARE(report(), reportOf(entry("First", -1, -1, "", "passed", "1") +
                                    entry("Second", -1, -1, "", "passed", "2")));
    }

    void namesAreWrittenAsXmlText()
    {
        m_logger->setPictureName("R&D <draft>.jpg");
        m_logger->setPictureSize(QSize(10, 20));
        m_logger->addUserAction("Zoom \"<in>\"", 5);
        // The width 10 lands in the "%2" inside this name through reportEntry's one-at-a-time
        // filling, so "A%2" is reported as "A10".
        m_logger->addUserAction("A%2", 6);
        QCOMPARE(report(), reportOf(entry("Zoom &quot;&lt;in&gt;&quot;", 10, 20, "R&amp;D &lt;draft&gt;.jpg", "passed", "5") +
                                    entry("A10", 10, 20, "R&amp;D &lt;draft&gt;.jpg", "passed", "6")));
    }

    void reportReplacesAnEarlierFile()
    {
        const QString path = m_folder.filePath("old.xml");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // 4000 bytes is longer than the bare report, so any leftover of the old file would show.
        old.write(QByteArray(4000, 'x'));
        old.close();
        m_logger->saveReport(path);
        QCOMPARE(readFile(path), reportOf(QString()));
    }

    void taskActivityLines()
    {
        m_now = 0;
        m_logger->startTaskActivity("Render", 1);
        m_logger->startTaskActivity("Save", 2);
        m_now = 30;
        m_logger->markTaskActivity(1, "decoded");
        m_now = 45;
        // An unknown number; the expected lines show no trace of it, and the repeated
        // finishTaskActivity(1) below adds nothing either.
        m_logger->markTaskActivity(7, "nobody");
        m_logger->finishTaskActivity(2);
        m_now = 80;
        m_logger->finishTaskActivity(1);
        m_logger->finishTaskActivity(1);
        const QString path = m_folder.filePath("tasks.txt");
        m_logger->saveTaskActivity(path);
        // Save finished first at 45; Render, marked at 30, finished at 80.
        QCOMPARE(readFile(path), QString("Save live time: 45\nRenderdecoded(30) live time: 80\n"));
    }
};

QTEST_GUILESS_MAIN(TestPerformanceLogger)
#include "tst_performanceLogger.moc"
