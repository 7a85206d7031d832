// Zip archives. Extraction never writes outside its target folder: the
// entry names of an archive come from outside and are not trusted.

#include "utilsDll/fileUtilities.h"

#include <JlCompress.h>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace ORVO_lmrv2 {

namespace {

bool isLinkEntry(const QuaZipFileInfo64& info)
{
    const quint32 unixMode = info.externalAttr >> 16;
    return (unixMode & S_IFMT) == S_IFLNK;
}

// The entry's path below the target, or empty when the entry is refused.
QString safeTargetPath(const QDir& target, const QString& entryName)
{
    if (entryName.isEmpty() || QDir::isAbsolutePath(entryName) || entryName.startsWith('\\')
        || (entryName.size() > 1 && entryName.at(1) == ':'))
        return QString();
    const QString root = QDir::cleanPath(target.absolutePath());
    const QString path = QDir::cleanPath(root + '/' + entryName);
    if (!path.startsWith(root + '/'))
        return QString();
    return path;
}

// Makes a folder below the target one level at a time. A level that is a
// link, or that is not a folder, ends it: nothing is made or written through
// a link, so the folder lies inside the target.
bool makeFolderInside(const QDir& target, const QString& folder)
{
    const QString root = QDir::cleanPath(target.absolutePath());
    QString path = root;
    for (const QString& level : folder.mid(root.size()).split('/', Qt::SkipEmptyParts)) {
        path += '/' + level;
        const QFileInfo existing(path);
        if (existing.isSymLink() || (existing.exists() && !existing.isDir()))
            return false;
        if (!existing.exists() && !QDir().mkdir(path))
            return false;
    }
    return true;
}

bool extractEntry(QuaZip& archive, const QDir& target)
{
    QuaZipFileInfo64 info;
    if (!archive.getCurrentFileInfo(&info) || isLinkEntry(info))
        return false;
    const QString path = safeTargetPath(target, info.name);
    if (path.isEmpty())
        return false;
    if (info.name.endsWith('/'))
        return makeFolderInside(target, path);

    if (!makeFolderInside(target, QFileInfo(path).path()) || QFileInfo(path).isSymLink())
        return false;
    QuaZipFile entry(&archive);
    if (!entry.open(QIODevice::ReadOnly))
        return false;
    QFile output(path);
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    char buffer[65536];
    qint64 count = 0;
    while ((count = entry.read(buffer, sizeof buffer)) > 0) {
        if (output.write(buffer, count) != count)
            return false;
    }
    entry.close();
    if (count < 0 || entry.getZipError() != UNZ_OK)
        return false;
    // Only read, write and execute bits come over; Qt has none for set-id bits.
    output.setPermissions(info.getPermissions());
    return true;
}

bool extractAll(const QString& archivePath, const QString& targetFolder)
{
    QuaZip archive(archivePath);
    if (!archive.open(QuaZip::mdUnzip))
        return false;
    if (!archive.goToFirstFile() || !QDir().mkpath(targetFolder)) {
        archive.close();
        return false;
    }
    const QDir target(targetFolder);
    bool allExtracted = true;
    do {
        if (!extractEntry(archive, target))
            allExtracted = false;
    } while (archive.goToNextFile());
    archive.close();
    return allExtracted;
}

} // namespace

bool CompressFiles(const QStringList& files, const QString& archivePath)
{
    return JlCompress::compressFiles(archivePath, files);
}

bool DecompressFiles(const QString& archivePath, const QString& targetFolder)
{
    if (!QDir().mkpath(targetFolder))
        return false;
    return extractAll(archivePath, targetFolder);
}

} // namespace ORVO_lmrv2

bool DecompressFiles(const std::wstring& archivePath, const std::wstring& targetFolder)
{
    return ORVO_lmrv2::extractAll(QString::fromStdWString(archivePath), QString::fromStdWString(targetFolder));
}
