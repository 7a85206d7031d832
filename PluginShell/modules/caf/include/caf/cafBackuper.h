#pragma once

#include <QObject>
#include <QString>

// Keeps a copy of an installed module file while a newer one is written over
// it. Unless told that the new file is good, its destruction deletes
// whatever stands at the path and puts the copy back; the copy is deleted in
// every case.
class CCafBackuper : public QObject
{
    Q_OBJECT

public:
    CCafBackuper(QObject* parent, const QString& file);
    ~CCafBackuper() override;

    void setRestoreOnDestroy(bool restore);

private:
    bool m_restoreOnDestroy = true;
    QString m_file;
    // Empty when there was no file to keep.
    QString m_backup;
};
