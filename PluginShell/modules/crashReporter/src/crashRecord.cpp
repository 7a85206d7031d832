/*
 * Keeps the pending-crash record, a text file beside the settings store. Each crash handler
 * appends one mode-and-key line to it. recordPendingCrashes later reads it under an exclusive
 * flock, calls recordCrash once per line and unlinks the file.
 */
#include "crashRecord.h"

#include "utilsDll/crashSender.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ORVO_lmrv2 {

namespace {

const char kRecordSuffix[] = ".crashes";

void lockExclusively(int descriptor)
{
    // The lock call is retried when a signal interrupts the wait.
    while (::flock(descriptor, LOCK_EX) != 0 && errno == EINTR) {
    }
}

} // namespace

QString pendingCrashRecordPath()
{
    // The record's folder is the settings store's folder, taken from the store's file name.
    const QFileInfo store(CSettings().fileName());
    return store.path() + '/' + kProductName + kRecordSuffix;
}

QByteArray pendingCrashRecordLine(const QString& modeName, const QString& crashFlagKey)
{
    // For example, mode "standalone" with an empty key gives "standalone", a tab and a newline, so
    // only the counter grows.
    return modeName.toUtf8() + '\t' + crashFlagKey.toUtf8() + '\n';
}

int recordPendingCrashes()
{
    const QByteArray path = QFile::encodeName(pendingCrashRecordPath());
    const int descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0)
        return 0;
    lockExclusively(descriptor);

    // Whoever held the lock before us has recorded these crashes and unlinked the file.
    struct stat status {};
    int recorded = 0;
    if (::fstat(descriptor, &status) == 0 && status.st_nlink > 0) {
        // Read through the descriptor that holds the lock; it stays ours to close.
        QFile record;
        record.open(descriptor, QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
        const QList<QByteArray> lines = record.readAll().split('\n');
        for (const QByteArray& line : lines) {
            const int tab = line.indexOf('\t');
            // Lines without a tab are skipped, including the empty piece after the final newline.
            // The text after the tab, possibly empty, is the flag key.
            if (tab < 0)
                continue;
            recordCrash(QString::fromUtf8(line.left(tab)), QString::fromUtf8(line.mid(tab + 1)));
            ++recorded;
        }
        ::unlink(path.constData());
    }
    ::close(descriptor);
    return recorded;
}

} // namespace ORVO_lmrv2
