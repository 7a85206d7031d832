// What the download manager decides before any answer arrives: refused
// requests, the room the destination's volume must keep, cancellation and the
// progress figures. Requests go to a port of 127.0.0.1 where nothing listens.

#include "downloadTestSupport.h"
#include "testFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Every test gets a fresh manager from newManager, so no download or signal carries over between
// tests; all files go into one temporary folder.
class TestDownloadManager : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    // Nothing listens there: a request is accepted and fails only later.
    const QString m_nowhere = "http://127.0.0.1:1/Modules/C1576a_000.caf";

    QString target(const QString& name) const { return m_folder.filePath(name); }

    std::unique_ptr<CDowloadManager> newManager(qint64 freeBytes = kPlentyOfFreeSpace)
    {
        auto manager = std::make_unique<CDowloadManager>();
        // The probe ignores the path it is asked about and always answers freeBytes, so acceptance
        // never depends on the real disk; the default is 2^40 bytes.
        manager->setFreeSpaceProbe([freeBytes](const QString&) { return freeBytes; });
        return manager;
    }

private slots:
    void initTestCase() { QVERIFY(m_folder.isValid()); }

    void refusedRequestsEmitNothing_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("destination");
        const QString good = "http://127.0.0.1:1/Modules/C1576a_000.caf";
        // Each row must be refused: an empty, invalid or non-HTTP address, or a destination that
        // is empty, a folder, or inside a folder that does not exist.
        QTest::newRow("empty address") << "" << "refused.caf";
        QTest::newRow("invalid address") << "http://[::1" << "refused.caf";
        QTest::newRow("file address") << "file:///etc/passwd" << "refused.caf";
        QTest::newRow("ftp address") << "ftp://127.0.0.1/C1576a_000.caf" << "refused.caf";
        QTest::newRow("empty destination") << good << "";
        QTest::newRow("destination is a folder") << good << ".";
        QTest::newRow("folder does not exist") << good << "missing/folder/refused.caf";
    }
    void refusedRequestsEmitNothing()
    {
        QFETCH(QString, url);
        QFETCH(QString, destination);
        auto manager = newManager();
        DownloadSignalLog log(*manager);
        // An empty destination stays empty instead of becoming the temporary folder's own path
        // through target.
        const QString path = destination.isEmpty() ? QString() : target(destination);
        QVERIFY(manager->download(QUrl(url), path).isEmpty());
        // A refusal returns an empty id, emits no signal, not even a total, and leaves the count
        // of downloads at zero.
        QCOMPARE(log.entries, QStringList());
        QCOMPARE(manager->downloadsCount(), 0);
    }

    // 20 MiB must stay free; a refused request keeps the file at the destination.
    void theVolumeMustKeepTwentyMebibytes_data()
    {
        QTest::addColumn<qint64>("freeBytes");
        QTest::addColumn<bool>("accepted");
        // 20 MiB is 20 * 1024 * 1024 = 20971520 bytes; one byte below that is refused, the exact
        // figure is accepted.
        QTest::newRow("one byte short") << qint64(20971519) << false;
        QTest::newRow("exactly enough") << qint64(20971520) << true;
    }
    void theVolumeMustKeepTwentyMebibytes()
    {
        QFETCH(qint64, freeBytes);
        QFETCH(bool, accepted);
        auto manager = newManager(freeBytes);
        const QString destination = target("space.caf");
        QVERIFY(writeFileBytes(destination, "kept"));
        const QString id = manager->download(QUrl(m_nowhere), destination);
        QCOMPARE(!id.isEmpty(), accepted);
        // Whether accepted or refused, the file already there is untouched, since no answer has
        // come yet.
        QCOMPARE(fileBytes(destination), QByteArray("kept"));
        // Ends the download that the accepted row started before the manager goes.
        manager->cancelAllDownloads();
    }

    void cancellingNothingReportsAnEmptyTotal()
    {
        auto manager = newManager();
        DownloadSignalLog log(*manager);
        // Cancelling with nothing running still succeeds and reports a total of 0 exactly once.
        QVERIFY(manager->cancelAllDownloads());
        QCOMPARE(log.entries, QStringList({"total 0"}));
    }

    // The total adds the bytes of all running downloads; an unknown size counts -1.
    void totalProgressOfSeveralDownloads()
    {
        auto manager = newManager();
        const QString first = manager->download(QUrl(m_nowhere), target("first.caf"));
        const QString second = manager->download(QUrl(m_nowhere), target("second.caf"));
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        QSignalSpy totals(manager.get(), &CDowloadManager::totalProgressChanged);
        manager->onDownloadProgress(first, 100, 200);
        manager->onDownloadProgress(second, 50, -1);
        // Received 100 + 50 = 150 over totals 200 + (-1) = 199 gives 150 * 100 / 199 = 75 in
        // integer division.
        QCOMPARE(manager->totalProgress(), 150 * 100 / 199);
        manager->onDownloadProgress(second, 50, 300);
        // Once the size is known, 150 over 200 + 300 = 500 is 30 %, which is also the last total
        // emitted.
        QCOMPARE(manager->totalProgress(), 30);
        QCOMPARE(totals.last().at(0).toInt(), 30);
        QCOMPARE(manager->progress(first), 50);
        // Per download: 100 / 200 is 50 %, and 50 / 300 truncates to 16 %.
        QCOMPARE(manager->progress(second), 16);
        manager->cancelAllDownloads();
    }

    // Cancelling before any answer ends the download as cancelled, never as downloaded.
    void cancellingEndsARunningDownload()
    {
        auto manager = newManager();
        DownloadSignalLog log(*manager);
        const QString destination = target("cancelled.caf");
        const QString id = manager->download(QUrl(m_nowhere), destination);
        QVERIFY(!id.isEmpty());
        // An id that no download has is refused and cancels nothing.
        QVERIFY(!manager->cancelDownload("{00000000-0000-0000-0000-000000000000}"));
        QVERIFY(manager->cancelDownload(id));
        // The log writes the error as its number; 0 is the cancellation.
        QVERIFY(log.entries.contains("error 0"));
        QVERIFY(!log.entries.contains("downloaded"));
        QCOMPARE(manager->downloadsCount(), 0);
        // An id that has ended reports progress -1.
        QCOMPARE(manager->progress(id), -1);
        QVERIFY(!QFile::exists(destination));
        // Neither the destination nor its partial ".part" file is left behind.
        QVERIFY(!QFile::exists(destination + ".part"));
    }
};

// The caller owns the returned test object; main deletes it after running it.
QObject* newDownloadManagerTest()
{
    return new TestDownloadManager;
}

#include "tst_downloadManager.moc"
