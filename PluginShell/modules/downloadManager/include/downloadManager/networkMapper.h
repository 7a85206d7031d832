#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QString>

// Ties one network reply to its download id: the reply's notifications come
// out again with the id put first, so one set of slots serves every download.
class CNetworkMapper : public QObject
{
    Q_OBJECT

public:
    explicit CNetworkMapper(QObject* parent);

    void setDownloadId(const QString& id);

signals:
    void error(QString downloadID, QNetworkReply::NetworkError error);
    void finished(QString downloadID);
    void downloadProgress(QString downloadID, qint64 bytesReceived, qint64 bytesTotal);

public slots:
    void onError(QNetworkReply::NetworkError errorCode);
    void onFinished();
    void onDownloadProgress(qint64 bytesReceived, qint64 bytesTotal);

private:
    QString m_downloadId;
};
