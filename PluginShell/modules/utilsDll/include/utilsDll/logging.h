#pragma once

// Debug log, trace scopes and non-fatal assertions.
//
// The code behind this header is compiled into every deliverable (the program,
// the shared library, the plug-in library), so each has its own logger
// pointer g_logger, null while logging is off. Every statement, scope and
// assertion tests it first, then asks it whether it writes the level (a trace
// scope's is 'T'), and formats nothing while it is null or would drop the line.

#include "ILoggerInterface.h"
#include "utilsDll/utilsDllExport.h"

#include <QString>
#include <ostream>
#include <sstream>

#define LMRV_MODULE_LOCAL __attribute__((visibility("hidden")))

extern LMRV_MODULE_LOCAL ORVO_lmrv2::ILoggerInterface* g_logger;

// Finds or adopts this module's logger. Returns the logger, or null when
// logging stays off. See the definition for the steps.
LMRV_MODULE_LOCAL ORVO_lmrv2::ILoggerInterface* initLogger(ORVO_lmrv2::ILoggerInterface* logger,
                                                           const QString& appName);

// "<documents>/Orvo Lumaro 2/log", without trailing separator; not created here.
LMRV_MODULE_LOCAL QString getLogDir();

// Opens a trace scope on this module's logger; an empty handle without logger
// or when the logger does not write level 'T'. `function` may be the
// compiler's full signature: the qualified name is taken from it.
LMRV_MODULE_LOCAL ORVO_lmrv2::TraceScopeHandle openTraceScope(const char* function, const char* file, int line);

// Qualified function name ("CBaseApplication::parseCmdParams") out of a full signature.
LMRV_MODULE_LOCAL std::string qualifiedFunctionName(const char* signature);

LMRV_MODULE_LOCAL void writeAssertLine(const char* pattern, const char* file, int line);

namespace ORVO_lmrv2 {
// Hands the program's logger to the shared library, so both write through one object.
UTILSDLL_EXPORT ILoggerInterface* initLoggerForUtilsDll(ILoggerInterface* logger, const QString& appName);
} // namespace ORVO_lmrv2

inline std::ostream& operator<<(std::ostream& stream, const QString& text)
{
    return stream << text.toStdString();
}

#define LMRV_LOG_AT(letter, pieces)                                                                \
    do {                                                                                           \
        if (g_logger && g_logger->writesLevel(letter)) {                                           \
            std::ostringstream lmrvLogText_;                                                       \
            lmrvLogText_ << pieces;                                                                \
            g_logger->writeMessage(letter, lmrvLogText_.str().c_str());                            \
        }                                                                                          \
    } while (false)

#define LOG_DEBUG(pieces) LMRV_LOG_AT('D', pieces)
#define LOG_INFO(pieces) LMRV_LOG_AT('I', pieces)
#define LOG_ERROR(pieces) LMRV_LOG_AT('E', pieces)
#define LOG_FATAL(pieces) LMRV_LOG_AT('F', pieces)

#define TRACE_SCOPE                                                                                \
    const ::ORVO_lmrv2::TraceScopeHandle lmrvTraceScope_ =                                         \
        g_logger ? openTraceScope(__PRETTY_FUNCTION__, __FILE__, __LINE__)                         \
                 : ::ORVO_lmrv2::TraceScopeHandle()

// Assertions never stop the program. The message documents the condition
// only; the log line names the form, the source file and the line.
#define ASSERT(condition)                                                                          \
    do {                                                                                           \
        if (!(condition) && g_logger)                                                              \
            writeAssertLine("ASSERT in %1 %2", __FILE__, __LINE__);                                \
    } while (false)

#define ASSERT_X(condition, message)                                                               \
    do {                                                                                           \
        if (!(condition) && g_logger)                                                              \
            writeAssertLine("ASSERT_X in %1 %2", __FILE__, __LINE__);                              \
    } while (false)

#define ASSERT_X_RETURN(condition, message)                                                        \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            if (g_logger)                                                                          \
                writeAssertLine("ASSERT_X_RETURN in %1 %2", __FILE__, __LINE__);                   \
            return;                                                                                \
        }                                                                                          \
    } while (false)

#define ASSERT_X_RETURN_VALUE(condition, message, value)                                           \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            if (g_logger)                                                                          \
                writeAssertLine("ASSERT_X_RETURN_VALUE in %1 %2", __FILE__, __LINE__);             \
            return value;                                                                          \
        }                                                                                          \
    } while (false)
