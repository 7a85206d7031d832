#include "crashReporter.h"

#include "crashContext.h"
#include "crashHandlers.h"
#include "shutdownSignals.h"

#include "utilsDll/logging.h"

#include <QMutexLocker>

#include <csignal>
#include <exception>

#include <sys/mman.h>
#include <unistd.h>

namespace ORVO_lmrv2 {

namespace {

// Room for the crash handler's own frames, its text buffers and the stack walk.
constexpr size_t kSignalStackSize = 64 * 1024;

using SignalAction = void (*)(int, siginfo_t*, void*);

struct SavedAction
{
    struct sigaction action {};
    bool saved = false;
};

void installAction(int signal, SignalAction handler, SavedAction& saved)
{
    struct sigaction action {};
    action.sa_sigaction = handler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
    sigemptyset(&action.sa_mask);
    saved.saved = ::sigaction(signal, &action, &saved.action) == 0;
}

void restoreAction(int signal, SavedAction& saved)
{
    if (saved.saved)
        ::sigaction(signal, &saved.action, nullptr);
    saved = SavedAction();
}

// The memory stays with the thread until the process ends: the thread may
// take a signal on it at any moment, hooks installed or not.
void* giveSignalStack()
{
    stack_t current{};
    if (::sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE))
        return nullptr;
    void* memory = ::mmap(nullptr, kSignalStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return nullptr;
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = kSignalStackSize;
    if (::sigaltstack(&stack, nullptr) != 0) {
        ::munmap(memory, kSignalStackSize);
        return nullptr;
    }
    return memory;
}

} // namespace

struct CWinCrashReporter::SavedHandlers
{
    SavedAction abort;
    SavedAction interrupt;
    SavedAction termination;
    std::terminate_handler terminate = nullptr;
    SavedAction floatingPoint;
    SavedAction illegalInstruction;
    SavedAction segmentation;
    SavedAction bus;
};

CWinCrashReporter::CWinCrashReporter()
    : m_saved(std::make_unique<SavedHandlers>())
{
}

CWinCrashReporter::~CWinCrashReporter()
{
    // No trace scope: at the end of the process the logger may be gone already.
    QMutexLocker lock(&m_mutex);
    restoreHandlers();
    publishCrashContext(nullptr);
}

void CWinCrashReporter::publishContext()
{
    m_contexts.push_back(prepareCrashContext(m_crashFlagName));
    publishCrashContext(m_contexts.back().get());
}

void CWinCrashReporter::setCrashFlagName(const QString& key)
{
    TRACE_SCOPE;
    QMutexLocker lock(&m_mutex);
    m_crashFlagName = key;
    publishContext();
}

QString CWinCrashReporter::crashFlagName() const
{
    QMutexLocker lock(&m_mutex);
    return m_crashFlagName;
}

void CWinCrashReporter::installProcessHooks()
{
    TRACE_SCOPE;
    QMutexLocker lock(&m_mutex);
    if (m_processHooksInstalled)
        return;
    if (!hasCrashContext())
        publishContext();
    loadStackWalker();
    prepareShutdownSignalPipe();
    setPureCallReported(true);
    installAction(SIGABRT, &fatalSignalHandler, m_saved->abort);
    installAction(SIGINT, &shutdownSignalHandler, m_saved->interrupt);
    installAction(SIGTERM, &shutdownSignalHandler, m_saved->termination);
    m_processHooksInstalled = true;
}

bool CWinCrashReporter::installThreadHooks()
{
    TRACE_SCOPE;
    QMutexLocker lock(&m_mutex);
    const quint32 thread = static_cast<quint32>(::gettid());
    if (m_threadHooks.contains(thread))
        return true;
    if (m_threadHooks.isEmpty()) {
        if (!hasCrashContext())
            publishContext();
        loadStackWalker();
        m_saved->terminate = std::set_terminate(&terminateHandler);
        installAction(SIGFPE, &fatalSignalHandler, m_saved->floatingPoint);
        installAction(SIGILL, &fatalSignalHandler, m_saved->illegalInstruction);
        installAction(SIGSEGV, &fatalSignalHandler, m_saved->segmentation);
        installAction(SIGBUS, &fatalSignalHandler, m_saved->bus);
    }
    m_threadHooks.insert(thread, ThreadHookRecord{giveSignalStack()});
    m_threadHooksInstalled = true;
    return false;
}

void CWinCrashReporter::uninstallHooks()
{
    TRACE_SCOPE;
    QMutexLocker lock(&m_mutex);
    restoreHandlers();
}

void CWinCrashReporter::restoreHandlers()
{
    m_threadHooksInstalled = false;
    if (m_processHooksInstalled) {
        setPureCallReported(false);
        restoreAction(SIGABRT, m_saved->abort);
        restoreAction(SIGINT, m_saved->interrupt);
        restoreAction(SIGTERM, m_saved->termination);
        m_processHooksInstalled = false;
    }
    if (!m_threadHooks.isEmpty()) {
        std::set_terminate(m_saved->terminate);
        m_saved->terminate = nullptr;
        restoreAction(SIGFPE, m_saved->floatingPoint);
        restoreAction(SIGILL, m_saved->illegalInstruction);
        restoreAction(SIGSEGV, m_saved->segmentation);
        restoreAction(SIGBUS, m_saved->bus);
        m_threadHooks.clear();
    }
}

bool CWinCrashReporter::processHooksInstalled() const
{
    QMutexLocker lock(&m_mutex);
    return m_processHooksInstalled;
}

bool CWinCrashReporter::threadHooksInstalled() const
{
    QMutexLocker lock(&m_mutex);
    return m_threadHooksInstalled;
}

int CWinCrashReporter::threadRecordCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_threadHooks.size();
}

} // namespace ORVO_lmrv2
