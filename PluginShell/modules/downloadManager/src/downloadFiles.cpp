// The files a download writes, and the room left for them.

#include "downloadManager/downloadManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/statvfs.h>

namespace {

const char kPartSuffix[] = ".part";

QString partFileOf(const QString& destination)
{
    return destination + kPartSuffix;
}

// Adds user read and write permission before removing, so the file's own permissions do not stand
// in the way.
bool removeFile(const QString& path)
{
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadUser | QFile::WriteUser);
    return QFile::remove(path);
}

} // namespace

// f_bavail counts the blocks free to unprivileged users, and f_frsize is the block size; 0 when
// statvfs fails, which lies below the minimum, so download() refuses.
qint64 systemFreeSpace(const QString& folder)
{
    struct statvfs volume {};
    if (statvfs(QFile::encodeName(folder).constData(), &volume) != 0)
        return 0;
    return static_cast<qint64>(volume.f_bavail) * static_cast<qint64>(volume.f_frsize);
}

// Probes with the part file, so whatever stands at the destination stays
// there until a complete download replaces it.
bool CDowloadManager::canWriteFile(const QString& destination) const
{
    if (QFileInfo(destination).isDir())
        return false;
    // Creating and removing the part file shows that the folder takes new files, with the
    // destination untouched.
    QFile probe(partFileOf(destination));
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    probe.close();
    return removeFile(probe.fileName());
}

qint64 CDowloadManager::freeDiskSpace(const QString& destination) const
{
    // Without a probe this is 0, so download() and writeReplyToFile refuse every file.
    return m_freeSpace ? m_freeSpace(QFileInfo(destination).absolutePath()) : 0;
}

bool CDowloadManager::writeReplyToFile(const QString& destination, QNetworkReply* reply) const
{
    // The buffered body is counted as already used: for example 25 MiB free minus 6 MiB buffered
    // leaves 19 MiB, below 20 MiB, so nothing is written.
    if (freeDiskSpace(destination) - reply->bytesAvailable() < kMinimumFreeSpace)
        return false;
    QFile part(partFileOf(destination));
    if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray body = reply->readAll();
    if (part.write(body) != body.size() || !part.flush()) {
        part.close();
        removeFile(part.fileName());
        return false;
    }
    part.close();
    // The old file is removed first, because QFile::rename does not overwrite an existing file.
    if (QFile::exists(destination))
        removeFile(destination);
    if (!QFile::rename(part.fileName(), destination)) {
        removeFile(part.fileName());
        return false;
    }
    return true;
}
