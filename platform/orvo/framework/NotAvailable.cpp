/*
 * Reports an unimplemented operation twice with one message: as a warning logged under "Orvo" and
 * as kStatusNotAvailable in the status.
 */
#include "NotAvailable.h"

#include "Orvo/Logging.h"

#include <string>

namespace Orvo {

void reportNotAvailable(StatusTemplate* status, const char* operation)
{
    const std::string message = std::string(operation) + " is not available in this build yet";
    // The message is passed through "%s" so that characters in it are not read as format
    // directives.
    Log(kLogLevelWarning, "Orvo", "%s", message.c_str());
    SetStatus(status, kStatusNotAvailable, message);
}

} // namespace Orvo
