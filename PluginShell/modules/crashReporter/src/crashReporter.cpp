/*
 * Installs and removes the process-wide crash handlers, saving each replaced signal action and the
 * terminate handler so they can be put back. Each install first makes sure a crash context is
 * published. setCrashFlagName publishes a fresh context and keeps the older ones alive in
 * m_contexts. Process hooks go in once; thread hooks go in with the first thread that asks, and
 * each asking thread gets its own alternate signal stack. Every public method takes m_mutex, and
 * restoreHandlers reverses both sets of hooks.
 */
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

// The memory stays with the thread until the process ends: the thread may
// take a signal on it at any moment, hooks installed or not.
void* giveSignalStack()
{
    stack_t current{};
    // A thread that already has an alternate stack keeps it and gets null, which its record
    // stores.
    if (::sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE))
        return nullptr;
    // If the map or the sigaltstack call fails, null is returned and the thread takes signals on
    // its ordinary stack.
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
    // A signal's action as it was before ours; put back only when it was saved.
    struct Action
    {
        void install(int signal, void (*handler)(int, siginfo_t*, void*))
        {
            struct sigaction ours {};
            ours.sa_sigaction = handler;
            // SA_ONSTACK runs the handler on the thread's alternate stack, so a stack overflow can
            // still be reported; SA_RESTART restarts interrupted system calls where the system
            // allows.
            ours.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
            sigemptyset(&ours.sa_mask);
            // saved is false when sigaction fails, so restore then leaves that signal alone.
            saved = ::sigaction(signal, &ours, &previous) == 0;
        }
        void restore(int signal)
        {
            // After restoring, the action is reset to unsaved, so a second restore does nothing.
            if (saved)
                ::sigaction(signal, &previous, nullptr);
            *this = Action();
        }

        struct sigaction previous {};
        bool saved = false;
    };

    Action abort;
    Action interrupt;
    Action termination;
    std::terminate_handler terminate = nullptr;
    Action floatingPoint;
    Action illegalInstruction;
    Action segmentation;
    Action bus;
};

CWinCrashReporter::CWinCrashReporter()
    : m_saved(std::make_unique<SavedHandlers>())
{
}

CWinCrashReporter::~CWinCrashReporter()
{
    // No trace scope: at the end of the process the logger may be gone already.
    QMutexLocker lock(&m_mutex);
    // The handlers are put back before the context is cleared, so no handler of ours runs after
    // the context pointer is withdrawn.
    restoreHandlers();
    publishCrashContext(nullptr);
}

void CWinCrashReporter::publishContext()
{
    // The new context is added, not swapped in: a handler on another thread may already hold the
    // older pointer.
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
    // An earlier setCrashFlagName may have published a context already; if not, one is made now
    // with the current key, which may be empty.
    if (!hasCrashContext())
        publishContext();
    loadStackWalker();
    prepareShutdownSignalPipe();
    setPureCallReported(true);
    m_saved->abort.install(SIGABRT, &fatalSignalHandler);
    m_saved->interrupt.install(SIGINT, &shutdownSignalHandler);
    m_saved->termination.install(SIGTERM, &shutdownSignalHandler);
    m_processHooksInstalled = true;
}

bool CWinCrashReporter::installThreadHooks()
{
    TRACE_SCOPE;
    QMutexLocker lock(&m_mutex);
    const quint32 thread = static_cast<quint32>(::gettid());
    // A thread that asks again changes nothing and gets true.
    if (m_threadHooks.contains(thread))
        return true;
    // Only the first thread installs the handlers; later threads get only a record and a signal
    // stack.
    if (m_threadHooks.isEmpty()) {
        if (!hasCrashContext())
            publishContext();
        loadStackWalker();
        m_saved->terminate = std::set_terminate(&terminateHandler);
        m_saved->floatingPoint.install(SIGFPE, &fatalSignalHandler);
        m_saved->illegalInstruction.install(SIGILL, &fatalSignalHandler);
        m_saved->segmentation.install(SIGSEGV, &fatalSignalHandler);
        m_saved->bus.install(SIGBUS, &fatalSignalHandler);
    }
    // The record's key is the kernel thread id from gettid, cut to 32 bits.
    m_threadHooks.insert(thread, ThreadHookRecord{giveSignalStack()});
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
    if (m_processHooksInstalled) {
        setPureCallReported(false);
        m_saved->abort.restore(SIGABRT);
        m_saved->interrupt.restore(SIGINT);
        m_saved->termination.restore(SIGTERM);
        m_processHooksInstalled = false;
    }
    // Thread hooks exist exactly when some thread record does, so an empty map means there is
    // nothing to put back.
    if (!m_threadHooks.isEmpty()) {
        std::set_terminate(m_saved->terminate);
        m_saved->terminate = nullptr;
        m_saved->floatingPoint.restore(SIGFPE);
        m_saved->illegalInstruction.restore(SIGILL);
        m_saved->segmentation.restore(SIGSEGV);
        m_saved->bus.restore(SIGBUS);
        // Clearing drops the records, but the signal stacks stay mapped for their threads.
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
    return !m_threadHooks.isEmpty();
}

int CWinCrashReporter::threadRecordCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_threadHooks.size();
}

} // namespace ORVO_lmrv2
