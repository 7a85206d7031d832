/*
 * Builds the crash folder and dump file paths from the user's documents location as plain strings;
 * no folder is created here.
 */
#include "crashDumpPath.h"

#include "utilsDll/logging.h"
#include "utilsDll/sharedConstants.h"

#include <QStandardPaths>

namespace ORVO_lmrv2 {

namespace {

const char kCrashFolderName[] = "CrashReports";
const char kDumpFolderName[] = "Temp";
const char kDumpSuffix[] = ".dmp";

} // namespace

QString getCrashFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty()) {
        ASSERT(false);
        return QString();
    }
    // For example, documents "/home/u/Documents" gives "/home/u/Documents/" plus the product name
    // and "/CrashReports".
    return documents + '/' + kProductName + '/' + kCrashFolderName;
}

QString getCrashFilePath()
{
    const QString folder = getCrashFolder();
    if (folder.isEmpty())
        return QString();
    return folder + '/' + kDumpFolderName + '/' + kProductName + kDumpSuffix;
}

} // namespace ORVO_lmrv2
