// The daily check for a newer calibration-module list, its download and the
// swap of the list database.

#include "caf/cafModulesManager.h"

#include "caf/cafFiles.h"
#include "cafModulesManagerPrivate.h"

#include "onlineServices/onlineServiceSettings.h"
#include "utilsDll/logging.h"
#include "utilsDll/settings.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QVersionNumber>

namespace {

// Settings keys: the time of the last check as ISO text, and the flag for a list swap waiting for
// a free moment.
const char kLastCheckKey[] = "CafListLastCheckUpdateTime";
const char kReplaceKey[] = "CafRequestToReplaceDb";
const char kListProduct[] = "CAFList100";
const char kMethod[] = "FindUpdate";

bool isListVersion(const QString& version)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{1,}\\.\\d{1,}\\.\\d{1,}\\.\\d{1,}$"));
    return pattern.match(version).hasMatch();
}

// Versions are numbers: as text, "9.9.9.9" would pass for newer than "10.0.0.1".
bool isNewerVersion(const QString& candidate, const QString& current)
{
    return QVersionNumber::compare(QVersionNumber::fromString(candidate), QVersionNumber::fromString(current)) > 0;
}

// Loads the file into a separate list only to read its version, then unloads it.
QString versionOfList(const QString& path)
{
    Orvo::CAFList list{std::string()};
    list.LoadDB(path.toStdString());
    const QString version = QString::fromStdString(list.GetVersion());
    list.UnloadDB();
    return version;
}

} // namespace

void CAFModulesManager::checkForListUpdate()
{
    const QDateTime lastCheck =
        QDateTime::fromString(ORVO_lmrv2::getSettingsValue(kLastCheckKey).toString(), Qt::ISODate);
    const QDateTime now = QDateTime::currentDateTime();
    // For example, a last check at 10:00 yesterday and now 09:00 gives 10:00 today > 09:00, so
    // nothing is asked. A missing or unreadable time always checks.
    if (lastCheck.isValid() && lastCheck.addDays(1) > now)
        return;
    const ServiceEndpoint endpoint = ORVO_lmrv2::updateServiceEndpoint();
    if (!endpoint.isValid())
        return;
    // Written before the request: a failing service is asked again only tomorrow.
    ORVO_lmrv2::setSettingsValue(kLastCheckKey, now.toString(Qt::ISODate));

    // Kept so that the download address in the answer can be checked against the service that was
    // asked.
    m_private->listService = endpoint;
    QtSoapMessage request = ORVO_lmrv2::updateServiceRequest(m_private->transport, endpoint, kMethod);
    request.addMethodArgument(QStringLiteral("product"), QString(), kListProduct);
    request.addMethodArgument(QStringLiteral("platform"), QString(), ORVO_lmrv2::kUpdateServicePlatform);
    // The server compares against the version of the list now loaded.
    request.addMethodArgument(QStringLiteral("version"), QString(),
                              QString::fromStdString(lists().list.GetVersion()));
    m_private->transport.submitRequest(request, ORVO_lmrv2::kUpdateServicePath);
}

void CAFModulesManager::onCheckNewCafDbVersionFinished()
{
    const QtSoapHttpTransport& transport = m_private->transport;
    // No reply or a cancelled request ends here silently.
    if (!transport.networkReply() || transport.wasCancelled())
        return;
    const QtSoapType& method = transport.getResponse().method();
    if (method["FindUpdateResult"].toString() != QLatin1String("NoError"))
        return;
    const QString newVersion = method["newVersion"].toString();
    const QString currentVersion = QString::fromStdString(lists().list.GetVersion());
    if (newVersion.isEmpty() || !isNewerVersion(newVersion, currentVersion))
        return;
    // Sent whenever the service reports a newer version, even when no download follows.
    emit detectedNewCafListVersion(currentVersion, newVersion);

    const QString address = method["downloadURL"].toString();
    if (address.isEmpty())
        return;
    if (!ORVO_lmrv2::isAcceptedDownloadAddress(m_private->listService, QUrl(address))) {
        LOG_ERROR("Refused the calibration list's download address " << address);
        return;
    }
    // The download id is kept so that onDownloadManagerFinished ignores every other download.
    m_private->pendingListDownload = m_private->downloader->download(QUrl(address), getTemporaryListDatabasePath());
}

void CAFModulesManager::onDownloadManagerFinished(const QString& id)
{
    if (!m_private || id != m_private->pendingListDownload)
        return;
    // The swap deletes the downloader that is telling of the download: it
    // comes once the telling is over.
    QMetaObject::invokeMethod(this, [this] { takeDownloadedList(); }, Qt::QueuedConnection);
}

void CAFModulesManager::takeDownloadedList()
{
    // A module of the current list may be in use: the swap waits for the next picture or start.
    if (!m_private || m_private->picture) {
        // The flag outlives the run: reset applies it at the next picture change, and setUpLists
        // at the next start or initialize.
        ORVO_lmrv2::setSettingsValue(kReplaceKey, QStringLiteral("true"));
        return;
    }
    // No picture is open, so the swap happens now.
    replaceLoadedListDatabase();
}

bool CAFModulesManager::isListReplacementPending()
{
    return ORVO_lmrv2::getSettingsValue(kReplaceKey).toString() == QLatin1String("true");
}

void CAFModulesManager::replaceLoadedListDatabase()
{
    // finalize deletes the data, including the downloader whose signal led here. initialize then
    // loads the new list and passes the daily check gate again.
    finalize();
    replaceListDatabase();
    initialize();
}

void CAFModulesManager::replaceListDatabase()
{
    const QString downloaded = getTemporaryListDatabasePath();
    const QString current = getListDatabasePath();
    // Every step below returns on failure and leaves the replace flag set, so the swap is tried
    // again at the next reset or set-up.
    ASSERT_X_RETURN(QFile::exists(downloaded), "no downloaded list");
    ASSERT_X_RETURN(QFile::setPermissions(downloaded, QFile::ReadOwner | QFile::WriteOwner),
                    "the downloaded list cannot be made writable");
    // The downloaded file must carry a valid version before the current list is removed, so an
    // unusable download never costs the working list.
    ASSERT_X_RETURN(isListVersion(versionOfList(downloaded)), "the downloaded list has no valid version");
    if (QFile::exists(current)) {
        ASSERT_X_RETURN(QFile::setPermissions(current, QFile::ReadOwner | QFile::WriteOwner),
                        "the list cannot be made writable");
        ASSERT_X_RETURN(QFile::remove(current), "the list cannot be removed");
    }
    ASSERT_X_RETURN(QFile::rename(downloaded, current), "the downloaded list cannot take the list's place");
    // The flag is cleared only after the rename has succeeded.
    ORVO_lmrv2::CSettings().remove(kReplaceKey);
}
