/*
 * Turns a module id into its download URL on the configured server and into its local path in the
 * modules folder.
 */
#include "moduleDownloadAddress.h"

#include "caf/cafFiles.h"
#include "utilsDll/settings.h"

namespace {

// The module server's base address, "http(s)://host[:port]"; empty by default.
const char kModuleServerKey[] = "OnlineServices/ModuleServerUrl";

} // namespace

QUrl moduleDownloadUrl(const QString& cid)
{
    QString base = ORVO_lmrv2::CSettings().value(kModuleServerKey).toString().trimmed();
    if (base.isEmpty() || !isValidCafFileId(cid))
        return QUrl();
    while (base.endsWith('/'))
        base.chop(1);
    return QUrl(base + "/Modules/" + cid + ".caf");
}

QString moduleFilePath(const QString& cid)
{
    return isValidCafFileId(cid) ? getModulesFolderPath() + cid + ".caf" : QString();
}
