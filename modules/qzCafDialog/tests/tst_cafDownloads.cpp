// The module choice dialog against a real HTTP server on 127.0.0.1: a module
// update that lands in the user's folder and loads, and the failures and the
// cancel that leave no file behind. Message boxes are recorded by the test
// harness instead of waiting for a user.

#include "cafDialogTestSupport.h"

#include "cafTestSupport.h"
#include "localHttpServer.h"

#include "caf/cafModulesManager.h"
#include "CafModuleFile.h"
#include "utilsDll/settings.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// The file of the collection's module under a newer version's id.
QByteArray newerVersionBytes()
{
    Orvo::Calibration::CafModuleData data;
    std::string detail;
    const std::string path = (getProgramModulesFolderPath() + kWideZoomModule + ".caf").toStdString();
    if (Orvo::Calibration::readCafModuleFile(path, kWideZoomModule, data, detail) != Orvo::Calibration::CafStatus::Ok)
        return QByteArray();
    data.moduleId = kNewerVersion;
    const std::vector<uint8_t> bytes = Orvo::Calibration::encodeCafModule(data);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

} // namespace

class TestCafDownloads : public QObject
{
    Q_OBJECT

    LocalHttpServer m_server;
    QTemporaryDir m_scriptFolder;
    QByteArray m_newerModule;

    void setModuleServer(const QString& base) { ORVO_lmrv2::CSettings().setValue(kModuleServerKey, base); }

    bool boxShown(const QString& text) { return ORVO_lmrv2::CScripting::getInstance()->isMessageBoxShown(text); }

private slots:
    void initTestCase()
    {
        QVERIFY(prepareCafDialogTests(m_scriptFolder.path()));
        m_newerModule = newerVersionBytes();
        QVERIFY(!m_newerModule.isEmpty());
        m_server.route(QString("/Modules/%1.caf").arg(kNewerVersion), {200, "application/octet-stream", m_newerModule, false});
        m_server.route("/stalled/Modules/C71018a_001.caf", LocalHttpServer::Reply::stalled());
    }

    void cleanupTestCase() { CAFModulesManager::finalize(); }

    void init()
    {
        QFile::remove(userModuleFile(kNewerVersion));
        setModuleServer(m_server.urlOf(QString()));
    }

    // The only candidate has a newer version on the server: it downloads
    // into the user's folder under its own id.
    void aNewerVersionDownloadsIntoTheUsersFolder()
    {
        QString chosen;
        CCafDialog dialog({kNewerVersion}, &chosen, nullptr);
        QCOMPARE(dialog.mode(), int(CCafDialog::UpdateMode));
        QCOMPARE(dialog.cafCount(), 2);
        QCOMPARE(execDriven(dialog, [&] { dialog.clickOK(); }), 1);
        QCOMPARE(chosen, QString(kNewerVersion));
        QCOMPARE(fileBytes(userModuleFile(kNewerVersion)), m_newerModule);
        QVERIFY(!QFile::exists(userModuleFile(kNewerVersion) + ".part"));
        QVERIFY(!QFile::exists(userModuleFile(kNewerVersion) + "backUp"));
        QCOMPARE(getBestInstalledCafId(kNewerVersion, getInstalledCafIds()), QString(kNewerVersion));

        // The framework takes the downloaded file as the module of the lens's pictures.
        CAFModulesManager* manager = CAFModulesManager::instance();
        manager->setImage(shotPicture(kWideZoomShot));
        manager->loadCalibrationModule(chosen);
        QVERIFY(manager->currentCalibrationModule());
        QCOMPARE(manager->currentLoadedCafId(), QString(kNewerVersion));
        manager->reset();
    }

    // Every failed download rejects the dialog with its message, an empty
    // answer and no file.
    void failedDownloadsLeaveNoFile_data()
    {
        QTest::addColumn<QString>("serverFolder");
        QTest::addColumn<bool>("writeFails");
        QTest::addColumn<QString>("message");
        const QString network = "The download failed because of a network connection issue. Please try again.";
        QTest::newRow("not on the server") << "/missing" << false << network;
        QTest::newRow("cannot be written") << "" << true
                                           << "The download failed because the file cannot be written on disk.";
    }
    void failedDownloadsLeaveNoFile()
    {
        QFETCH(QString, serverFolder);
        QFETCH(bool, writeFails);
        QFETCH(QString, message);
        setModuleServer(m_server.urlOf(serverFolder));
        // A folder where the download's part file would go makes its writing fail.
        const QString partFile = userModuleFile(kNewerVersion) + ".part";
        QString chosen;
        CCafDialog dialog({kNewerVersion}, &chosen, nullptr);
        const int result = execDriven(dialog, [&] {
            dialog.clickOK();
            if (writeFails)
                QVERIFY(QDir().mkpath(partFile));
        });
        QDir(partFile).removeRecursively();
        QCOMPARE(result, 0);
        QVERIFY(chosen.isEmpty());
        QVERIFY(boxShown(message));
        QVERIFY(!QFile::exists(userModuleFile(kNewerVersion)));
    }

    void pressingTheButtonAgainCancelsTheDownload()
    {
        setModuleServer(m_server.urlOf("/stalled"));
        QString chosen;
        CCafDialog dialog({kNewerVersion}, &chosen, nullptr);
        const int requests = m_server.requests().size();
        const int result = execDriven(dialog, [&] {
            dialog.clickOK();
            QCOMPARE(dialog.buttonText(), QString("Cancel"));
            QVERIFY(m_server.waitForRequests(requests + 1));
            dialog.clickOK();
        });
        QCOMPARE(result, 0);
        QVERIFY(chosen.isEmpty());
        QVERIFY(!QFile::exists(userModuleFile(kNewerVersion)));
        QVERIFY(!QFile::exists(userModuleFile(kNewerVersion) + ".part"));
    }
};

QObject* newCafDownloadsTest()
{
    return new TestCafDownloads;
}

#include "tst_cafDownloads.moc"
