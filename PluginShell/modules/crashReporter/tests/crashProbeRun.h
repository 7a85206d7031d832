#pragma once

// Runs crashProbe as a child process from a program folder of its own, beside
// the real crash-report program and logger library, and collects everything
// written to its standard output and error. The crash-report program inherits
// them, so the output ends only when the probe and the program it started
// have both ended: no test has to wait for the crash-report program by time.

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

struct CrashProbeResult
{
    bool exited = false;  // ended through exit, not by a signal
    int exitCode = -1;
    int signal = 0;       // the signal that ended it, when one did
    QString output;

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
        CrashProbeResult result;
        int output[2];
        if (::pipe2(output, O_CLOEXEC) != 0)
            return result;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);

        QList<QByteArray> words{QFile::encodeName(probePath())};
        for (const QString& argument : arguments)
            words.append(argument.toUtf8());
        std::vector<char*> argv;
        for (QByteArray& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);

        pid_t child = -1;
        const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(output[1]);
        if (spawned != 0) {
            ::close(output[0]);
            return result;
        }

        QByteArray text;
        bool signalled = false;
        char block[4096];
        for (;;) {
            const ssize_t count = ::read(output[0], block, sizeof block);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                break;
            text.append(block, int(count));
            if (signalOnceWaiting && !signalled && text.contains("waiting\n")) {
                ::kill(child, signalOnceWaiting);
                signalled = true;
            }
        }
        ::close(output[0]);

        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        result.exited = WIFEXITED(status);
        result.exitCode = result.exited ? WEXITSTATUS(status) : -1;
        result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        result.output = QString::fromUtf8(text);
        return result;
    }

private:
    QTemporaryDir m_folder;
    bool m_ready = false;
};
