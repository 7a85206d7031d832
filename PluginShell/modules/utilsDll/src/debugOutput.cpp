#include "utilsDll/debugOutput.h"

#include "utilsDll/logging.h"
#include "utilsDll/settings.h"

#include <QtGlobal>

namespace ORVO_lmrv2 {

namespace {

// Qt's own handler, which writes to the standard error; set once, before ours is installed.
QtMessageHandler g_qtHandler = nullptr;
bool g_debugOutputOnTerminal = false;

void handleQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg) {
        LMRV_LOG_AT('T', message);
        if (!g_debugOutputOnTerminal)
            return;
    }
    g_qtHandler(type, context, message);
}

} // namespace

void routeQtDebugOutputToLog()
{
    if (g_qtHandler)
        return;
    g_debugOutputOnTerminal = isDebugOutputOnTerminal();
    g_qtHandler = qInstallMessageHandler(&handleQtMessage);
}

} // namespace ORVO_lmrv2
