/*
 * Keeps a copy of a file beside it while a new version is written over it; on destruction it puts
 * the copy back unless told the new file is good, then deletes the copy.
 */
#include "caf/cafBackuper.h"

#include <QFile>

namespace {

// Adds write permission first, so that removing a read-only file cannot fail.
void makeWritable(const QString& path)
{
    QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner | QFile::WriteOther);
}

} // namespace

CCafBackuper::CCafBackuper(QObject* parent, const QString& file) : QObject(parent), m_file(file)
{
    if (!QFile::exists(m_file))
        return;
    m_backup = m_file + "backUp";
    // An existing backup is never overwritten.
    QFile::copy(m_file, m_backup);
}

CCafBackuper::~CCafBackuper()
{
    if (m_restoreOnDestroy) {
        makeWritable(m_file);
        // When no file existed before, restoring leaves no file at the path at all.
        QFile::remove(m_file);
        if (!m_backup.isEmpty())
            QFile::copy(m_backup, m_file);
    }
    if (!m_backup.isEmpty()) {
        makeWritable(m_backup);
        QFile::remove(m_backup);
    }
}

void CCafBackuper::setRestoreOnDestroy(bool restore)
{
    m_restoreOnDestroy = restore;
}
