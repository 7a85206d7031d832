/*
 * Filesystem and process helpers for tests: a temporary folder that deletes itself, whole-file
 * reads and writes, and a runner that starts a program with fork and execvp and captures its
 * standard output through a pipe.
 */
#include "support/TestFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <sys/wait.h>
#include <unistd.h>

namespace OrvoTest {

TemporaryFolder::TemporaryFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "orvo-test.XXXXXX").string();
    // mkdtemp fills in the trailing XXXXXX in place and creates a folder of that unique name.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    // Owner permissions are added back first, so a test that made the folder read-only does not
    // stop its removal; errors go to the error code instead of an exception.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::vector<unsigned char> readBytes(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool fileExists(const std::string& path)
{
    return std::filesystem::exists(path);
}

ProgramResult runProgram(const std::vector<std::string>& arguments)
{
    ProgramResult result;
    int pipeEnds[2];
    if (arguments.empty() || ::pipe(pipeEnds) != 0)
        return result;
    const pid_t child = ::fork();
    // In the child the pipe's write end becomes standard output, and standard error is not
    // captured; if execvp fails, _exit(127) ends the child without running exit handlers or
    // flushing stdio buffers copied from the parent.
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    char buffer[4096];
    ssize_t count;
    while ((count = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<std::size_t>(count));
    ::close(pipeEnds[0]);
    int status = 0;
    // A failed fork, or a child ended by a signal, leaves the exit code at -1.
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

bool hasProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    if (!path)
        return false;
    std::string folders = path;
    std::size_t start = 0;
    // PATH is split at each colon, and empty entries are skipped: "/usr/bin:/bin" checks
    // "/usr/bin/<name>", then "/bin/<name>", each for execute permission.
    while (start <= folders.size()) {
        const std::size_t end = folders.find(':', start);
        const std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!folder.empty() && ::access((folder + "/" + name).c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

} // namespace OrvoTest
