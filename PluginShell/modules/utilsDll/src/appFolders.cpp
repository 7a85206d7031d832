/*
 * Finds the program's folders and per-user files: the executable's own folder, the Qt plug-ins
 * folder, and files under Documents and Pictures. Inside a host, the plug-ins folder is found from
 * the path of the loaded filter plug-in. The executable's folder, and a plug-ins folder once
 * found, are kept for the rest of the process.
 */
#include "utilsDll/appFolders.h"

#include "utilsDll/sharedConstants.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

#include <link.h>

namespace ORVO_lmrv2 {

namespace {

// The filter plug-in that loads the plug-in library inside the host.
const char kFilterPluginModule[] = "PhotoshopPlugin-filterlmrv2.8bf";

QString withTrailingSeparator(const QString& folder)
{
    const QString native = QDir::toNativeSeparators(folder);
    return native.endsWith(QDir::separator()) ? native : native + QDir::separator();
}

// Callback for dl_iterate_phdr. Returning 1 stops the walk at the first loaded object whose file
// name is the filter plug-in, and leaves its full path in data.
int findModule(dl_phdr_info* info, size_t, void* data)
{
    auto* path = static_cast<QString*>(data);
    const QString name = QString::fromLocal8Bit(info->dlpi_name);
    if (QFileInfo(name).fileName() == QLatin1String(kFilterPluginModule)) {
        *path = name;
        return 1;
    }
    return 0;
}

QString loadedModulePath()
{
    QString path;
    dl_iterate_phdr(findModule, &path);
    return path;
}

} // namespace

QString getOrvoDataDir()
{
    // Computed once. The link target of /proc/self/exe is the executable's real path, so this
    // gives the folder the binary sits in even when it was started through a link.
    static const QString folder = [] {
        const QString executable = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
        return withTrailingSeparator(QDir::cleanPath(QFileInfo(executable).absolutePath()));
    }();
    return folder;
}

QString recallFilePath()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = documents + '/' + kProductName + "/recall";
    // The recall folder is created on every call, so the caller can write the file at once.
    QDir().mkpath(folder);
    return QDir::toNativeSeparators(folder + "/recall.bin");
}

QString getSamplePicturesLocation()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty())
        return QString();
    QDir().mkpath(pictures);
    // For example, "/home/u/Pictures" gives "/home/u/Pictures/Orvo Lumaro 2 Samples/". Only the
    // Pictures folder itself is created.
    return withTrailingSeparator(pictures) + kProductName + " Samples" + QDir::separator();
}

QString getQtPluginsDir(bool insideHost)
{
    static QString found;
    // An empty result is not kept, so inside a host the search is repeated until the filter
    // plug-in is loaded. Once a folder is found, it is returned whatever insideHost is on later
    // calls.
    if (!found.isEmpty())
        return found;
    if (insideHost) {
        const QString module = loadedModulePath();
        if (module.isEmpty())
            return QString();
        // The parent of the folder that holds the filter plug-in: ".../plugins/filters/x.8bf"
        // gives ".../plugins/".
        const QString parent = QFileInfo(module).canonicalPath() + QDir::separator() + "..";
        found = withTrailingSeparator(QDir::cleanPath(parent));
    } else {
        found = QCoreApplication::applicationDirPath();
    }
    return found;
}

QString systemVersion()
{
    return QSysInfo::prettyProductName();
}

} // namespace ORVO_lmrv2
