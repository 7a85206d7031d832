// Starting, following and cancelling downloads.

#include "downloadManager/downloadManager.h"

#include "downloadManager/networkMapper.h"
#include "utilsDll/logging.h"

#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUuid>

namespace {

// The scheme is lowered first, so "HTTPS" passes as well.
bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

// The system probe is the default; setFreeSpaceProbe can replace it, for example to fake a nearly
// full volume.
CDowloadManager::CDowloadManager(QObject* parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)), m_freeSpace(systemFreeSpace)
{
    // Registered so DownloadError can travel through queued connections.
    qRegisterMetaType<CDowloadManager::DownloadError>("CDowloadManager::DownloadError");
}

CDowloadManager::~CDowloadManager()
{
    ASSERT_X(m_downloads.isEmpty(), "downloads still run when their manager goes");
}

QString CDowloadManager::download(const QUrl& url, const QString& destination)
{
    QMutexLocker lock(&m_mutex);
    // Refused before any request goes out: the address must be http(s), and the destination must
    // take a part file and keep 20 MiB free.
    if (url.isEmpty() || !url.isValid() || !isWebAddress(url) || destination.isEmpty() || !canWriteFile(destination)
        || freeDiskSpace(destination) < kMinimumFreeSpace)
        return QString();

    // Redirects are not followed: only the server asked gives the file.
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    const QString id = QUuid::createUuid().toString();
    // The new id is announced at 0 of 0 before the request starts.
    emit progressChanged(id, 0, 0);
    QNetworkReply* reply = m_network->get(request);
    // A reply that fails at once is dropped without an id, so no signal for it follows.
    if (reply->error() != QNetworkReply::NoError) {
        reply->deleteLater();
        return QString();
    }

    // One mapper per reply, owned by the manager; it carries the id into the three slots below.
    auto* mapper = new CNetworkMapper(this);
    connect(reply, &QNetworkReply::errorOccurred, mapper, &CNetworkMapper::onError);
    connect(mapper, &CNetworkMapper::error, this, &CDowloadManager::onError);
    connect(reply, &QNetworkReply::finished, mapper, &CNetworkMapper::onFinished);
    connect(mapper, &CNetworkMapper::finished, this, &CDowloadManager::onFinished);
    connect(reply, &QNetworkReply::downloadProgress, mapper, &CNetworkMapper::onDownloadProgress);
    connect(mapper, &CNetworkMapper::downloadProgress, this, &CDowloadManager::onDownloadProgress);
    mapper->setDownloadId(id);
    DownloadInfo info;
    info.reply = reply;
    info.mapper = mapper;
    info.destination = destination;
    m_downloads.insert(id, info);
    return id;
}

bool CDowloadManager::cancelDownload(const QString& id)
{
    QMutexLocker lock(&m_mutex);
    if (!m_downloads.contains(id))
        return false;
    abort(id);
    emit totalProgressChanged(calculateTotalProgress());
    return true;
}

bool CDowloadManager::cancelAllDownloads()
{
    QMutexLocker lock(&m_mutex);
    // keys() gives a copy, so abort removing entries does not disturb the loop.
    for (const QString& id : m_downloads.keys())
        abort(id);
    emit totalProgressChanged(0);
    return true;
}

// The reply reports its cancellation and its end inside abort(); the entry
// stays registered meanwhile, because its id is the cancelling id.
void CDowloadManager::abort(const QString& id)
{
    // onError and onFinished, run from inside reply->abort(), see this id and leave the removal to
    // the next line.
    m_cancellingId = id;
    m_downloads.value(id).reply->abort();
    removeDownload(id);
    m_cancellingId.clear();
}

int CDowloadManager::totalProgress()
{
    QMutexLocker lock(&m_mutex);
    return calculateTotalProgress();
}

int CDowloadManager::progress(const QString& id)
{
    QMutexLocker lock(&m_mutex);
    const auto entry = m_downloads.constFind(id);
    if (entry == m_downloads.constEnd())
        return -1;
    // Nothing received, or a total of -1 while it is unknown, gives 0.
    if (entry->bytesReceived <= 0 || entry->bytesTotal <= 0)
        return 0;
    // For example 3,000 of 12,000 bytes gives 25.
    return static_cast<int>(entry->bytesReceived * 100 / entry->bytesTotal);
}

int CDowloadManager::downloadsCount()
{
    QMutexLocker lock(&m_mutex);
    return m_downloads.size();
}

void CDowloadManager::setFreeSpaceProbe(FreeSpaceProbe probe)
{
    m_freeSpace = std::move(probe);
}

void CDowloadManager::onDownloadProgress(const QString& downloadID, qint64 bytesReceived, qint64 bytesTotal)
{
    const auto entry = m_downloads.find(downloadID);
    if (entry == m_downloads.end())
        return;
    entry->bytesReceived = bytesReceived;
    entry->bytesTotal = bytesTotal;
    emit progressChanged(downloadID, bytesReceived, bytesTotal);
    emit totalProgressChanged(calculateTotalProgress());
}

void CDowloadManager::onError(const QString& downloadID, QNetworkReply::NetworkError error)
{
    ASSERT_X(m_downloads.contains(downloadID), "an error of an unknown download");
    if (!m_downloads.contains(downloadID))
        return;
    // A cancelled entry is removed by abort() itself, once the reply has reported.
    if (downloadID != m_cancellingId)
        removeDownload(downloadID);
    // OperationCanceledError becomes DownloadCanceled; every other network error becomes
    // DownloadFailed.
    emit this->error(downloadID, error == QNetworkReply::OperationCanceledError ? DownloadCanceled : DownloadFailed);
    emit totalProgressChanged(calculateTotalProgress());
}

void CDowloadManager::onFinished(const QString& downloadID)
{
    // After an error the entry is gone already: the error was the news.
    const auto entry = m_downloads.constFind(downloadID);
    if (entry == m_downloads.constEnd())
        return;
    // A copy, because removeDownload takes the entry out of the map below.
    const DownloadInfo info = *entry;
    emit progressChanged(downloadID, info.bytesReceived, info.bytesTotal);
    // A reply with an error gets no signal here: onError has already reported it.
    if (info.reply->error() == QNetworkReply::NoError) {
        // A body that is not a 200 answer is never written, so the destination stays as it was.
        if (!isComplete(info.reply))
            emit error(downloadID, DownloadFailed);
        else if (writeReplyToFile(info.destination, info.reply))
            emit downloaded(downloadID);
        else
            emit error(downloadID, DownloadWriteFailed);
    }
    // As in onError, the cancelling entry is left to abort().
    if (downloadID != m_cancellingId)
        removeDownload(downloadID);
    emit totalProgressChanged(calculateTotalProgress());
}

// Only the file itself counts: a redirect or any other answer than 200 is
// not the file, whatever its body holds.
bool CDowloadManager::isComplete(QNetworkReply* reply) const
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
}

// Sums over every entry: 50 of 100 and 0 of 300 bytes give 50 * 100 / 400 = 12.
int CDowloadManager::calculateTotalProgress() const
{
    qint64 received = 0;
    qint64 total = 0;
    for (const DownloadInfo& info : m_downloads) {
        received += info.bytesReceived;
        total += info.bytesTotal;
    }
    return total > 0 ? static_cast<int>(received * 100 / total) : 0;
}

// The manager may be inside a signal of the reply or the mapper: both go later.
void CDowloadManager::removeDownload(const QString& id)
{
    // For an unknown id, take() returns a default entry whose pointers are null, so nothing is
    // scheduled.
    const DownloadInfo info = m_downloads.take(id);
    if (info.mapper)
        info.mapper->deleteLater();
    if (info.reply)
        info.reply->deleteLater();
}
