/*
 * Resolves where the online services are and how long their requests may take. Each value is
 * looked up under "OnlineServices/" in the user settings first, then in the bundled INI resource.
 * Endpoints are built from host text, the time-out is kept at one millisecond or more, and
 * download addresses are checked against the service host and the configured extra hosts. SOAP
 * transports for the update service are set up from the same values.
 */
#include "onlineServices/onlineServiceSettings.h"

#include "soap/soapHttpTransport.h"
#include "utilsDll/settings.h"

#include <QSettings>

namespace ORVO_lmrv2 {

namespace {

// If the resource holds no such key, the lookup yields an empty QVariant, and the values come out
// empty or zero.
const char kBundledDefaults[] = ":/other/onlineServices.ini";

QVariant onlineServiceSetting(const QString& name)
{
    const QString key = QStringLiteral("OnlineServices/") + name;
    const CSettings settings;
    // This checks presence, not content, so a user value of "" still overrides the bundled
    // default.
    if (settings.contains(key))
        return settings.value(key);
    // A new QSettings is opened on each lookup, so the bundled file is read again every time.
    return QSettings(kBundledDefaults, QSettings::IniFormat).value(key);
}

} // namespace

const char kUpdateServicePath[] = "/CheckForUpdates/WSCheckForUpdates.asmx";
const char kUpdateServicePlatform[] = "Win";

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
    // A missing or non-numeric value gives 0, and a value such as "-5" gives -5; both become 1.
    return qMax(1, onlineServiceSetting(QStringLiteral("RequestTimeoutMs")).toInt());
}

bool isAcceptedDownloadAddress(const ServiceEndpoint& service, const QUrl& address)
{
    if (service.accepts(address))
        return true;
    // Written by hand as "a, b" or stored as a list: either way names apart by commas.
    for (const QString& item : onlineServiceSetting(QStringLiteral("DownloadHosts")).toStringList()) {
        // SkipEmptyParts drops the empty pieces, for example in "a,,b".
        for (const QString& host : item.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (ServiceEndpoint::fromText(host).accepts(address))
                return true;
        }
    }
    return false;
}

void prepareServiceTransport(QtSoapHttpTransport& transport, const ServiceEndpoint& endpoint, const QString& action)
{
    transport.setHost(endpoint.host(), endpoint.useSecureHttp(), endpoint.port());
    transport.setAction(action);
    transport.setTimeout(onlineRequestTimeoutMs());
}

QtSoapMessage updateServiceRequest(QtSoapHttpTransport& transport, const ServiceEndpoint& endpoint,
                                   const QString& method)
{
    QString host = endpoint.host();
    if (endpoint.port() > 0)
        host += QStringLiteral(":%1").arg(endpoint.port());
    const QString serviceNamespace = QStringLiteral("http://%1/CheckForUpdates").arg(host);
    // The SOAPAction is the namespace, a '/', and the method name.
    prepareServiceTransport(transport, endpoint, serviceNamespace + "/" + method);
    QtSoapMessage request;
    request.setMethod(QtSoapQName(method, serviceNamespace));
    return request;
}

} // namespace ORVO_lmrv2
