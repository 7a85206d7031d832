// The logger library loaded the way the system loads it: by path, through "loggerInstance".

#include "ILoggerInterface.h"

#include <QDir>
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

    QStringList logLines() const
    {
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
        QVERIFY(QFile::exists(m_logFile));
        const QString all = logLines().join('\n');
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

    void descriptorAppendsAfterTheLoggersLines()
    {
        const int descriptor = m_logger->logFileDescriptor();
        QVERIFY(descriptor >= 0);
        m_logger->writeMessage('E', "through the logger");
        const char raw[] = "written by hand\n";
        QCOMPARE(::write(descriptor, raw, sizeof raw - 1), ssize_t(sizeof raw - 1));
        m_logger->writeMessage('E', "after it");
        const QStringList lines = logLines();
        QVERIFY(lines.at(lines.size() - 3).endsWith(" E through the logger"));
        QCOMPARE(lines.at(lines.size() - 2), QString("written by hand"));
        QVERIFY(lines.last().endsWith(" E after it"));
    }
};

QTEST_GUILESS_MAIN(TestFileLogger)
#include "tst_fileLogger.moc"
