/*
 * Builds the setup's argument list, starts the setup as a child process with the bootstrap's
 * environment, waits for its exit status, and removes the setup's download cache. The vector from
 * setupArgumentVector goes to startSetup, and the process identifier it returns goes to
 * waitForSetup. deleteDownloadCache finds its folder through userFolder.
 */
#include "setupRun.h"

#include "userFolders.h"

#include <cerrno>
#include <filesystem>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

extern char** environ;

namespace bootstrap {

std::vector<std::string> setupArgumentVector(const std::string& setup, const std::string& setupArguments,
                                             const std::optional<std::string>& language,
                                             const std::string& resellerId)
{
    std::vector<std::string> arguments{setup};
    std::istringstream words(setupArguments);
    std::string word;
    // Stream extraction splits on any run of whitespace, so "--quiet   --log=x" gives exactly two
    // words and blanks alone give none.
    while (words >> word)
        arguments.push_back(word);
    if (language)
        arguments.push_back("/L" + *language);
    if (!resellerId.empty())
        arguments.push_back("/VORVO_RESELLER_ID=" + resellerId);
    return arguments;
}

std::optional<pid_t> startSetup(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // A caught signal is back to its default in the setup: Ctrl+C is its own to handle.
    pid_t setup = -1;
    // posix_spawn, not posix_spawnp, so argv[0] must be a path to the file; the PATH is not
    // searched.
    const int result = posix_spawn(&setup, argv[0], nullptr, nullptr, argv.data(), environ);
    if (result != 0)
        return std::nullopt;
    return setup;
}

int waitForSetup(pid_t setup)
{
    int status = 0;
    // A signal that arrives during the wait interrupts waitpid with EINTR, so the wait is retried;
    // any other error gives -1.
    while (::waitpid(setup, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // Follows the shell convention, so a setup killed by signal 9 reports 137.
    return 128 + WTERMSIG(status);
}

void deleteDownloadCache(int bitness)
{
    const std::filesystem::path cache = std::filesystem::path(userFolder("XDG_DATA_HOME", ".local/share"))
                                        / "Downloaded Installations" / (bitness == 64 ? "lmrv2-64" : "lmrv2-32");
    std::error_code error;
    // symlink_status does not follow a link, so a symbolic link in the cache's place is left
    // alone. The error_code overloads keep a missing folder or a failed removal from throwing.
    if (std::filesystem::is_directory(std::filesystem::symlink_status(cache, error)))
        std::filesystem::remove_all(cache, error);
}

} // namespace bootstrap
