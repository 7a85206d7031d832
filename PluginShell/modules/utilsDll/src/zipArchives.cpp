// Zip archives. Extraction never writes outside its target folder: the
// entry names of an archive come from outside and are not trusted.

#include "utilsDll/fileUtilities.h"
#include "utilsDll/settings.h"

#include <JlCompress.h>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

#include <QDir>
#include <QFile>

#include <algorithm>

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

// What an extraction may still write: the total limit counts down over the entries.
struct ExtractionBudget {
    qint64 bytesLeft = kZipExtractMaxBytesDefault;
};

// The owner's bits of the archive's permissions; the group and others may
// read as the new file let them, and never write.
QFileDevice::Permissions extractedPermissions(QFileDevice::Permissions archived, QFileDevice::Permissions created)
{
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    return (archived & owner) | (created & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

// Copies the open entry into the output within the budget and the ratio limit.
bool copyEntry(QuaZipFile& entry, QFile& output, qint64 packedBytes, ExtractionBudget& budget)
{
    const qint64 ratioLimit = std::max<qint64>(packedBytes, 1) * kZipMaximumRatio;
    qint64 written = 0;
    char buffer[65536];
    qint64 count = 0;
    while ((count = entry.read(buffer, sizeof buffer)) > 0) {
        written += count;
        budget.bytesLeft -= count;
        if (budget.bytesLeft < 0 || written > ratioLimit || output.write(buffer, count) != count)
            return false;
    }
    return count == 0;
}

bool extractEntry(QuaZip& archive, const QDir& target, ExtractionBudget& budget)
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
    bool copied = copyEntry(entry, output, qint64(info.compressedSize), budget);
    entry.close();
    copied = copied && entry.getZipError() == UNZ_OK;
    if (!copied) {
        output.remove();
        return false;
    }
    // Qt has no bits for set-id: only read, write and execute can come over.
    output.setPermissions(extractedPermissions(info.getPermissions(), output.permissions()));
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
    ExtractionBudget budget;
    budget.bytesLeft = getSettingsValue(kZipExtractMaxBytesKey, kZipExtractMaxBytesDefault).toLongLong();
    bool allExtracted = true;
    do {
        if (!extractEntry(archive, target, budget))
            allExtracted = false;
    } while (budget.bytesLeft >= 0 && archive.goToNextFile());
    allExtracted = allExtracted && budget.bytesLeft >= 0;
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
