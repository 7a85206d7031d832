/*
 * Finds the program the library runs. `dladdr` on one of this library's own functions names the
 * binary that holds it. The program is looked for first in that folder's parent, then in the
 * folder itself, and a file that others may write is refused.
 */
#include "pluginProgram.h"

#include "photoshopPlugin/photoshopPluginExports.h"
#include "utilsDll/logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

QString pluginLibraryFolder()
{
    Dl_info info{};
    // An address with no match or no file name gives an empty folder, and `locatePluginProgram`
    // then finds nothing.
    if (!dladdr(reinterpret_cast<void*>(&pluginLibraryFolder), &info) || !info.dli_fname)
        return QString();
    QString path = QFile::decodeName(info.dli_fname);
    // The main program is named as it was started; its real path is exact.
    if (QFileInfo(path).isRelative())
        path = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

QString locatePluginProgram()
{
    TRACE_SCOPE;
    const QString folder = pluginLibraryFolder();
    if (folder.isEmpty())
        return QString();
    const QString inParent = QDir::cleanPath(folder + "/../" + kPhotoshopPluginProgramFileName);
    const QString beside = QDir::cleanPath(folder + '/' + kPhotoshopPluginProgramFileName);
    // When the program exists in both places, the parent folder wins.
    const QString program = QFileInfo::exists(inParent) ? inParent : beside;
    const QFileInfo file(program);
    if (!file.exists())
        return QString();
    if (file.permissions() & QFile::WriteOther) {
        LOG_ERROR("Refused to start " << program << ": others may change it");
        return QString();
    }
    return program;
}
