#pragma once

// A program run as a child process, with its standard input given and both
// output channels kept apart.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

struct ProgramResult
{
    bool finished = false; // ended by itself (not killed, not hung past a minute)
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

inline ProgramResult runProgram(const QString& program, const QStringList& arguments, const QByteArray& input = {},
                                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProgramResult result;
    if (!process.waitForStarted())
        return result;
    process.write(input);
    process.closeWriteChannel();
    result.finished = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    return result;
}
