// Child program of tst_crashRuns. It starts the way the program does (crash
// watch first, then logging, the application object and the watch of the
// launch mode) and then fails the way it is asked to, right after a run of
// numbered log lines ("line before the failure 0" to 4999).
// Usage: crashProbe <launch mode> <crash-flag key> <failure>
// Failures: none, wait (runs the event loop), abort, null, pure, terminate,
// fpe, ill, worker-null, backlog-abort (abort, with the log's queue nearly
// full: a backlog of lines, then the numbered ones).

#include "crashWatcher.h"

#include "utilsDll/logging.h"
#include "utilsDll/settings.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// The faults below must reach the signal handlers, not the sanitizers' checks.
#define LMRV_UNCHECKED __attribute__((noinline, no_sanitize("address", "undefined")))

LMRV_UNCHECKED void writeThroughNull()
{
    // A volatile target: the store is made even where the compiler sees that
    // it goes nowhere.
    volatile int* volatile target = nullptr;
    *target = 1;
}

LMRV_UNCHECKED void divideByZero()
{
    // Both operands unknown, so the compiler has to divide.
    volatile int dividend = 7;
    volatile int zero = 0;
    volatile int quotient = dividend / zero;
    (void)quotient;
}

struct Shape
{
    virtual ~Shape();
    virtual double area() = 0;
};

// The area asked for through a member pointer the compiler cannot follow: a
// real virtual call, through the object's table as it is at that moment.
double (Shape::*volatile areaOf)() = &Shape::area;

// During destruction the object is only a Shape, whose area is pure.
Shape::~Shape()
{
    (this->*areaOf)();
}

struct Square : Shape
{
    double area() override { return 1.0; }
};

void say(const char* text)
{
    std::fputs(text, stdout);
    std::fflush(stdout);
}

constexpr int kLinesBeforeFailure = 5000;

// For backlog-abort: the log's file takes nothing until the failure, so the
// lines logged until then wait in the log's queue. Its descriptor becomes a
// pipe that a process of the probe's own copies into the file once let go,
// right before the failure. That process ends with the pipe, after the probe
// and what it started, so every byte written to the log, the crash handler's
// too, reaches the file and in its order.
class HeldBackLog
{
public:
    HeldBackLog()
    {
        const int log = g_logger ? g_logger->logFileDescriptor() : -1;
        int lines[2];
        int go[2];
        if (log < 0 || ::pipe(lines) != 0 || ::pipe(go) != 0)
            return;
        if (::fork() == 0) {
            ::close(lines[1]);
            ::close(go[1]);
            char byte;
            (void)!::read(go[0], &byte, 1);
            copyInto(lines[0], log);
            ::_exit(0);
        }
        ::close(lines[0]);
        ::close(go[0]);
        ::dup2(lines[1], log);
        ::close(lines[1]);
        m_go = go[1];
    }

    void letGo() { ::close(m_go); }

private:
    static void copyInto(int from, int to)
    {
        char block[65536];
        ssize_t count;
        while ((count = ::read(from, block, sizeof block)) > 0) {
            for (ssize_t written = 0, result; written < count; written += result) {
                result = ::write(to, block + written, size_t(count - written));
                if (result <= 0)
                    return;
            }
        }
    }

    int m_go = -1;
};

// The backlog: what the queue holds but for room for the numbered lines (a
// line of it takes less than 270 bytes).
constexpr long kBacklogLines = ORVO_lmrv2::kMostWaitingLogBytes * 3 / 4 / 270;

void logABacklog()
{
    const std::string filler(200, '.');
    for (long line = 0; line < kBacklogLines; ++line)
        LOG_DEBUG("backlog line " << filler);
}

int fail(const char* failure, QCoreApplication& application)
{
    if (std::strcmp(failure, "none") == 0)
        return 0;
    if (std::strcmp(failure, "wait") == 0) {
        say("waiting\n");
        return application.exec();
    }
    std::optional<HeldBackLog> heldBack;
    if (std::strcmp(failure, "backlog-abort") == 0) {
        heldBack.emplace();
        logABacklog();
    }
    for (int line = 0; line < kLinesBeforeFailure; ++line)
        LOG_DEBUG("line before the failure " << line);
    if (heldBack)
        heldBack->letGo();
    if (std::strcmp(failure, "abort") == 0 || std::strcmp(failure, "backlog-abort") == 0)
        std::abort();
    if (std::strcmp(failure, "null") == 0)
        writeThroughNull();
    if (std::strcmp(failure, "pure") == 0)
        Square();
    if (std::strcmp(failure, "terminate") == 0)
        throw std::runtime_error("nobody catches this");
    if (std::strcmp(failure, "fpe") == 0)
        divideByZero();
    if (std::strcmp(failure, "ill") == 0)
        __builtin_trap();
    if (std::strcmp(failure, "worker-null") == 0)
        std::thread(writeThroughNull).join();
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    CCrashWatcherHolder holder;
    initLogger(nullptr, "OrvoLogger");
    QCoreApplication application(argc, argv);
    ORVO_lmrv2::setLastLaunchMode(QString::fromLatin1(argv[1]));
    holder.watch(QString::fromLatin1(argv[2]));
    std::printf("previous run: %s\n", holder.previousRunState().toUtf8().constData());
    std::printf("main thread: %d\n", static_cast<int>(::gettid()));
    std::fflush(stdout);
    return fail(argv[3], application);
}
