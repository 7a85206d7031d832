#pragma once

#include <QMap>
#include <QMutex>
#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class CNetworkMapper;
class QNetworkAccessManager;

// Downloads files over http(s) into local files, each known by the id that
// `download` hands out. Progress, completion and failure come as signals
// carrying that id. A download succeeds only with the status 200; its body
// is written to "<destination>.part" and renamed over the destination, so a
// failed, refused or cancelled download never leaves a partial file and
// never touches a file already at the destination. At least 20 MiB must stay
// free on the destination's volume.
class CDowloadManager : public QObject
{
    Q_OBJECT

public:
    enum DownloadError {
        DownloadCanceled = 0,
        DownloadFailed = 1,
        DownloadWriteFailed = 2,
    };
    Q_ENUM(DownloadError)

    struct DownloadInfo
    {
        QNetworkReply* reply = nullptr;
        CNetworkMapper* mapper = nullptr;
        qint64 bytesReceived = 0;
        // -1 while the size is unknown.
        qint64 bytesTotal = 0;
        QString destination;
    };

    // Bytes available to the user on the volume that holds the folder; 0 when unknown.
    using FreeSpaceProbe = std::function<qint64(const QString& folder)>;

    static const qint64 kMinimumFreeSpace = 20 * 1024 * 1024;

    explicit CDowloadManager(QObject* parent = nullptr);
    ~CDowloadManager() override;

    // The id of the started download, or empty when it was refused.
    QString download(const QUrl& url, const QString& destination);
    // False for an unknown id.
    bool cancelDownload(const QString& id);
    bool cancelAllDownloads();
    int totalProgress();
    // -1 for an unknown id.
    int progress(const QString& id);
    int downloadsCount();

    void setFreeSpaceProbe(FreeSpaceProbe probe);

signals:
    void downloaded(QString downloadID);
    void error(QString downloadID, CDowloadManager::DownloadError error);
    void progressChanged(QString downloadID, qint64 downloaded, qint64 total);
    void totalProgressChanged(int procents);

public slots:
    void onError(const QString& downloadID, QNetworkReply::NetworkError error);
    void onFinished(const QString& downloadID);
    void onDownloadProgress(const QString& downloadID, qint64 bytesReceived, qint64 bytesTotal);

private:
    bool canWriteFile(const QString& destination) const;
    qint64 freeDiskSpace(const QString& destination) const;
    bool isComplete(QNetworkReply* reply) const;
    bool writeReplyToFile(const QString& destination, QNetworkReply* reply) const;
    int calculateTotalProgress() const;
    void removeDownload(const QString& id);
    void abort(const QString& id);

    QNetworkAccessManager* m_network = nullptr;
    QMap<QString, DownloadInfo> m_downloads;
    QMutex m_mutex;
    QString m_cancellingId;
    FreeSpaceProbe m_freeSpace;
};

Q_DECLARE_METATYPE(CDowloadManager::DownloadError)

// The free space of the volume that holds the folder, from the system.
qint64 systemFreeSpace(const QString& folder);
