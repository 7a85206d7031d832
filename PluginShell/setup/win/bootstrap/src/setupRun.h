#pragma once

// Starting the extracted setup and waiting for it.

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace bootstrap {

// The setup, the words of the "-a" text (split on blanks; nothing is
// expanded, no shell is involved), then "/L<language>" when a language is
// given and "/VORVO_RESELLER_ID=<id>" when there is a reseller.
std::vector<std::string> setupArgumentVector(const std::string& setup, const std::string& setupArguments,
                                             const std::optional<std::string>& language,
                                             const std::string& resellerId);

// The process of the started setup; nothing when it could not be started.
std::optional<pid_t> startSetup(const std::vector<std::string>& arguments);

// Waits without limit. A setup ended by a signal counts as failed.
int waitForSetup(pid_t setup);

// "$XDG_DATA_HOME/Downloaded Installations/lmrv2-32" or "…/lmrv2-64" (the
// setup's download cache) with everything in it, when it exists.
void deleteDownloadCache(int bitness);

} // namespace bootstrap
