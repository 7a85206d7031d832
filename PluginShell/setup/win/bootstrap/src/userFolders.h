#pragma once

#include <string>

namespace bootstrap {

// The folder an XDG variable names ("XDG_CONFIG_HOME", "XDG_DATA_HOME") when
// it holds an absolute path, else `homeRelative` under the home folder.
std::string userFolder(const char* variable, const char* homeRelative);

} // namespace bootstrap
