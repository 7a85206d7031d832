/*
 * Resolves a per-user folder from an XDG variable, or from HOME when that variable is unset, empty
 * or relative.
 */
#include "userFolders.h"

#include <cstdlib>

namespace bootstrap {

std::string userFolder(const char* variable, const char* homeRelative)
{
    const char* folder = std::getenv(variable);
    if (folder && *folder == '/')
        return folder;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + '/' + homeRelative;
}

} // namespace bootstrap
