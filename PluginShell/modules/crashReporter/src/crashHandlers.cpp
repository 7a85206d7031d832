#include "crashHandlers.h"

#include "crashContext.h"
#include "crashDump.h"
#include "signalSafeText.h"

#include <atomic>
#include <exception>

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

extern char** environ;

namespace ORVO_lmrv2 {

namespace {

const char kCrashBanner[] = "===================Crash====================";
constexpr int kFirstDescriptorToClose = 3;
constexpr int kLastDescriptorToClose = 1023;

std::atomic<const CrashContext*> g_context{nullptr};
std::atomic<bool> g_pureCallReported{false};
std::atomic<bool> g_crashing{false};

const char* signalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "SIGNAL";
    }
}

void appendCrashRecord(const CrashContext& context)
{
    const int descriptor = ::open(context.recordPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC,
                                  0600);
    if (descriptor < 0)
        return;
    (void)!::write(descriptor, context.recordLine.data(), context.recordLine.size());
    ::close(descriptor);
}

// By full path, without a shell or a program search, in a session of its own
// so that it outlives this process and its terminal; it gets the standard
// descriptors and nothing else, and no blocked signals.
void spawnCrashSender(const CrashContext& context)
{
    const pid_t child = ::_Fork();
    if (child != 0)
        return;
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    ::setsid();
    if (::close_range(kFirstDescriptorToClose, ~0U, 0) != 0) {
        for (int descriptor = kFirstDescriptorToClose; descriptor <= kLastDescriptorToClose; ++descriptor)
            ::close(descriptor);
    }
    char* const arguments[] = {const_cast<char*>(context.senderPath.c_str()), nullptr};
    ::execve(arguments[0], arguments, environ);
    ::_exit(127);
}

[[noreturn]] void handleCrash(const CrashEvent& event)
{
    // A second thread that fails while the first reports would only spoil
    // the dump: it waits for the first to end the process.
    if (g_crashing.exchange(true)) {
        for (;;)
            ::pause();
    }
    const CrashContext* context = g_context.load();
    if (context) {
        // What was logged before the crash comes before the crash lines.
        if (context->logger)
            context->logger->writeQueuedLines();
        writeCrashLogLine(*context, 'F', kCrashBanner);
        writeCrashLogLine(*context, 'F', event.kindLine);
        createMiniDump(*context, event);
        appendCrashRecord(*context);
        spawnCrashSender(*context);
    }
    ::_exit(1);
}

// A failure that is not a signal is reported with the registers of the
// place that reports it.
[[noreturn]] void handleReportedFailure(const char* kindLine)
{
    ucontext_t registers{};
    const bool captured = ::getcontext(&registers) == 0;
    handleCrash({kindLine, nullptr, captured ? &registers : nullptr});
}

[[noreturn]] void pureCallHandler()
{
    handleReportedFailure("PURE_CALL");
}

} // namespace

void publishCrashContext(const CrashContext* context)
{
    g_context.store(context);
}

bool hasCrashContext()
{
    return g_context.load() != nullptr;
}

void fatalSignalHandler(int signal, siginfo_t* info, void* registers)
{
    SignalSafeText kindLine;
    kindLine.text(signalName(signal));
    if (signal == SIGFPE)
        kindLine.text("subcode").decimal(info ? info->si_code : 0);
    handleCrash({kindLine.c_str(), info, static_cast<const ucontext_t*>(registers)});
}

void terminateHandler()
{
    handleReportedFailure("TERMINATE_CALL");
}

void setPureCallReported(bool reported)
{
    g_pureCallReported.store(reported);
}

void loadStackWalker()
{
    void* frame[1];
    ::backtrace(frame, 1);
}

} // namespace ORVO_lmrv2

// The run time calls this for a pure virtual call. Ours replaces the C++
// library's for the whole process (it is exported, so the shared libraries'
// virtual tables bind to it too).
extern "C" __attribute__((visibility("default"), noreturn)) void __cxa_pure_virtual() noexcept
{
    if (ORVO_lmrv2::g_pureCallReported.load())
        ORVO_lmrv2::pureCallHandler();
    static const char message[] = "pure virtual method called\n";
    (void)!::write(STDERR_FILENO, message, sizeof message - 1);
    std::terminate();
}
