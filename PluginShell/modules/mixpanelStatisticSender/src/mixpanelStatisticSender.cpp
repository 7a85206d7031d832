/*
 * Sends usage events to the analytics service's "/track/" endpoint as HTTP GET requests. Each send
 * builds a JSON object with the event name and a properties object. The properties are filled in a
 * fixed order: service properties, then common properties, then the caller's own. The object is
 * written by the module's JSON writer, Base64-encoded, and placed percent-encoded in the "data"
 * query item. The endpoint, user ID and time-out are read once, at construction, so later changes
 * to the settings do not reach an existing sender. Replies delete themselves once they finish, and
 * a send can block until its reply arrives.
 */
#include "mixpanelStatisticSender/mixpanelStatisticSender.h"

#include "languageSupport/languageManager.h"
#include "onlineServices/onlineServiceSettings.h"
#include "statisticSender/hardwareCollector.h"
#include "utilsDll/logging.h"
#include "utilsDll/settings.h"

#include <QDateTime>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

namespace Json = MixpanelJson;

namespace {

// The release as the analytics service has always been told it.
const int kBuildNumber = 37;
const char kAnalyticsProductVersion[] = "2.5.2";

QString firstLocalIpv4Address()
{
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && address != QHostAddress(QHostAddress::LocalHost))
            return address.toString();
    }
    // An empty result means no usable address, and the caller then leaves the "ip" property out.
    return QString();
}

} // namespace

// The token comes from the caller, while the endpoint, user ID and time-out come from the settings
// as they stand at this moment.
CMixpanelStatisticSender::CMixpanelStatisticSender(const QString& hostApplicationName, const QString& token,
                                                   QObject* parent)
    : QObject(parent),
      m_token(token),
      m_userId(ORVO_lmrv2::getUserID()),
      m_endpoint(ORVO_lmrv2::analyticsServiceEndpoint()),
      m_instance(hostApplicationName),
      m_timeoutMs(ORVO_lmrv2::onlineRequestTimeoutMs())
{
}

CMixpanelStatisticSender::~CMixpanelStatisticSender() = default;

void CMixpanelStatisticSender::send(const QString& event, const StatisticProperties& properties, bool wait)
{
    // Without a valid endpoint (no host configured) or without a token, the event is dropped with
    // no request at all.
    if (!m_endpoint.isValid() || m_token.isEmpty())
        return;
    Json::QJsonObject propertiesObject;
    // Later inserts replace earlier ones, so a caller's property with the same key as a service or
    // common property wins.
    addServiceProperties(propertiesObject);
    addCommonProperties(propertiesObject);
    addExtraProperties(propertiesObject, properties);
    Json::QJsonObject root;
    root.insert(QStringLiteral("event"), event);
    root.insert(QStringLiteral("properties"), propertiesObject);
    // The writer's bytes are Base64-encoded, so the JSON never appears raw in the URL.
    const QByteArray data = Json::QJsonDocument(&root).toJson().toBase64();

    // Base64 holds '+', '/' and '=': unencoded, a '+' reaches the service as a blank.
    QUrl url = m_endpoint.url(QStringLiteral("/track/"));
    // toPercentEncoding leaves only letters, digits and "-._~" as they are, so "e30=" becomes
    // "e30%3D". StrictMode keeps setQuery from reinterpreting the escapes.
    url.setQuery(QStringLiteral("data=") + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(data))),
                 QUrl::StrictMode);
    QNetworkRequest request(url);
    // A reply that transfers nothing for this long is aborted and then finishes, which also ends
    // any wait on it.
    request.setTransferTimeout(m_timeoutMs);
    QNetworkReply* reply = m_network.get(request);
    // The reply frees itself once finished; anything that keeps a pointer to it must guard it, as
    // waitForReplies does.
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    if (wait)
        waitForReply(reply);
}

void CMixpanelStatisticSender::waitForReplies()
{
    // The network manager owns its replies until they have finished; a wait
    // for one may see others finish and go.
    QList<QPointer<QNetworkReply>> underWay;
    for (QNetworkReply* reply : m_network.findChildren<QNetworkReply*>())
        underWay << reply;
    for (const QPointer<QNetworkReply>& reply : underWay) {
        // A finished reply never emits finished again, so waiting on it would never end; a deleted
        // one reads as null.
        if (reply && !reply->isFinished())
            waitForReply(reply);
    }
}

void CMixpanelStatisticSender::waitForReply(QNetworkReply* reply)
{
    // Other events run during the wait, including other replies finishing and deleting themselves.
    // Callers must pass a reply that has not finished yet.
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

void CMixpanelStatisticSender::addServiceProperties(Json::QJsonObject& properties)
{
    properties.insert(QStringLiteral("token"), m_token);
    properties.insert(QStringLiteral("distinct_id"), m_userId);
    // The time is milliseconds since the epoch, as a 64-bit integer.
    properties.insert(QStringLiteral("time"), QDateTime::currentMSecsSinceEpoch());
    const QString address = firstLocalIpv4Address();
    if (!address.isEmpty())
        properties.insert(QStringLiteral("ip"), address);
}

void CMixpanelStatisticSender::addCommonProperties(Json::QJsonObject& properties)
{
    // The hardware values come from the collector singleton, which must already have described the
    // machine.
    const HardwareCollector& collector = SingleThreadSingleton<HardwareCollector>::instance();
    ASSERT_X_RETURN(collector.isReady(), "the machine is not described yet");
    const SHardwareInfo hardware = collector.hardwareInfo();
    properties.insert(QStringLiteral("Build Number"), kBuildNumber);
    properties.insert(QStringLiteral("Product Language"), ORVO_lmrv2::CLanguageManager::instance()->settingsAbbrv());
    properties.insert(QStringLiteral("Product Version"), kAnalyticsProductVersion);
    properties.insert(QStringLiteral("Platform"), hardware.platform);
    properties.insert(QStringLiteral("OS version"), hardware.version);
    properties.insert(QStringLiteral("Instance"), m_instance);
    properties.insert(QStringLiteral("Orvo User ID"), m_userId);
}

void CMixpanelStatisticSender::addExtraProperties(Json::QJsonObject& properties, const StatisticProperties& extra)
{
    // Inserted last, so on a duplicate key the extra value replaces a service or common one.
    for (const auto& property : extra)
        properties.insert(property.first, property.second);
}
