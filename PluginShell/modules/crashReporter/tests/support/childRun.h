#pragma once

// Runs a program as a child process and collects everything written to its
// standard output and error. A crash-report program that the child starts
// inherits both, so the output ends only when the child and the program it
// started have both ended: no test has to wait for the crash-report program
// by time.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <thread>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

struct ChildRun
{
    bool exited = false; // ended through exit, not by a signal
    int exitCode = -1;
    int signal = 0;      // the signal that ended it, when one did
    QString output;
};

// `signalOnCue`: sent to the child once `cue` shows in its output.
// `alongside`: given the child's process id, runs on a thread of its own while
// the output is collected, so it may wait for the child.
inline ChildRun runChildToTheEnd(const QString& program, const QStringList& arguments,
                                 const QByteArray& cue = QByteArray(), int signalOnCue = 0,
                                 const std::function<void(pid_t)>& alongside = {})
{
    ChildRun result;
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);

    QList<QByteArray> words{QFile::encodeName(program)};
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

    std::thread companion;
    if (alongside)
        companion = std::thread(alongside, child);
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
        if (signalOnCue && !signalled && text.contains(cue)) {
            ::kill(child, signalOnCue);
            signalled = true;
        }
    }
    ::close(output[0]);
    if (companion.joinable())
        companion.join();

    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.exited = WIFEXITED(status);
    result.exitCode = result.exited ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    result.output = QString::fromUtf8(text);
    return result;
}
