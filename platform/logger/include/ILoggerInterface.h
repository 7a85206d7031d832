#pragma once

// Interface of the logger library LoggerDlllmrv2. The program, the shared
// library and the plug-in library reach it only through these virtual
// operations, after resolving the library's C export "loggerInstance".

#include <memory>
#include <string>

namespace ORVO_lmrv2 {

// A trace scope of the logger: it is entered when created and left when the
// last handle to it goes away.
class ITraceScope
{
public:
    virtual ~ITraceScope() = default;
};

using TraceScopeHandle = std::shared_ptr<ITraceScope>;

// Once the log file has grown to this size it starts over, empty; the file
// it had is kept beside it as "<application name>.log.1", in place of the
// one kept before.
constexpr long kLogFileRotationBytes = 8L << 20;

// Lines logged and not yet written, in bytes, past which a caller waits for
// the file to take some (see writeMessage).
constexpr long kMostWaitingLogBytes = 4L << 20;

class ILoggerInterface
{
public:
    // The table of operations starts with the destructor, which callers never use:
    // the logger lives until the process ends.
    virtual ~ILoggerInterface() = default;

    // Log folder, application name and level letter ('T', 'D', 'I', 'E' or 'F').
    virtual void initialize(const std::string& logDir, const std::string& appName, char level) = 0;
    // Writes one line, unless its level is below the configured one. The
    // caller may wait while a large backlog of lines is on its way to the
    // file, and may write its line itself while the process ends; no line is
    // dropped for want of room while the file takes lines. When it has taken
    // none for about a second (a write that does not return), lines that find
    // no room are left out at once, and the first line logged after that says
    // how many.
    virtual void writeMessage(char level, const char* text) = 0;
    // The scope's entry and exit lines are at level 'T'.
    virtual TraceScopeHandle createTraceScope(const char* function, const char* file, int line) = 0;
    // The open log file, for writers that cannot take the logger's lock (a
    // crash handler appends its lines with plain system calls); -1 when the
    // messages go to no file. The descriptor stays the log's when the log
    // starts over. What such a writer appends comes after the logger's lines,
    // on a line of its own, once writeQueuedLines has returned.
    virtual int logFileDescriptor() { return -1; }
    // Returns once every message logged before the call is in the file,
    // written if need be by the calling thread itself, with system calls
    // only: safe inside a signal handler. However long the backlog, it goes
    // on as long as lines are being written; it gives up only when none has
    // been for about a second (the thread that was writing is stuck in a
    // write or stopped, or one that was queueing a line is stopped). For a
    // crash handler, and for whoever ends the process without running its
    // exit handlers.
    virtual void writeQueuedLines() {}
    // Whether a message at `level` would be written now: callers ask before
    // they make a text that would be dropped. A trace scope's lines are at 'T'.
    virtual bool writesLevel(char /*level*/) { return true; }
};

} // namespace ORVO_lmrv2

// Signature of the library's export "loggerInstance".
using LoggerInstanceFunction = ORVO_lmrv2::ILoggerInterface* (*)();
