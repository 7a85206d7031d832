// The logger library loaded the way the system loads it: by path, through "loggerInstance".

#include "ILoggerInterface.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct ProbeRun
{
    bool exited = false; // by itself, within a minute
    int signal = 0;      // the signal that ended it otherwise (SIGKILL: it was still running after a minute)
    int exitCode = -1;
    long peakKilobytes = 0;
};

// Runs loggerExitProbe to its end, killing it when it has not ended after a minute.
ProbeRun runExitProbe(const QString& logFolder, int threads)
{
    QByteArray program(LMRV_TEST_DIR "/loggerExitProbe");
    QByteArray folder = QFile::encodeName(logFolder);
    QByteArray threadCount = QByteArray::number(threads);
    char* const arguments[] = {program.data(), folder.data(), threadCount.data(), nullptr};
    pid_t child = -1;
    if (posix_spawn(&child, program.constData(), nullptr, nullptr, arguments, environ) != 0)
        return {};

    std::mutex mutex;
    std::condition_variable endChanged;
    bool ended = false;
    std::thread watch([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (!endChanged.wait_for(lock, std::chrono::minutes(1), [&] { return ended; }))
            ::kill(child, SIGKILL);
    });
    // Waited for without being reaped, so the watch never kills another process.
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    ProbeRun run;
    {
        std::lock_guard<std::mutex> lock(mutex);
        run.exited = info.si_code == CLD_EXITED;
        run.signal = run.exited ? 0 : info.si_status;
        ended = true;
    }
    endChanged.notify_one();
    watch.join();

    int status = 0;
    rusage usage{};
    while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKilobytes = usage.ru_maxrss;
    return run;
}

// A full disk, as far as the log's file is concerned: writes past `bytes`
// fail (EFBIG, the signal they raise is ignored), until the object goes.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        rlimit limit{};
        m_ready = ::getrlimit(RLIMIT_FSIZE, &m_before) == 0 && ::sigaction(SIGXFSZ, &ignore, &m_signalBefore) == 0;
        limit = m_before;
        limit.rlim_cur = bytes;
        m_ready = m_ready && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        ::sigaction(SIGXFSZ, &m_signalBefore, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool isReady() const { return m_ready; }

private:
    rlimit m_before{};
    struct sigaction m_signalBefore {};
    bool m_ready = false;
};

// Work on a thread of its own, watched for at most a minute.
class WatchedWork
{
public:
    explicit WatchedWork(std::function<void()> work)
        : m_thread([this, work = std::move(work)] {
              work();
              std::lock_guard<std::mutex> lock(m_mutex);
              m_done = true;
              m_doneChanged.notify_all();
          })
    {
    }
    ~WatchedWork() { join(); }

    // Whether the work ends within a minute.
    bool endsWithinAMinute()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_doneChanged.wait_for(lock, std::chrono::minutes(1), [this] { return m_done; });
    }
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_doneChanged;
    bool m_done = false;
    std::thread m_thread;
};

// A thread that logs, as another thread sees it.
struct Caller
{
    std::atomic<pid_t> thread{0};
    std::atomic<bool> inCall{false};
    std::atomic<bool> done{false};
    // Bytes read from the log's pipe when each call returned; for the thread itself.
    std::vector<long long> readAtReturn;

    // Whether the thread is inside a call and asleep there, as the kernel tells.
    bool waitsInItsCall() const
    {
        const pid_t id = thread.load();
        if (id == 0 || !inCall.load())
            return false;
        QFile stat(QString("/proc/self/task/%1/stat").arg(id));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        // "<id> (<name>) <state> ...": the name may hold anything, even parentheses.
        const QByteArray fields = stat.readAll();
        const int nameEnd = fields.lastIndexOf(')');
        return nameEnd > 0 && fields.mid(nameEnd + 2, 1) == "S";
    }
};

// The log's file replaced by a pipe, until finish(); a thread of its own
// reads the pipe once asked to. What goes into the pipe counts toward the
// log's size, so a folder takes the place of the file the log keeps when it
// starts over: it cannot start over, and its descriptor stays the pipe.
class LogThroughPipe
{
public:
    LogThroughPipe(int descriptor, const QString& logFile)
        : m_descriptor(descriptor), m_file(::dup(descriptor))
    {
        QFile::remove(logFile + ".1");
        int ends[2];
        if (!QDir().mkpath(logFile + ".1") || m_file < 0 || ::pipe(ends) != 0)
            return;
        m_readEnd = ends[0];
        m_ready = ::dup2(ends[1], descriptor) == descriptor;
        ::close(ends[1]);
    }
    ~LogThroughPipe() { finish(); }

    bool isReady() const { return m_ready; }
    // The pipe's size becomes at least `bytes`; returns it.
    int resize(int bytes) { return ::fcntl(m_descriptor, F_SETPIPE_SZ, bytes); }

    // Reads the pipe to its end, `block` bytes at a time, each read once
    // `mayRead` allows it.
    void startReading(size_t block = 65536, std::function<bool()> mayRead = [] { return true; })
    {
        m_reader = std::thread([this, block, mayRead = std::move(mayRead)] {
            std::vector<char> buffer(block);
            for (;;) {
                while (!mayRead())
                    std::this_thread::yield();
                const ssize_t count = ::read(m_readEnd, buffer.data(), buffer.size());
                if (count <= 0)
                    return;
                m_received.append(buffer.data(), int(count));
                m_receivedBytes.fetch_add(count);
            }
        });
    }
    long long receivedBytes() const { return m_receivedBytes.load(); }

    // The log's file again; what came through the pipe.
    QByteArray finish()
    {
        if (m_file < 0)
            return m_received;
        // A writer stuck in the pipe is let go in any case.
        if (!m_reader.joinable())
            startReading();
        // The pipe's last writer goes, so the reader sees its end.
        ::dup2(m_file, m_descriptor);
        ::close(m_file);
        m_file = -1;
        m_reader.join();
        ::close(m_readEnd);
        return m_received;
    }

private:
    int m_descriptor;
    int m_file;
    int m_readEnd = -1;
    bool m_ready = false;
    std::thread m_reader;
    QByteArray m_received;
    std::atomic<long long> m_receivedBytes{0};
};

} // namespace

class TestFileLogger : public QObject
{
    Q_OBJECT

private:
    // What the exit probe may take at most: far above the few MiB its queue
    // holds, far below what an unbounded queue grows to.
    static constexpr long kMostProbeKilobytes = 500 * 1024;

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

    // Threads that go on logging while main returns: the process ends all the
    // same, its memory stays bounded, and every line logged before main
    // returned is in the file.
    void threadsLoggingThroughTheEndDoNotHoldItBack_data()
    {
        QTest::addColumn<int>("threads");
        QTest::newRow("one thread") << 1;
        QTest::newRow("six threads") << 6;
    }

    void threadsLoggingThroughTheEndDoNotHoldItBack()
    {
        QFETCH(int, threads);
        QTemporaryDir folder;
        // A folder where the kept file would go: the log cannot start over,
        // so its file holds everything the run wrote.
        QVERIFY(QDir(folder.path()).mkpath("ExitProbe.log.1"));
        const ProbeRun run = runExitProbe(folder.path(), threads);
        QVERIFY2(run.exited, qPrintable(QString("the probe did not exit; ended by signal %1").arg(run.signal)));
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.peakKilobytes < kMostProbeKilobytes, qPrintable(QString("%1 KiB").arg(run.peakKilobytes)));

        const QString log = fileText(folder.filePath("ExitProbe.log"));
        int end = 0;
        for (int line = 0; line < 5000; ++line) {
            const QString text = QString(" D numbered line %1\n").arg(line);
            const int at = log.indexOf(text, end);
            QVERIFY2(at >= 0, qPrintable(QString("numbered line %1 is missing").arg(line)));
            end = at + text.size();
        }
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

    // A full disk, as a limit on the file's size makes it: the lines the file
    // does not take whole are counted, and once it takes bytes again it ends
    // the line it took in part and says how many it left out, before anything
    // else is written (here a line written by hand, as a crash handler does).
    void aFullDiskLeavesNoSilentGapAndGluesNoLines()
    {
        const int lines = 100;
        const auto text = [](int line) { return "full disk " + QByteArray::number(line) + ' ' + QByteArray(100, '.'); };
        // The size of a line with a number of one digit, as one adds it.
        qint64 before = QFileInfo(m_logFile).size();
        m_logger->writeMessage('E', text(0).constData());
        m_logger->writeQueuedLines();
        const qint64 lineBytes = QFileInfo(m_logFile).size() - before;
        before += lineBytes;
        {
            // Room for the first line and half the second.
            FileSizeLimit fullDisk(rlim_t(before + lineBytes + lineBytes / 2));
            QVERIFY(fullDisk.isReady());
            for (int line = 0; line < lines; ++line)
                m_logger->writeMessage('E', text(line).constData());
            m_logger->writeQueuedLines();
        }
        m_logger->writeQueuedLines();
        const int descriptor = m_logger->logFileDescriptor();
        const char raw[] = "written by hand\n";
        QCOMPARE(::write(descriptor, raw, sizeof raw - 1), ssize_t(sizeof raw - 1));
        m_logger->writeMessage('E', "room again");
        m_logger->writeQueuedLines();

        QFile file(m_logFile);
        QVERIFY(file.open(QIODevice::ReadOnly) && file.seek(before));
        const QList<QByteArray> written = file.readAll().split('\n');
        QCOMPARE(written.size(), 6);
        QVERIFY(written.at(0).endsWith(" E " + text(0)));
        QVERIFY2(written.at(1).contains(" E full disk 1 ") && written.at(1).size() == lineBytes / 2,
                 written.at(1).constData());
        QVERIFY2(written.at(2).contains(QByteArray(" E ") + QByteArray::number(lines - 1) + " lines left out: "),
                 written.at(2).constData());
        QCOMPARE(written.at(3), QByteArray("written by hand"));
        QVERIFY(written.at(4).endsWith(" E room again"));
        QVERIFY(written.at(5).isEmpty());
    }

    // Many threads log more than the queue holds into a file that takes lines
    // slowly: a pipe of one page, read only while every thread still logging
    // waits in its call, or once all are done. So no thread can log on
    // unless it has to wait for room no more; when a call returns, the lines
    // before its own have been read but for what the queue, the pipe and the
    // other threads' last lines hold. And every line arrives, once, whole and
    // in its thread's order.
    void aFullQueueMakesCallersWaitAndLosesNothing()
    {
        const int threads = 16;
        const int perThread = 350;
        const QByteArray padding(1500, '.');
        LogThroughPipe pipe(m_logger->logFileDescriptor(), m_logFile);
        QVERIFY(pipe.isReady());
        const int pipeBytes = pipe.resize(4096);
        QVERIFY(pipeBytes > 0);

        std::vector<QByteArray> texts;
        for (int t = 0; t < threads; ++t) {
            for (int i = 0; i < perThread; ++i)
                texts.push_back(QByteArray("full queue ") + QByteArray::number(t) + ' ' + QByteArray::number(i) + ' '
                                + padding);
        }
        std::vector<Caller> callers(threads);
        std::atomic<int> readsWhileAllWaited{0};
        pipe.startReading(size_t(pipeBytes), [&] {
            bool anyLogging = false;
            for (const Caller& caller : callers) {
                if (caller.done.load())
                    continue;
                if (!caller.waitsInItsCall())
                    return false;
                anyLogging = true;
            }
            if (anyLogging)
                readsWhileAllWaited.fetch_add(1);
            return true;
        });
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&, t] {
                Caller& caller = callers.at(size_t(t));
                caller.thread.store(::gettid());
                for (int i = 0; i < perThread; ++i) {
                    caller.inCall.store(true);
                    m_logger->writeMessage('E', texts.at(size_t(t * perThread + i)).constData());
                    caller.inCall.store(false);
                    caller.readAtReturn.push_back(pipe.receivedBytes());
                }
                caller.done.store(true);
            });
        }
        for (auto& worker : workers)
            worker.join();
        m_logger->writeQueuedLines();
        const QByteArray received = pipe.finish();
        QVERIFY2(readsWhileAllWaited.load() > 0, "no thread ever waited for room");

        const QRegularExpression shape(R"(^\S+ \[[0-9a-f]{16}\] E full queue (\d+) (\d+) \.{1500}$)");
        // A line's head and line feed take far less than 100 bytes.
        const long long longestLine = texts.back().size() + 100;
        const long long aheadAtMost = ORVO_lmrv2::kMostWaitingLogBytes + pipeBytes + threads * longestLine;
        std::vector<int> nextOfThread(threads, 0);
        long long end = 0;
        for (const QByteArray& line : received.split('\n')) {
            if (line.isEmpty())
                continue;
            end += line.size() + 1;
            const QRegularExpressionMatch match = shape.match(QString::fromUtf8(line));
            QVERIFY2(match.hasMatch(), line.left(200).constData());
            const int thread = match.captured(1).toInt();
            const int index = match.captured(2).toInt();
            QCOMPARE(index, nextOfThread.at(size_t(thread)));
            ++nextOfThread.at(size_t(thread));
            const long long ahead = end - callers.at(size_t(thread)).readAtReturn.at(size_t(index));
            QVERIFY2(ahead <= aheadAtMost,
                     qPrintable(QString("line %1 of thread %2 was logged %3 bytes ahead of the file")
                                    .arg(index).arg(thread).arg(ahead)));
        }
        QCOMPARE(nextOfThread, std::vector<int>(threads, perThread));
    }

    // The file takes nothing (a pipe nobody reads for now): once the writer
    // has taken no line for about a second, a caller that finds no room
    // leaves its line out at once, and a crash's drain gives up. Once the pipe
    // is read, every line that was not left out arrives, in order, then a line
    // saying how many were, before the next line logged.
    void aWriterThatTakesNoLinesHoldsNoCaller()
    {
        // More than the queue and the pipe hold.
        const int lines = 6000;
        const QByteArray padding(1000, '.');
        LogThroughPipe pipe(m_logger->logFileDescriptor(), m_logFile);
        QVERIFY(pipe.isReady());

        WatchedWork caller([&] {
            for (int i = 0; i < lines; ++i)
                m_logger->writeMessage('E', QByteArray("no room " + QByteArray::number(i) + ' ' + padding).constData());
            m_logger->writeQueuedLines();
        });
        // Far more than the second that the first caller to find no room
        // waits; a caller that waited on every line, or for good, would take
        // far longer.
        const bool callerEnded = caller.endsWithinAMinute();
        pipe.startReading();
        caller.join();
        // What was queued, now that the pipe is read.
        m_logger->writeQueuedLines();
        m_logger->writeMessage('E', "written again");
        m_logger->writeQueuedLines();
        const QList<QByteArray> received = pipe.finish().split('\n');
        QVERIFY2(callerEnded, "a caller waited for a writer that took no lines");

        const QRegularExpression numbered(R"(^\S+ \[[0-9a-f]{16}\] E no room (\d+) \.{1000}$)");
        int arrived = 0;
        while (arrived < received.size() && numbered.match(QString::fromUtf8(received.at(arrived))).hasMatch()) {
            QCOMPARE(numbered.match(QString::fromUtf8(received.at(arrived))).captured(1).toInt(), arrived);
            ++arrived;
        }
        QVERIFY2(arrived > 0 && arrived < lines, qPrintable(QString::number(arrived)));
        QCOMPARE(received.size(), arrived + 3);
        const QString leftOut = QString(" E %1 lines left out: ").arg(lines - arrived);
        QVERIFY2(QString::fromUtf8(received.at(arrived)).contains(leftOut), received.at(arrived).constData());
        QVERIFY(received.at(arrived + 1).endsWith(" E written again"));
        QVERIFY(received.at(arrived + 2).isEmpty());
    }

    // The exit probe's log is a pipe that nobody reads: its thread's lines
    // are left out once the queue is full, and the end goes on without the
    // writer, so the process ends all the same.
    void theEndGoesOnWithoutAWriterThatTakesNoLines()
    {
        QTemporaryDir folder;
        const QByteArray log = QFile::encodeName(folder.filePath("ExitProbe.log"));
        QCOMPARE(::mkfifo(log.constData(), 0600), 0);
        // Open, so that the probe can open it too, and never read.
        const int reader = ::open(log.constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        const ProbeRun run = runExitProbe(folder.path(), 1);
        ::close(reader);
        QVERIFY2(run.exited, qPrintable(QString("the probe did not exit; ended by signal %1").arg(run.signal)));
        QCOMPARE(run.exitCode, 0);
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
