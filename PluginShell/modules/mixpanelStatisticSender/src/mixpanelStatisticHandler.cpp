// Which events are sent, and when.

#include "mixpanelStatisticSender/mixpanelStatisticHandler.h"

#include "baseStandaloneApplication/applicationInterface.h"
#include "caf/cafModulesManager.h"
#include "onlineServices/onlineServiceSettings.h"
#include "statisticSender/hardwareCollector.h"
#include "utilsDll/delayedCall.h"
#include "utilsDll/logging.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"

#include <QEventLoop>
#include <QTimer>

namespace {

// Delay between retries of "Session Started" while the machine description is still being
// collected.
const int kHardwareRetryMs = 500;
// The delayed-call service finds the slot by this name, so it must match the slot exactly;
// deliverPendingEvents uses the same name to find and cancel a pending retry.
const char kSessionStartedSlot[] = "sendSessionStartedStatistics";

HardwareCollector& hardwareCollector()
{
    return SingleThreadSingleton<HardwareCollector>::instance();
}

ORVO_lmrv2::CDelayedCall& delayedCalls()
{
    return MultiThreadSingleton<ORVO_lmrv2::CDelayedCall>::instance();
}

// Runs the event loop until the machine description is ready, within the request time-out.
void waitForMachineDescription()
{
    HardwareCollector& collector = hardwareCollector();
    if (collector.isReady())
        return;
    // A nested event loop that ends on whichever comes first, the collector's finished signal or
    // the time-out. The description may still not be ready afterwards, so callers check again.
    QEventLoop loop;
    QObject::connect(&collector, &HardwareCollector::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(ORVO_lmrv2::onlineRequestTimeoutMs(), &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

MixpanelStatisticHandler::MixpanelStatisticHandler(QObject* parent) : QObject(parent)
{
    // Registration lets DownloadedModuleData be carried by queued signal and slot connections.
    qRegisterMetaType<DownloadedModuleData>("DownloadedModuleData");
    // Collection starts at construction so the description is likely ready when "Session Started"
    // is requested.
    hardwareCollector().start(false);
}

MixpanelStatisticHandler::~MixpanelStatisticHandler() = default;

void MixpanelStatisticHandler::ensureSender()
{
    if (m_sender)
        return;
    // The sender is created on the first event and owned through its QObject parent. The host name
    // is read at that moment, so it is empty if no application has been set yet.
    m_sender = new CMixpanelStatisticSender(m_application ? m_application->getHostApplicationName() : QString(),
                                            ORVO_lmrv2::analyticsProjectToken(), this);
}

void MixpanelStatisticHandler::sendSessionStartedStatistics()
{
    if (!m_application || !ORVO_lmrv2::isStatisticSent())
        return;
    // Until the description is ready, the slot reschedules itself every 500 ms and returns,
    // retrying as long as statistics stay enabled and an application is set.
    if (!hardwareCollector().isReady()) {
        delayedCalls().invoke(kHardwareRetryMs, this, kSessionStartedSlot, true);
        return;
    }
    // Checked only after the readiness test, so the one-per-run guard is reached only when an
    // event could really be built.
    if (m_startEventSent)
        return;
    ensureSender();
    m_sender->send(QStringLiteral("Session Started"), startupProperties(), false);

    const QString previousRun = m_application->getPreviousRunState();
    LOG_DEBUG("Previous run state: " << previousRun);
    QString reason;
    // A leftover "started" flag from the previous run is reported as "Hangout" and a crash flag as
    // "Crashed"; any other state sends no termination event.
    if (previousRun == QLatin1String(ORVO_lmrv2::kCrashFlagStarted))
        reason = QStringLiteral("Hangout");
    else if (previousRun == QLatin1String(ORVO_lmrv2::kCrashFlagCrashed))
        reason = QStringLiteral("Crashed");
    if (!reason.isEmpty())
        m_sender->send(QStringLiteral("Abnormal termination"), {qMakePair(QStringLiteral("Reason"), reason)}, false);
    // Set only after both events have been handed to the sender.
    m_startEventSent = true;
}

void MixpanelStatisticHandler::deliverPendingEvents()
{
    // A pending retry means "Session Started" has not gone out yet. The retry is cancelled so it
    // cannot fire later, and the event is sent directly once the description is ready; if the
    // time-out passes first, no "Session Started" is sent.
    if (delayedCalls().isActive(this, kSessionStartedSlot)) {
        delayedCalls().discard(this, kSessionStartedSlot);
        waitForMachineDescription();
        if (hardwareCollector().isReady())
            sendSessionStartedStatistics();
    }
    // Afterwards, events that were sent without waiting get their replies or time out.
    if (m_sender)
        m_sender->waitForReplies();
}

void MixpanelStatisticHandler::sendImageSavedStatistics(const QString& outputFileFormat)
{
    if (!ORVO_lmrv2::isStatisticSent())
        return;
    ensureSender();
    StatisticProperties properties;
    // Without an engine, the event carries only the output format and the CAF ID.
    if (m_processEngine) {
        addPictureProperties(properties, outputFileFormat);
        addCorrectionProperties(properties);
    }
    properties << qMakePair(QStringLiteral("Output format"), outputFileFormat)
               << qMakePair(QStringLiteral("CAF ID"), CAFModulesManager::instance()->currentLoadedCafId());
    // Sent with wait, so this slot returns only after the reply has finished or timed out.
    m_sender->send(QStringLiteral("Image saved"), properties, true);
}

void MixpanelStatisticHandler::sendNewModuleInstalledStatistics(const DownloadedModuleData& data)
{
    // Only AutoDownload and WithAmbiguity installs are reported; this is checked before the
    // settings are read.
    if (data.installMethod == DownloadedModuleData::Unknown || data.installMethod == DownloadedModuleData::Upgrade)
        return;
    if (!ORVO_lmrv2::isStatisticSent())
        return;
    ensureSender();
    const StatisticProperties properties = {qMakePair(QStringLiteral("CAF ID"), data.cafId),
                                            qMakePair(QStringLiteral("Body maker"), data.bodyMaker),
                                            qMakePair(QStringLiteral("Body model"), data.bodyModel),
                                            qMakePair(QStringLiteral("Lens"), data.lens),
                                            qMakePair(QStringLiteral("Method"), installMethodToString(data.installMethod))};
    m_sender->send(QStringLiteral("New module installed"), properties, true);
}

QString MixpanelStatisticHandler::installMethodToString(int method)
{
    switch (method) {
    case DownloadedModuleData::Unknown: return QStringLiteral("Unknown");
    case DownloadedModuleData::AutoDownload: return QStringLiteral("Auto download");
    case DownloadedModuleData::WithAmbiguity: return QStringLiteral("With ambiguity");
    case DownloadedModuleData::Upgrade: return QStringLiteral("Upgrade");
    // An unexpected value asserts and yields an empty method text.
    default: ASSERT(false); return QString();
    }
}
