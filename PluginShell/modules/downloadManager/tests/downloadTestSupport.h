#pragma once

// What the download manager's tests share: a log of its signals in the order
// they came.

#include "downloadManager/downloadManager.h"

#include <QSignalSpy>
#include <QStringList>

// Free bytes that no download of the tests comes near.
inline constexpr qint64 kPlentyOfFreeSpace = qint64(1) << 40;

class DownloadSignalLog
{
public:
    explicit DownloadSignalLog(CDowloadManager& manager) : m_manager(&manager)
    {
        QObject::connect(&manager, &CDowloadManager::progressChanged, &manager,
                         [this](const QString&, qint64 received, qint64 total) {
                             entries.append(QString("progress %1/%2").arg(received).arg(total));
                         });
        QObject::connect(&manager, &CDowloadManager::downloaded, &manager, [this](const QString& id) {
            entries.append("downloaded");
            ids.append(id);
        });
        QObject::connect(&manager, &CDowloadManager::error, &manager,
                         [this](const QString& id, CDowloadManager::DownloadError error) {
                             entries.append(QString("error %1").arg(int(error)));
                             ids.append(id);
                         });
        QObject::connect(&manager, &CDowloadManager::totalProgressChanged, &manager,
                         [this](int percent) { entries.append(QString("total %1").arg(percent)); });
    }

    // Runs the event loop until the download has ended one way or the other.
    bool waitForEnd()
    {
        QSignalSpy totals(m_manager, &CDowloadManager::totalProgressChanged);
        while (!entries.contains("downloaded") && !hasError()) {
            if (!totals.wait(20000))
                return false;
        }
        return true;
    }

    bool hasError() const
    {
        for (const QString& entry : entries) {
            if (entry.startsWith("error"))
                return true;
        }
        return false;
    }

    QStringList entries;
    QStringList ids;

private:
    CDowloadManager* m_manager;
};
