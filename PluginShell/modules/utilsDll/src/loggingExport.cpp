/*
 * Exposes the global logger setup inside this library's namespace, passing arguments and result
 * through.
 */
#include "utilsDll/logging.h"

namespace ORVO_lmrv2 {

ILoggerInterface* initLoggerForUtilsDll(ILoggerInterface* logger, const QString& appName)
{
    return ::initLogger(logger, appName);
}

} // namespace ORVO_lmrv2
