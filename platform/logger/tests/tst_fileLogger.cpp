// The logger library loaded the way the system loads it: by path, through "loggerInstance".

#include "ILoggerInterface.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <dlfcn.h>
#include <unistd.h>
#include <thread>
#include <vector>

class TestFileLogger : public QObject
{
    Q_OBJECT

private:
    ORVO_lmrv2::ILoggerInterface* m_logger = nullptr;
    QTemporaryDir m_dir;
    QString m_logFile;

    // The file's lines once every message logged so far is in it.
    QStringList logLines() const
    {
        m_logger->writeQueuedLines();
        QFile file(m_logFile);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase()
    {
        void* library = dlopen(LMRV_BIN_DIR "/libLoggerDlllmrv2.so", RTLD_NOW);
        QVERIFY2(library, dlerror());
        const auto instance = reinterpret_cast<LoggerInstanceFunction>(dlsym(library, "loggerInstance"));
        QVERIFY(instance);
        m_logger = instance();
        QVERIFY(m_logger);
        QCOMPARE(instance(), m_logger);

        const QString folder = m_dir.path() + "/nested/log";
        m_logger->initialize(folder.toStdString(), "TestApp", 'I');
        m_logFile = folder + "/TestApp.log";
    }

    void createsFolderAndFiltersByLevel()
    {
        m_logger->writeMessage('D', "debug line");
        m_logger->writeMessage('I', "info line");
        m_logger->writeMessage('E', "error line");
        m_logger->writeMessage('F', "fatal line");
        m_logger->writeMessage('T', "trace line");
        QVERIFY(QFile::exists(m_logFile));
        const QString all = logLines().join('\n');
        QVERIFY(!all.contains("trace line"));
        QVERIFY(!all.contains("debug line"));
        QVERIFY(all.contains(" I info line"));
        QVERIFY(all.contains(" E error line"));
        QVERIFY(all.contains(" F fatal line"));
    }

    void linesCarryTimeThreadAndLevel()
    {
        m_logger->writeMessage('E', "formatted");
        const QString last = logLines().last();
        const QRegularExpression shape(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z \[[0-9a-f]{16}\] E formatted$)");
        QVERIFY2(shape.match(last).hasMatch(), qPrintable(last));
    }

    // A message that ends its own text with a line feed takes one line, not
    // one and an empty one; line feeds inside it stay.
    void aMessagesOwnLastLineFeedIsNotDoubled()
    {
        m_logger->writeMessage('E', "\nTwo lines\n");
        m_logger->writeMessage('E', "next");
        m_logger->writeQueuedLines();
        QFile file(m_logFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        const QRegularExpression shape(R"( E \nTwo lines\n\S+ \[[0-9a-f]{16}\] E next\n$)");
        QVERIFY2(shape.match(text).hasMatch(), qPrintable(text.right(200)));
    }

    // What writesLevel answers is what writeMessage does, at level I.
    void writesLevelTellsWhatIsWritten_data()
    {
        QTest::addColumn<char>("level");
        QTest::addColumn<bool>("written");
        QTest::newRow("T") << 'T' << false;
        QTest::newRow("D") << 'D' << false;
        QTest::newRow("another letter, as D") << 'X' << false;
        QTest::newRow("I") << 'I' << true;
        QTest::newRow("E") << 'E' << true;
        QTest::newRow("F") << 'F' << true;
    }

    void writesLevelTellsWhatIsWritten()
    {
        QFETCH(char, level);
        QFETCH(bool, written);
        QCOMPARE(m_logger->writesLevel(level), written);
        const QString text = QString("asked at level %1").arg(QChar(level));
        m_logger->writeMessage(level, text.toUtf8().constData());
        QCOMPARE(logLines().last().endsWith(text), written);
    }

    void concurrentWritersKeepWholeLines()
    {
        const int threads = 8;
        const int perThread = 500;
        const int before = logLines().size();
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([this, t] {
                for (int i = 0; i < perThread; ++i)
                    m_logger->writeMessage('E', QString("worker %1 line %2").arg(t).arg(i).toUtf8().constData());
            });
        }
        for (auto& worker : workers)
            worker.join();
        const QStringList lines = logLines();
        QCOMPARE(lines.size() - before, threads * perThread);
        const QRegularExpression shape(R"( E worker \d+ line \d+$)");
        for (int i = before; i < lines.size(); ++i)
            QVERIFY2(shape.match(lines.at(i)).hasMatch(), qPrintable(lines.at(i)));
    }

    // As a crash handler writes: once the queued lines are written out, a
    // line written by hand through the descriptor comes after all of them.
    void descriptorAppendsAfterTheQueuedLines()
    {
        const int descriptor = m_logger->logFileDescriptor();
        QVERIFY(descriptor >= 0);
        const int before = logLines().size();
        const int queued = 20000;
        for (int i = 0; i < queued; ++i)
            m_logger->writeMessage('E', QString("queued line %1").arg(i).toUtf8().constData());
        m_logger->writeQueuedLines();
        const char raw[] = "written by hand\n";
        QCOMPARE(::write(descriptor, raw, sizeof raw - 1), ssize_t(sizeof raw - 1));
        m_logger->writeMessage('E', "after it");

        const QStringList lines = logLines();
        QCOMPARE(lines.size(), before + queued + 2);
        for (int i = 0; i < queued; ++i)
            QVERIFY2(lines.at(before + i).endsWith(QString(" E queued line %1").arg(i)), qPrintable(lines.at(before + i)));
        QCOMPARE(lines.at(before + queued), QString("written by hand"));
        QVERIFY(lines.last().endsWith(" E after it"));
    }

    // Past its size the log starts over and keeps the file it had, one only;
    // the descriptor the crash handler holds writes into the new file.
    void theLogStartsOverPastItsSize()
    {
        const int descriptor = m_logger->logFileDescriptor();
        const QString earlier = m_logFile + ".1";
        const qint64 lineBytes = writeUntilStartedOver("first run of lines");
        QVERIFY(lineBytes > 0);
        const qint64 kept = QFileInfo(earlier).size();
        QVERIFY2(kept >= ORVO_lmrv2::kLogFileRotationBytes && kept < ORVO_lmrv2::kLogFileRotationBytes + lineBytes,
                 qPrintable(QString::number(kept)));
        QCOMPARE(QFileInfo(m_logFile).size(), 0);
        QVERIFY(fileText(earlier).contains(" E first run of lines 0 ."));

        m_logger->writeMessage('E', "after starting over");
        m_logger->writeQueuedLines();
        const char raw[] = "written by hand after starting over\n";
        QCOMPARE(m_logger->logFileDescriptor(), descriptor);
        QCOMPARE(::write(descriptor, raw, sizeof raw - 1), ssize_t(sizeof raw - 1));
        const QStringList lines = logLines();
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.first().endsWith(" E after starting over"));
        QCOMPARE(lines.last(), QString("written by hand after starting over"));

        QVERIFY(writeUntilStartedOver("second run of lines") > 0);
        const QString keptNow = fileText(earlier);
        QVERIFY(keptNow.contains("written by hand after starting over\n"));
        QVERIFY(!keptNow.contains("first run of lines"));
        QCOMPARE(QDir(QFileInfo(m_logFile).path()).entryList(QDir::Files), QStringList({"TestApp.log", "TestApp.log.1"}));
    }

private:
    static QString fileText(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Numbered lines until the log starts over; the length of the longest
    // line, or 0 when the log grew past twice its size without starting over.
    qint64 writeUntilStartedOver(const QString& text)
    {
        qint64 longest = 0;
        qint64 size = QFileInfo(m_logFile).size();
        for (int line = 0; size < 2 * ORVO_lmrv2::kLogFileRotationBytes; ++line) {
            m_logger->writeMessage('E', QString("%1 %2 %3").arg(text).arg(line).arg(QString(200, '.')).toUtf8());
            m_logger->writeQueuedLines();
            const qint64 now = QFileInfo(m_logFile).size();
            if (now < size)
                return longest;
            longest = qMax(longest, now - size);
            size = now;
        }
        return 0;
    }
};

QTEST_GUILESS_MAIN(TestFileLogger)
#include "tst_fileLogger.moc"
