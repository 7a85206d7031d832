#pragma once

// Runs crashProbe as a child process from a program folder of its own, beside
// the real crash-report program and logger library (see childRun.h).

#include "childRun.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstring>

struct CrashProbeResult : ChildRun
{
    QString previousRunState() const
    {
        for (const QString& line : output.split('\n')) {
            if (line.startsWith("previous run: "))
                return line.mid(int(strlen("previous run: ")));
        }
        return "<none>";
    }
};

class CrashProbeFolder
{
public:
    // Without `withSender` the folder has no crash-report program.
    explicit CrashProbeFolder(bool withSender = true)
    {
        const QString bin = QStringLiteral(LMRV_BIN_DIR) + '/';
        m_ready = m_folder.isValid() && QFile::copy(QStringLiteral(LMRV_TEST_DIR) + "/crashProbe", probePath())
                  && QFile::link(bin + "libLoggerDlllmrv2.so", m_folder.filePath("libLoggerDlllmrv2.so"))
                  && (!withSender || QFile::link(bin + "CrashSender", m_folder.filePath("CrashSender")));
    }

    bool isReady() const { return m_ready; }
    QString probePath() const { return m_folder.filePath("crashProbe"); }

    // `signalOnceWaiting`: sent to the probe when it says it waits in its event loop.
    CrashProbeResult run(const QStringList& arguments, int signalOnceWaiting = 0) const
    {
        return {runChildToTheEnd(probePath(), arguments, "waiting\n", signalOnceWaiting)};
    }

private:
    QTemporaryDir m_folder;
    bool m_ready = false;
};
