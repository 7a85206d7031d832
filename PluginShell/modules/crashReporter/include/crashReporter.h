#pragma once

// The crash reporter: turns every fatal error of the program into crash lines
// in the log, a crash dump and the start of the crash-report program.
//
// The handlers are process-wide. The per-thread records are bookkeeping of
// which threads asked for the hooks; each such thread also gets a signal stack
// of its own, so a stack overflow can still be reported.

#include "utilsDll/singleton.h"

#include <QMap>
#include <QMutex>
#include <QString>

#include <memory>
#include <vector>

namespace ORVO_lmrv2 {

struct CrashContext;

class CWinCrashReporter : public SingleThreadSingleton<CWinCrashReporter>
{
public:
    // The settings key that a crash marks "crashed"; empty marks none.
    void setCrashFlagName(const QString& key);
    QString crashFlagName() const;

    // Pure virtual calls, SIGABRT, and SIGINT and SIGTERM (which end the run
    // through the event loop instead of being reported). Once: installing
    // again keeps the handlers saved by the first install.
    void installProcessHooks();
    // The terminate handler and SIGFPE, SIGILL, SIGSEGV and SIGBUS, installed
    // by the first thread that asks. True when the calling thread had asked
    // before (nothing changes), false when its record was made now.
    bool installThreadHooks();
    // Puts back what the installs replaced and forgets the thread records.
    void uninstallHooks();

    bool processHooksInstalled() const;
    bool threadHooksInstalled() const;
    int threadRecordCount() const;

private:
    friend class SingleThreadSingleton<CWinCrashReporter>;
    struct SavedHandlers;
    struct ThreadHookRecord
    {
        void* signalStack = nullptr; // given to the thread; null when it had one already
    };

    CWinCrashReporter();
    virtual ~CWinCrashReporter();

    // Under the mutex.
    void publishContext();
    void restoreHandlers();

    std::unique_ptr<SavedHandlers> m_saved;
    QString m_crashFlagName;
    mutable QMutex m_mutex;
    bool m_processHooksInstalled = false;
    QMap<quint32, ThreadHookRecord> m_threadHooks;
    // Every context ever published stays alive: a handler on another thread
    // may still be reading an older one.
    std::vector<std::unique_ptr<CrashContext>> m_contexts;
};

} // namespace ORVO_lmrv2
