#include "onlineServices/onlineServiceSettings.h"

#include "utilsDll/settings.h"

#include <QSettings>

namespace ORVO_lmrv2 {

namespace {

const char kBundledDefaults[] = ":/other/onlineServices.ini";

QVariant onlineServiceSetting(const QString& name)
{
    const QString key = QStringLiteral("OnlineServices/") + name;
    const CSettings settings;
    if (settings.contains(key))
        return settings.value(key);
    return QSettings(kBundledDefaults, QSettings::IniFormat).value(key);
}

} // namespace

const char kUpdateServicePath[] = "/CheckForUpdates/WSCheckForUpdates.asmx";

ServiceEndpoint updateServiceEndpoint()
{
    return ServiceEndpoint::fromText(onlineServiceSetting(QStringLiteral("UpdateHost")).toString());
}

ServiceEndpoint analyticsServiceEndpoint()
{
    return ServiceEndpoint::fromText(onlineServiceSetting(QStringLiteral("AnalyticsHost")).toString());
}

QString analyticsProjectToken()
{
    return onlineServiceSetting(QStringLiteral("AnalyticsToken")).toString();
}

int onlineRequestTimeoutMs()
{
    return qMax(1, onlineServiceSetting(QStringLiteral("RequestTimeoutMs")).toInt());
}

QString updateServiceNamespace(const ServiceEndpoint& endpoint)
{
    QString host = endpoint.host();
    if (endpoint.port() > 0)
        host += QStringLiteral(":%1").arg(endpoint.port());
    return QStringLiteral("http://%1/CheckForUpdates").arg(host);
}

} // namespace ORVO_lmrv2
