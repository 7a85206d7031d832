/*
 * Builds the crash context ahead of any crash. It turns the logger, the dump paths, the
 * pending-crash record and the crash-report program into ready byte strings, so that a handler
 * later reads plain data and never calls Qt. The reporter calls prepareCrashContext under its
 * mutex each time it publishes a context.
 */
#include "crashContext.h"

#include "crashDumpPath.h"
#include "crashRecord.h"

#include "utilsDll/crashSender.h"
#include "utilsDll/logging.h"
#include "utilsDll/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ORVO_lmrv2 {

namespace {

std::string localPath(const QString& path)
{
    // The path goes through QFile::encodeName, the local file-name encoding, so the handler can
    // pass the bytes straight to open and mkdir.
    return QFile::encodeName(path).toStdString();
}

} // namespace

std::unique_ptr<CrashContext> prepareCrashContext(const QString& crashFlagKey)
{
    auto context = std::make_unique<CrashContext>();
    if (g_logger) {
        context->logger = g_logger;
        context->logDescriptor = g_logger->logFileDescriptor();
        context->logTakesDebugLines = g_logger->writesLevel('D');
    }
    // Without a documents folder the three dump strings stay empty, and createMiniDump then
    // returns false at once.
    const QString dumpPath = getCrashFilePath();
    if (!dumpPath.isEmpty()) {
        context->dumpPath = localPath(dumpPath);
        context->dumpFolder = localPath(QFileInfo(dumpPath).path());
        context->crashFolder = localPath(getCrashFolder());
    }
    // The record lies beside the settings store, whose folder may not exist
    // before the first setting is written.
    const QString recordPath = pendingCrashRecordPath();
    QDir().mkpath(QFileInfo(recordPath).path());
    context->recordPath = localPath(recordPath);
    // The launch mode is read at publish time, so this context's line stays fixed even if the mode
    // changes later.
    context->recordLine = pendingCrashRecordLine(getLastLaunchMode(), crashFlagKey).toStdString();
    context->senderPath = localPath(crashSenderPath());
    return context;
}

} // namespace ORVO_lmrv2
