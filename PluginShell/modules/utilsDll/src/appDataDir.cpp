/*
 * Builds the per-user data folder path from the platform's generic data location, the organisation
 * name and the product name.
 */
#include "appDataDir.h"

#include "utilsDll/sharedConstants.h"

#include <QStandardPaths>

namespace ORVO_lmrv2 {

QString getAppDataDir()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return QString();
    return base + '/' + kOrganizationName + '/' + kProductName + '/';
}

} // namespace ORVO_lmrv2
