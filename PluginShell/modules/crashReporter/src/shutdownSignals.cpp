#include "shutdownSignals.h"

#include "utilsDll/logging.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace ORVO_lmrv2 {

namespace {

int g_pipe[2] = {-1, -1};
QPointer<QSocketNotifier> g_notifier;

void drainPipe()
{
    char bytes[64];
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
}

void quitOnShutdownRequest()
{
    drainPipe();
    LOG_INFO("Interrupt or termination requested: leaving the event loop");
    QCoreApplication::quit();
}

// Runs with the construction of each application object.
void watchShutdownPipe()
{
    if (g_notifier || g_pipe[0] < 0)
        return;
    g_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(g_notifier.data(), &QSocketNotifier::activated, g_notifier.data(), &quitOnShutdownRequest);
}

} // namespace

void prepareShutdownSignalPipe()
{
    if (g_pipe[0] >= 0)
        return;
    // Non-blocking both ways: a handler must never wait on a full pipe, and
    // the notifier drains what is there and returns.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        LOG_ERROR("No pipe for interrupt and termination requests, errno " << errno);
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    qAddPreRoutine(&watchShutdownPipe);
}

void shutdownSignalHandler(int, siginfo_t*, void*)
{
    const int savedErrno = errno;
    const char byte = 1;
    if (g_pipe[1] >= 0)
        (void)!::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace ORVO_lmrv2
