// Child program of tst_crashRuns. It starts the way the program does (crash
// watch first, then logging, the application object and the watch of the
// launch mode) and then fails the way it is asked to, right after a run of
// numbered log lines ("line before the failure 0" to 4999).
// Usage: crashProbe <launch mode> <crash-flag key> <failure>
// Failures: none, wait (runs the event loop), abort, null, pure, terminate,
// fpe, ill, worker-null, backlog-abort (abort, with a backlog of lines ahead
// of the numbered ones in the log's queue).

#include "crashWatcher.h"

#include "utilsDll/logging.h"
#include "utilsDll/settings.h"

#include <QCoreApplication>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>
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

// The backlog: lines that threads log as fast as they can, until they have
// logged this many; the log's queue cannot have written them all by then.
constexpr int kBacklogThreads = 4;
constexpr long kBacklogLines = 4000000;

void logABacklog()
{
    std::atomic<long> logged{0};
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kBacklogThreads; ++thread) {
        threads.emplace_back([&logged] {
            const std::string filler(200, '.');
            while (logged.fetch_add(1) < kBacklogLines)
                LOG_DEBUG("backlog line " << filler);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
}

int fail(const char* failure, QCoreApplication& application)
{
    if (std::strcmp(failure, "none") == 0)
        return 0;
    if (std::strcmp(failure, "wait") == 0) {
        say("waiting\n");
        return application.exec();
    }
    if (std::strcmp(failure, "backlog-abort") == 0)
        logABacklog();
    for (int line = 0; line < kLinesBeforeFailure; ++line)
        LOG_DEBUG("line before the failure " << line);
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
