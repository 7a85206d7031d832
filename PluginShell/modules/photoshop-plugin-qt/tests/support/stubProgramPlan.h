#pragma once

// Tells the stand-in program how to answer (see exchangeProgramStub.cpp) and
// reads what it reports about the request it was given.

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTextStream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class StubProgramPlan
{
public:
    explicit StubProgramPlan(const QByteArray& answer, bool gated = false)
    {
        qputenv("LMRV_STUB_ANSWER", answer);
        qputenv("LMRV_STUB_REPORT", QFile::encodeName(reportPath()));
        if (gated) {
            mkfifo(QFile::encodeName(gatePath()).constData(), 0600);
            qputenv("LMRV_STUB_GATE", QFile::encodeName(gatePath()));
        }
    }
    ~StubProgramPlan()
    {
        qunsetenv("LMRV_STUB_ANSWER");
        qunsetenv("LMRV_STUB_REPORT");
        qunsetenv("LMRV_STUB_GATE");
    }

    StubProgramPlan(const StubProgramPlan&) = delete;
    StubProgramPlan& operator=(const StubProgramPlan&) = delete;

    // Lets a gated program answer: it waits until the writer side is closed.
    void openGate() const
    {
        const int fd = open(QFile::encodeName(gatePath()).constData(), O_WRONLY);
        if (fd >= 0)
            close(fd);
    }

    bool programRan() const { return QFile::exists(reportPath()); }

    // The program's report: its arguments and the request's fields.
    QMap<QString, QString> report() const
    {
        QMap<QString, QString> values;
        QFile file(reportPath());
        if (!file.open(QIODevice::ReadOnly))
            return values;
        QTextStream in(&file);
        for (QString line = in.readLine(); !line.isNull(); line = in.readLine()) {
            const int separator = line.indexOf('=');
            values.insert(line.left(separator), line.mid(separator + 1));
        }
        return values;
    }

private:
    QString reportPath() const { return m_folder.filePath("report"); }
    QString gatePath() const { return m_folder.filePath("gate"); }

    QTemporaryDir m_folder;
};
