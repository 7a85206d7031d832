/*
 * Writes the text crash dump and the crash lines of the log from inside a handler. Each text is
 * built in a SignalSafeText buffer and handed to a descriptor with system calls. createMiniDump
 * makes the crash folder and its dump folder, truncates the single dump file, then writes the
 * head, the registers and the call stack in that order, and unlinks the file when any part fails.
 * writeCrashLogLine formats one line in the logger's form and writes it directly to the log
 * descriptor held in the context.
 */
#include "crashDump.h"

#include "crashContext.h"
#include "signalSafeText.h"

#include "utilsDll/sharedConstants.h"

#include <cerrno>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace ORVO_lmrv2 {

namespace {

// Owner-only permissions for the crash folders and the dump, which hold addresses and register
// values.
constexpr mode_t kOwnerOnlyFolder = 0700;
constexpr mode_t kOwnerOnlyFile = 0600;
// At most 64 return addresses are walked; deeper frames are left out of the dump.
constexpr int kMaxStackFrames = 64;

struct RegisterName
{
    const char* name;
    int index;
};

#if defined(__x86_64__)
// Each entry pairs a printed name with its index into the saved general registers; they are
// written in this order, one hex value per line.
const RegisterName kRegisters[] = {
    {"rax", REG_RAX}, {"rbx", REG_RBX}, {"rcx", REG_RCX}, {"rdx", REG_RDX}, {"rsi", REG_RSI},
    {"rdi", REG_RDI}, {"rbp", REG_RBP}, {"rsp", REG_RSP}, {"r8", REG_R8},   {"r9", REG_R9},
    {"r10", REG_R10}, {"r11", REG_R11}, {"r12", REG_R12}, {"r13", REG_R13}, {"r14", REG_R14},
    {"r15", REG_R15}, {"rip", REG_RIP}, {"eflags", REG_EFL}, {"err", REG_ERR}, {"trapno", REG_TRAPNO},
    {"cr2", REG_CR2},
};

void appendRegisters(SignalSafeText& text, const ucontext_t& registers)
{
    for (const RegisterName& entry : kRegisters) {
        text.text(entry.name).text(" ");
        text.hex(static_cast<unsigned long long>(registers.uc_mcontext.gregs[entry.index])).text("\n");
    }
}
#elif defined(__aarch64__)
void appendRegisters(SignalSafeText& text, const ucontext_t& registers)
{
    // The 31 general registers x0 to x30 come first, then sp, pc and pstate, which the context
    // keeps in separate fields.
    for (int i = 0; i < 31; ++i)
        text.text("x").decimal(i).text(" ").hex(registers.uc_mcontext.regs[i]).text("\n");
    text.text("sp ").hex(registers.uc_mcontext.sp).text("\n");
    text.text("pc ").hex(registers.uc_mcontext.pc).text("\n");
    text.text("pstate ").hex(registers.uc_mcontext.pstate).text("\n");
}
#else
void appendRegisters(SignalSafeText& text, const ucontext_t&)
{
    text.text("(not recorded on this processor)\n");
}
#endif

bool makeFolder(const std::string& path)
{
    // A folder that already exists counts as success; mkdir makes one level only, so the parent
    // must already be there.
    return ::mkdir(path.c_str(), kOwnerOnlyFolder) == 0 || errno == EEXIST;
}

void writeDebugLine(const CrashContext& context, const SignalSafeText& text)
{
    if (context.logTakesDebugLines)
        writeCrashLogLine(context, 'D', text.c_str());
}

bool writeHead(int descriptor, const CrashEvent& event)
{
    SignalSafeText text;
    text.text(kProductName).text(" crash dump\n");
    text.text("kind: ").text(event.kindLine).text("\n");
    // Only a signal carries a code and an address; a terminate or a pure virtual call leaves these
    // lines out.
    if (event.signalInfo) {
        text.text("signal: ").decimal(event.signalInfo->si_signo).text("\n");
        text.text("code: ").decimal(event.signalInfo->si_code).text("\n");
        text.text("address: ").hex(reinterpret_cast<unsigned long long>(event.signalInfo->si_addr)).text("\n");
    }
    text.text("process: ").decimal(::getpid()).text("\n");
    text.text("thread: ").decimal(::gettid()).text("\n");
    return text.writeTo(descriptor);
}

bool writeRegisters(int descriptor, const CrashEvent& event)
{
    SignalSafeText text;
    text.text("registers:\n");
    // Without captured registers the section holds only its title.
    if (event.registers)
        appendRegisters(text, *event.registers);
    return text.writeTo(descriptor);
}

bool writeCallStack(int descriptor)
{
    SignalSafeText title;
    // The title goes out first because backtrace_symbols_fd writes straight to the descriptor, not
    // through the buffer. Since that call returns nothing, the stack counts as written once the
    // title is.
    if (!title.text("call stack:\n").writeTo(descriptor))
        return false;
    void* frames[kMaxStackFrames];
    const int count = ::backtrace(frames, kMaxStackFrames);
    ::backtrace_symbols_fd(frames, count, descriptor);
    return true;
}

} // namespace

void writeCrashLogLine(const CrashContext& context, char level, const char* text)
{
    if (context.logDescriptor < 0)
        return;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    SignalSafeText line;
    // Milliseconds come from the nanoseconds; for example, tv_nsec 123456789 gives 123.
    line.utcTimestamp(now.tv_sec, static_cast<int>(now.tv_nsec / 1000000));
    // The thread id is written in hex, with 16 passed as the digit count, to match the logger's
    // lines.
    line.text(" [").hexDigits(static_cast<unsigned long long>(::gettid()), 16).text("] ");
    // The level char needs a terminated string of its own to pass to text().
    const char letter[2] = {level, '\0'};
    line.text(letter).text(" ").text(text).text("\n");
    line.writeTo(context.logDescriptor);
}

bool createMiniDump(const CrashContext& context, const CrashEvent& event)
{
    if (context.dumpPath.empty())
        return false;
    SignalSafeText message;
    writeDebugLine(context, message.text("try to create '").text(context.dumpPath.c_str()).text("' minidump file"));

    // A failure here is only logged; the dump folder step below decides whether the dump goes on.
    if (!makeFolder(context.crashFolder)) {
        SignalSafeText folderMessage;
        folderMessage.text("Unable to create '").text(context.crashFolder.c_str()).text("' directory");
        writeDebugLine(context, folderMessage);
    }
    if (!makeFolder(context.dumpFolder)) {
        SignalSafeText folderMessage;
        writeDebugLine(context, folderMessage.text("unable to create directory for minidump file"));
        return false;
    }

    // O_TRUNC replaces the previous crash's dump, and O_NOFOLLOW refuses a symbolic link at the
    // dump path.
    const int descriptor = ::open(context.dumpPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                                  kOwnerOnlyFile);
    if (descriptor < 0) {
        SignalSafeText fileMessage;
        fileMessage.text("unable to create minidump file, error code: ").decimal(errno);
        writeDebugLine(context, fileMessage);
        return false;
    }
    // The && chain stops at the first part that fails; the partial file is then unlinked.
    const bool written = writeHead(descriptor, event) && writeRegisters(descriptor, event) && writeCallStack(descriptor);
    ::close(descriptor);
    if (!written)
        ::unlink(context.dumpPath.c_str());
    return written;
}

} // namespace ORVO_lmrv2
