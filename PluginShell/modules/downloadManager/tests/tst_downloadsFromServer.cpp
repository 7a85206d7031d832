// Downloads from a real HTTP server on 127.0.0.1 into real files: the
// signals and their order, answers that are not the file, a body the volume
// has no room for, and cancelling a download the server holds open.

#include "downloadTestSupport.h"
#include "testFiles.h"
#include "localHttpServer.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray kServedModuleBytes = QByteArray("calibration module bytes ").repeated(400);

} // namespace

class TestDownloadsFromServer : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    LocalHttpServer m_server;

    QString target(const QString& name) const { return m_folder.filePath(name); }

    std::unique_ptr<CDowloadManager> newManager()
    {
        auto manager = std::make_unique<CDowloadManager>();
        manager->setFreeSpaceProbe([](const QString&) { return kPlentyOfFreeSpace; });
        return manager;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        m_server.route("/Modules/C1576a_000.caf", {200, "application/octet-stream", kServedModuleBytes, false});
        m_server.route("/Modules/moved.caf", {302, "text/html", "<html>moved</html>", false});
        m_server.route("/Modules/broken.caf", {500, "text/plain", "server error", false});
        m_server.route("/Modules/stalled.caf", LocalHttpServer::Reply::stalled());
    }

    // The id's first news comes before the id itself; the last progress, the
    // file and the total come in this order once the body is written.
    void aFinishedDownloadIsWrittenThenAnnounced()
    {
        auto manager = newManager();
        DownloadSignalLog log(*manager);
        const QString destination = target("C1576a_000.caf");
        const QString id = manager->download(QUrl(m_server.urlOf("/Modules/C1576a_000.caf")), destination);
        QCOMPARE(id.size(), 38);
        QCOMPARE(log.entries, QStringList({"progress 0/0"}));
        QCOMPARE(manager->downloadsCount(), 1);
        QCOMPARE(manager->progress(id), 0);
        QVERIFY(log.waitForEnd());

        const QString size = QString::number(kServedModuleBytes.size());
        QCOMPARE(log.entries.mid(log.entries.size() - 3),
                 QStringList({"progress " + size + "/" + size, "downloaded", "total 0"}));
        QCOMPARE(log.ids, QStringList({id}));
        QCOMPARE(fileBytes(destination), kServedModuleBytes);
        QVERIFY(!QFile::exists(destination + ".part"));
        QCOMPARE(manager->downloadsCount(), 0);
    }

    // Only a 200 answer is the file: an error status or a redirect ends with
    // error 1 and the total, and no later progress. What stood at the
    // destination stays as it was, and no partial file is left.
    void otherAnswersAreNotTheFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("not found") << "/Modules/C99999a_000.caf";
        QTest::newRow("server error") << "/Modules/broken.caf";
        QTest::newRow("redirect") << "/Modules/moved.caf";
    }
    void otherAnswersAreNotTheFile()
    {
        QFETCH(QString, path);
        auto manager = newManager();
        DownloadSignalLog log(*manager);
        const QString destination = target("installed.caf");
        QVERIFY(writeFileBytes(destination, "the installed module"));
        const QString id = manager->download(QUrl(m_server.urlOf(path)), destination);
        QVERIFY(!id.isEmpty());
        QVERIFY(log.waitForEnd());
        // The reply's end notification may still be queued after its error.
        QCoreApplication::processEvents();
        const int error = log.entries.indexOf("error 1");
        QVERIFY2(error >= 0, qPrintable(log.entries.join(", ")));
        QCOMPARE(log.entries.mid(error), QStringList({"error 1", "total 0"}));
        QCOMPARE(log.ids, QStringList({id}));
        QCOMPARE(fileBytes(destination), QByteArray("the installed module"));
        QVERIFY(!QFile::exists(destination + ".part"));
        QCOMPARE(manager->downloadsCount(), 0);
    }

    // The body arrives, but writing it would leave less than 20 MiB free.
    void aBodyThatWouldFillTheVolumeIsAWriteFailure()
    {
        qint64 freeBytes = kPlentyOfFreeSpace;
        CDowloadManager manager;
        manager.setFreeSpaceProbe([&freeBytes](const QString&) { return freeBytes; });
        DownloadSignalLog log(manager);
        const QString destination = target("full.caf");
        QVERIFY(!manager.download(QUrl(m_server.urlOf("/Modules/C1576a_000.caf")), destination).isEmpty());
        freeBytes = CDowloadManager::kMinimumFreeSpace;
        QVERIFY(log.waitForEnd());
        QVERIFY(log.entries.contains("error 2"));
        QVERIFY(!log.entries.contains("downloaded"));
        QVERIFY(!QFile::exists(destination));
        QVERIFY(!QFile::exists(destination + ".part"));
    }

    // The server has the request and holds it open: cancelling ends it as
    // cancelled at once, the error first, never as downloaded, and leaves no file.
    void cancellingEndsAStalledDownload()
    {
        auto manager = newManager();
        DownloadSignalLog log(*manager);
        const QString destination = target("cancelled.caf");
        const int requestsBefore = m_server.requests().size();
        const QString id = manager->download(QUrl(m_server.urlOf("/Modules/stalled.caf")), destination);
        QVERIFY(!id.isEmpty());
        QVERIFY(m_server.waitForRequests(requestsBefore + 1));
        QVERIFY(manager->cancelDownload(id));
        QCOMPARE(log.entries.mid(0, 3), QStringList({"progress 0/0", "error 0", "total 0"}));
        QCOMPARE(log.entries.filter("error").size(), 1);
        QVERIFY(!log.entries.contains("downloaded"));
        QCOMPARE(log.entries.last(), QString("total 0"));
        QCOMPARE(QSet<QString>(log.ids.begin(), log.ids.end()), QSet<QString>({id}));
        QCOMPARE(manager->downloadsCount(), 0);
        QVERIFY(!QFile::exists(destination));
        QVERIFY(!QFile::exists(destination + ".part"));
    }
};

QObject* newDownloadsFromServerTest()
{
    return new TestDownloadsFromServer;
}

#include "tst_downloadsFromServer.moc"
