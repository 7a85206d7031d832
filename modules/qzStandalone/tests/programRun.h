#pragma once

// The real program as a child process in the test's own sandbox: its run and
// what it left in its log.

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStringList>

// The program's settings, as it reads them in the test's sandbox.
inline QString programSettingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::ConfigLocation) + "/Orvo Labs/Orvo Lumaro 2.conf";
}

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

struct ProgramRun
{
    // The exit code; -1000 when the program did not end normally within a minute.
    int status = -1000;
    // The log lines of this run.
    QString log;
    // What the run wrote to its standard error.
    QString errors;
};

// The test's event loop runs meanwhile, so that its local servers answer the program.
inline ProgramRun runProgram(const QStringList& arguments)
{
    QProcess process;
    process.setProgram(LMRV_BIN_DIR "/lmrv2");
    process.setArguments(arguments);
    const qint64 logStart = programLogSize();
    QSignalSpy finished(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    process.start();
    ProgramRun run;
    if (!process.waitForStarted() || !finished.wait(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.log = readProgramLog(logStart);
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// A file the run left; "<missing>" when it cannot be read.
inline QByteArray fileContent(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
