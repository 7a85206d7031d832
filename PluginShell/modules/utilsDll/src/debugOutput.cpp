#include "utilsDll/debugOutput.h"

#include "utilsDll/logging.h"
#include "utilsDll/settings.h"

#include <QtGlobal>

namespace ORVO_lmrv2 {

namespace {

const char kDeveloperOutputName[] = "lmrv.developer";

// Qt's own handler, which writes to the standard error; set once, before ours is installed.
QtMessageHandler g_qtHandler = nullptr;
bool g_debugOutputOnTerminal = false;
// Whether our developer output goes anywhere; set once, before our filter is installed.
bool g_developerOutputWanted = false;
QLoggingCategory::CategoryFilter g_previousFilter = nullptr;

void handleQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg) {
        LMRV_LOG_AT('T', message);
        if (!g_debugOutputOnTerminal)
            return;
    }
    g_qtHandler(type, context, message);
}

// Our developer output is on only while it goes somewhere; what the earlier
// filter (Qt's rules) turned off stays off.
void filterCategory(QLoggingCategory* category)
{
    g_previousFilter(category);
    if (qstrcmp(category->categoryName(), kDeveloperOutputName) != 0)
        return;
    category->setEnabled(QtDebugMsg, category->isDebugEnabled() && g_developerOutputWanted);
    category->setEnabled(QtInfoMsg, category->isInfoEnabled() && g_developerOutputWanted);
}

} // namespace

Q_LOGGING_CATEGORY(developerOutput, kDeveloperOutputName)

void routeQtDebugOutputToLog()
{
    if (g_qtHandler)
        return;
    g_debugOutputOnTerminal = isDebugOutputOnTerminal();
    g_developerOutputWanted = g_debugOutputOnTerminal || (g_logger && g_logger->writesLevel('T'));
    g_qtHandler = qInstallMessageHandler(&handleQtMessage);
    g_previousFilter = QLoggingCategory::installFilter(&filterCategory);
}

} // namespace ORVO_lmrv2
