// When the statistics are sent, and the counters they carry.

#include "statisticSender/statisticSender.h"

#include "onlineServices/onlineServiceSettings.h"
#include "statisticSender/hardwareCollector.h"
#include "utilsDll/debugOutput.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"

#include <QDateTime>
#include <QDebug>
#include <QTimer>

namespace {

const char kGroup[] = "UsageStatistic";
const char kLastSendKey[] = "lastSendDate";
const char kVersionKey[] = "version_of_product";
const char kServicePath[] = "/Information/WSStat.asmx";
// Wait between checks of whether hardware collection has finished.
const int kHardwarePollMs = 2000;

QString key(const QString& name)
{
    return QStringLiteral("%1/%2").arg(kGroup, name);
}

void addToCounter(const QString& name)
{
    ORVO_lmrv2::CSettings settings;
    // Reads the stored value, which is zero when absent, and writes it back one higher.
    settings.setValue(key(name), CStatisticSender::readCounter(settings, key(name)) + 1);
}

} // namespace

CStatisticSender::CStatisticSender()
{
    connect(&m_transport, &QtSoapHttpTransport::responseReady, this, &CStatisticSender::responseSuccess);
    // Starts the shared collector on its own thread. Once a record is ready or a worker runs, this
    // call does nothing.
    SingleThreadSingleton<HardwareCollector>::instance().start(false);
}

CStatisticSender::~CStatisticSender() = default;

QString CStatisticSender::statisticsHost()
{
    // A non-empty environment value overrides the preferences file; with neither set, the host is
    // empty.
    const QString fromEnvironment = qEnvironmentVariable("ORVO_LUMARO2_STATISTIC_URL");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return ORVO_lmrv2::CSettings::getStringFromPreferencesFile(QStringLiteral("Statistics/HostName"), QString());
}

void CStatisticSender::sendStatistic()
{
    if (!SingleThreadSingleton<HardwareCollector>::instance().isReady()) {
        // Retries until the record is ready. The timer is bound to this sender, so destroying the
        // sender stops the retries.
        QTimer::singleShot(kHardwarePollMs, this, &CStatisticSender::sendStatistic);
        return;
    }
    const QDateTime lastSend =
        QDateTime::fromString(ORVO_lmrv2::getSettingsValue(key(kLastSendKey)).toString(), Qt::ISODate);
    // An absent or unparseable date counts as due. Otherwise a send 86401 s ago is due, while one
    // 3600 s ago is not.
    if (!lastSend.isValid() || lastSend.addDays(1) <= QDateTime::currentDateTime())
        sendRequest();
}

void CStatisticSender::sendRequest()
{
    // After an opt-out nothing leaves the machine, not even a notice of it.
    if (!ORVO_lmrv2::isStatisticSent())
        return;
    const ServiceEndpoint endpoint = ServiceEndpoint::fromText(statisticsHost());
    // An unusable host stops the request before anything is built.
    if (!endpoint.isValid())
        return;

    // Arguments go in a fixed order: user id, then the product, system, extra and plugin parts.
    // The system and plugin parts get revision 0.
    QtSoapMessage message;
    message.setMethod(QtSoapQName(methodName(), methodNamespace()));
    message.addMethodArgument(QStringLiteral("userID"), QString(), ORVO_lmrv2::getUserID());
    addProductInfo(message, ORVO_lmrv2::kProductVersion);
    addSystemInfo(message, 0);
    addExtraInfo(message, 0);
    addPluginInfo(message, 0);

    // The SOAP action is methodNamespace()/methodName(), built from the same host as the endpoint.
    ORVO_lmrv2::prepareServiceTransport(m_transport, endpoint, actionUrl());
    m_transport.submitRequest(message, kServicePath);
}

void CStatisticSender::responseSuccess()
{
    // The date is stored for every answer, fault or not, so a failing service is still asked at
    // most once a day.
    ORVO_lmrv2::setSettingsValue(key(kLastSendKey), QDateTime::currentDateTime().toString(Qt::ISODate));
    if (m_transport.getResponse().isFault())
        qCDebug(ORVO_lmrv2::developerOutput) << QStringLiteral("Error: %1").arg(m_transport.getResponse().faultString());
}

QString CStatisticSender::actionUrl()
{
    return methodNamespace() + "/" + methodName();
}

QString CStatisticSender::methodName()
{
    return QStringLiteral("SendPluginUserInfo");
}

QString CStatisticSender::methodNamespace()
{
    return QStringLiteral("http://%1/Stat").arg(statisticsHost());
}

void CStatisticSender::checkProductVersion()
{
    // A missing stored version reads as empty text and so also differs; the current version is
    // stored afterwards either way.
    if (ORVO_lmrv2::getSettingsValue(key(kVersionKey)).toString() != ORVO_lmrv2::kProductVersion)
        resetCounters();
    ORVO_lmrv2::setSettingsValue(key(kVersionKey), ORVO_lmrv2::kProductVersion);
}

void CStatisticSender::resetCounters()
{
    ORVO_lmrv2::CSettings settings;
    // The first six keys are the launch counters; image counters survive a reset.
    for (const QString& name : counterKeys().mid(0, 6))
        settings.remove(key(name));
    for (const char* mode : {"LR", "PS", "AP", "Standalone"})
        ORVO_lmrv2::crashCounterReset(mode);
}

void CStatisticSender::incrementLaunchCount(int appMode)
{
    // Runs before counting, so a version change clears the old counts and this launch becomes the
    // first new one.
    checkProductVersion();
    addToCounter(launchCountKey(appMode));
    // Every launch also counts under the 32-bit key, whatever the mode.
    addToCounter(QStringLiteral("statistic.32_launch_count"));
}

void CStatisticSender::incrementProcessedImageCount(int appMode)
{
    // Modes 2, 3 and 4 have their own counters; any other value, such as 1 or 9, counts as single.
    switch (appMode) {
    case 2: addToCounter(QStringLiteral("statistic.ps_image_count")); return;
    case 3: addToCounter(QStringLiteral("statistic.lr_image_count")); return;
    case 4: addToCounter(QStringLiteral("statistic.aperture_image_count")); return;
    default: addToCounter(QStringLiteral("statistic.single_image_count")); return;
    }
}

int CStatisticSender::launchCount(int appMode)
{
    ORVO_lmrv2::CSettings settings;
    return readCounter(settings, key(launchCountKey(appMode)));
}

QString CStatisticSender::launchCountKey(int appMode)
{
    switch (appMode) {
    case 2: return QStringLiteral("statistic.ps_launch_count");
    case 3: return QStringLiteral("statistic.lr_launch_count");
    case 4: return QStringLiteral("statistic.aperture_launch_count");
    default: return QStringLiteral("statistic.single_launch_count");
    }
}

// Order matters: resetCounters() takes the first six keys.
QStringList CStatisticSender::counterKeys()
{
    return {QStringLiteral("statistic.lr_launch_count"),    QStringLiteral("statistic.ps_launch_count"),
            QStringLiteral("statistic.aperture_launch_count"), QStringLiteral("statistic.single_launch_count"),
            QStringLiteral("statistic.32_launch_count"),    QStringLiteral("statistic.64_launch_count"),
            QStringLiteral("statistic.lr_image_count"),     QStringLiteral("statistic.ps_image_count"),
            QStringLiteral("statistic.aperture_image_count"), QStringLiteral("statistic.single_image_count")};
}

int CStatisticSender::readCounter(QSettings& settings, const QString& key)
{
    return settings.value(key, 0).toInt();
}
