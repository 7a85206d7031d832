#include "support/FailingMount.h"

#include <csignal>
#include <string>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace OrvoTest {

namespace {

// The program's path, empty when the build had no FUSE library to build it with.
const std::string kServer = LMRV_FAILING_FILE_SYSTEM;

} // namespace

std::string FailingMount::unavailable()
{
    if (kServer.empty())
        return "the failingFileSystem program was not built (libfuse3-dev is not installed)";
    if (::access("/dev/fuse", R_OK | W_OK) != 0)
        return "no FUSE device (/dev/fuse) here";
    return std::string();
}

FailingMount::FailingMount(const std::string& file, const Faults& faults, const std::string& mountPoint)
    : m_path(mountPoint + file.substr(file.find_last_of('/')))
{
    int output[2];
    if (::pipe(output) != 0)
        return;
    const std::string arguments[] = {kServer, mountPoint, file, std::to_string(faults.failingFrom),
                                     std::to_string(faults.failingTo), std::to_string(faults.dataEnd)};
    m_server = ::fork();
    if (m_server == 0) {
        // The server goes with the test, whatever ends it.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::dup2(output[1], STDOUT_FILENO);
        ::close(output[0]);
        ::close(output[1]);
        char* argv[] = {const_cast<char*>(arguments[0].c_str()), const_cast<char*>(arguments[1].c_str()),
                        const_cast<char*>(arguments[2].c_str()), const_cast<char*>(arguments[3].c_str()),
                        const_cast<char*>(arguments[4].c_str()), const_cast<char*>(arguments[5].c_str()), nullptr};
        ::execv(argv[0], argv);
        ::_exit(127);
    }
    ::close(output[1]);
    // The server says "mounted" once it serves the file, or ends without a word.
    std::string said;
    char buffer[64];
    ssize_t count;
    while (said.find('\n') == std::string::npos && (count = ::read(output[0], buffer, sizeof buffer)) > 0)
        said.append(buffer, std::size_t(count));
    ::close(output[0]);
    m_mounted = said == "mounted\n";
}

FailingMount::~FailingMount()
{
    if (m_server <= 0)
        return;
    ::kill(m_server, SIGTERM);
    int status = 0;
    ::waitpid(m_server, &status, 0);
}

} // namespace OrvoTest
