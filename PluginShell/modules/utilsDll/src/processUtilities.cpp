/*
 * Gives the running executable's file name by resolving the process's /proc/self/exe link.
 */
#include "utilsDll/processUtilities.h"

#include <QFile>
#include <QFileInfo>

namespace UtilsDll {

QString currentProcessName()
{
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName();
}

BinaryVersion binaryFileVersionByProcessName(const QString& processName)
{
    Q_UNUSED(processName);
    return BinaryVersion();
}

} // namespace UtilsDll
