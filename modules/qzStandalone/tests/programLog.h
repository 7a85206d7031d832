#pragma once

// What a run of the real program left in its log, for tests that start it as
// a child process in their own sandbox.

#include <QFile>
#include <QStandardPaths>
#include <QStringList>

inline QString programLogPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Orvo Lumaro 2/log/OrvoLogger.log";
}

// The program appends to its log: a run's own lines start at the size the
// log had before the run.
inline qint64 programLogSize()
{
    return QFile(programLogPath()).size();
}

// The log from `from` on; empty when there is none.
inline QString readProgramLog(qint64 from)
{
    QFile log(programLogPath());
    if (!log.open(QIODevice::ReadOnly) || !log.seek(from))
        return QString();
    return QString::fromUtf8(log.readAll());
}

// The texts of the warning boxes a run showed, in order.
inline QStringList shownWarnings(const QString& log)
{
    QStringList texts;
    const QString marker = " D Warning shown: ";
    for (const QString& line : log.split('\n')) {
        const int at = line.indexOf(marker);
        if (at >= 0)
            texts.append(line.mid(at + marker.size()));
    }
    return texts;
}
