/*
 * Re-emits one reply's error, finished and progress notifications with the download id given to
 * setDownloadId, so one receiver can tell many downloads apart.
 */
#include "downloadManager/networkMapper.h"

CNetworkMapper::CNetworkMapper(QObject* parent) : QObject(parent)
{
}

void CNetworkMapper::setDownloadId(const QString& id)
{
    m_downloadId = id;
}

void CNetworkMapper::onError(QNetworkReply::NetworkError errorCode)
{
    emit error(m_downloadId, errorCode);
}

void CNetworkMapper::onFinished()
{
    emit finished(m_downloadId);
}

void CNetworkMapper::onDownloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    emit downloadProgress(m_downloadId, bytesReceived, bytesTotal);
}
