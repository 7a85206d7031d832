// The check itself: when it runs, the request and the reading of the reply.

#include "checkForUpdate/checkForUpdateManager.h"

#include "languageSupport/languageManager.h"
#include "onlineServices/onlineServiceSettings.h"
#include "utilsDll/logging.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"

#include <QDateTime>
#include <QWidget>

namespace {

const char kGroup[] = "CheckForUpdate";
const char kAutoCheckKey[] = "isAutoCheck";
const char kLastCheckKey[] = "lastCheckDate";
const char kMethod[] = "FindUpdateWithNotes";

// Yields keys such as "CheckForUpdate/isAutoCheck", grouping all of this feature's settings.
QString settingsKey(const char* name)
{
    return QStringLiteral("%1/%2").arg(kGroup, name);
}

// The interface language as the service spells it.
QString serviceLocale()
{
    // An empty abbreviation becomes "en" and "ja" in any letter case becomes "jp". Any other value
    // passes through unchanged, so "de" stays "de".
    const QString abbreviation = ORVO_lmrv2::CLanguageManager::instance()->currentLanguageAbbrv();
    if (abbreviation.isEmpty())
        return QStringLiteral("en");
    if (abbreviation.compare(QLatin1String("ja"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("jp");
    return abbreviation;
}

} // namespace

// m_parentWidget is a QPointer, so it reads null once the parent is gone. Routing the manager's
// own completion signal to onCheckForUpdateRequestCompleted makes every outcome, including a
// missing service, go through one step that stamps the date and presents the result.
CCheckForUpdateManager::CCheckForUpdateManager(QWidget* parent) : QObject(parent), m_parentWidget(parent)
{
    // Registration lets the record travel through queued connections and be captured by
    // QSignalSpy.
    qRegisterMetaType<SCheckForUpdateData>("SCheckForUpdateData");
    connect(&m_transport, &QtSoapHttpTransport::responseReady, this, &CCheckForUpdateManager::responseSuccess);
    connect(this, &CCheckForUpdateManager::checkForUpdateRequestCompleted, this,
            &CCheckForUpdateManager::onCheckForUpdateRequestCompleted);
}

CCheckForUpdateManager::~CCheckForUpdateManager() = default;

bool CCheckForUpdateManager::isAutoCheckEnabled()
{
    // Automatic checks count as enabled until the setting is stored.
    return ORVO_lmrv2::getSettingsValue(settingsKey(kAutoCheckKey), true).toBool();
}

void CCheckForUpdateManager::setAutoCheckEnabled(bool enabled)
{
    ORVO_lmrv2::setSettingsValue(settingsKey(kAutoCheckKey), enabled);
}

void CCheckForUpdateManager::onCheckForUpdate()
{
    startCheck(false);
}

void CCheckForUpdateManager::onForceCheckForUpdate()
{
    startCheck(true);
}

void CCheckForUpdateManager::onCancelCheckForUpdate()
{
    m_transport.abort();
}

void CCheckForUpdateManager::startCheck(bool forced)
{
    // Set before anything else, so readResult and onCheckForUpdateRequestCompleted see whether
    // this check was asked for.
    m_showResult = forced;
    const QDateTime now = QDateTime::currentDateTime();
    QDateTime lastCheck = ORVO_lmrv2::getSettingsValue(settingsKey(kLastCheckKey)).toDateTime();
    // A missing date, or any forced check, stores "now minus one day" so the test below passes.
    // Forced checks therefore write this value even if they are later cancelled.
    if (!lastCheck.isValid() || forced) {
        lastCheck = now.addDays(-1);
        ORVO_lmrv2::setSettingsValue(settingsKey(kLastCheckKey), lastCheck);
    }
    // One day must have passed since the stored date. A check 23 hours ago gives a date one hour
    // ahead and sends nothing, and a stored date in the future holds checks back until one day
    // after it.
    if ((isAutoCheckEnabled() || forced) && lastCheck.addDays(1) <= now)
        sendRequest();
}

void CCheckForUpdateManager::sendRequest()
{
    // Kept in a member because readResult checks the download address against this same endpoint.
    m_endpoint = ORVO_lmrv2::updateServiceEndpoint();
    if (!m_endpoint.isValid()) {
        // Nothing leaves the machine without a configured service; only the
        // user who asked hears of it.
        if (m_showResult) {
            SCheckForUpdateData data;
            data.errorText = tr("No update server is configured.");
            emit checkForUpdateRequestCompleted(data);
        }
        return;
    }
    // The arguments go out in this order: locale, product, platform, version.
    QtSoapMessage request = ORVO_lmrv2::updateServiceRequest(m_transport, m_endpoint, kMethod);
    request.addMethodArgument(QStringLiteral("locale"), QString(), serviceLocale());
    request.addMethodArgument(QStringLiteral("product"), QString(), ORVO_lmrv2::kProductName);
    request.addMethodArgument(QStringLiteral("platform"), QString(), ORVO_lmrv2::kUpdateServicePlatform);
    request.addMethodArgument(QStringLiteral("version"), QString(), ORVO_lmrv2::kProductVersion);
    m_transport.submitRequest(request, ORVO_lmrv2::kUpdateServicePath);
}

void CCheckForUpdateManager::responseSuccess()
{
    // A missing reply or a cancelled request emits nothing, so the last-check date stays as it was
    // and no box appears.
    if (!m_transport.networkReply() || m_transport.wasCancelled())
        return;
    SCheckForUpdateData data;
    const QtSoapMessage& response = m_transport.getResponse();
    if (response.isFault()) {
        // A fault leaves newVersion empty, so presentResult shows the fault text as an error.
        data.errorText = response.faultString();
        data.withNotes = false;
        LOG_DEBUG("Error: " << data.errorText);
    } else {
        readResult(data);
    }
    emit checkForUpdateRequestCompleted(data);
}

void CCheckForUpdateManager::onCheckForUpdateRequestCompleted(const SCheckForUpdateData& data)
{
    // Every completed outcome is stamped, faults and a missing service included, so a failing
    // automatic check waits a day too.
    ORVO_lmrv2::setSettingsValue(settingsKey(kLastCheckKey), QDateTime::currentDateTime());
    // An automatic check shows nothing unless readResult raised m_showResult for a found update.
    if (!m_showResult)
        return;
    emit checkForUpdateStopAnimation();
    presentResult(data);
}

void CCheckForUpdateManager::readResult(SCheckForUpdateData& data)
{
    const QtSoapType& method = m_transport.getResponse().method();
    // When the newer member is absent, the reply is read as the older FindUpdateResult form, which
    // carries no notes.
    const QtSoapType* result = &method["FindUpdateWithNotesResult"];
    if (!result->isValid()) {
        result = &method["FindUpdateResult"];
        data.withNotes = false;
        ASSERT(result->isValid());
    }
    data.resultCode = result->toString();
    if (data.resultCode == QLatin1String("NoError")) {
        // The service reported an update: whoever started the check hears of it.
        m_showResult = true;
        data.newVersion = method["newVersion"].toString();
        data.downloadUrl = method["downloadURL"].toString();
        const QString notes = method["releaseNotesB64"].toString();
        if (!notes.isEmpty())
            data.releaseNotes = QString::fromUtf8(QByteArray::fromBase64(notes.toLatin1()));
        // A refused address is cleared and replaced by an error text, so presentResult shows an
        // error box rather than the dialog.
        if (!data.downloadUrl.isEmpty() && !ORVO_lmrv2::isAcceptedDownloadAddress(m_endpoint, QUrl(data.downloadUrl))) {
            LOG_ERROR("Refused the update's download address " << data.downloadUrl);
            data.downloadUrl.clear();
            data.errorText = tr("The update's download address is not on the update server.");
        }
    } else {
        // Any other code keeps newVersion empty, which presentResult treats like no update; a
        // forced "Busy" reply shows the latest-version box.
        ASSERT(data.resultCode == QLatin1String("NoUpdateFound"));
    }
}
