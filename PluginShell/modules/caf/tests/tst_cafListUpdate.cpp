// The daily check for a newer calibration-module list against a real service
// on 127.0.0.1: the request, the schedule, the download and the swap of the
// list database, at once, with the next picture or at the next start.

#include "caf/cafFiles.h"
#include "caf/cafModulesManager.h"
#include "cafTestSupport.h"
#include "launchModeApplication.h"
#include "soapReplies.h"
#include "testCertificates.h"

#include "soap/soapHttpTransport.h"
#include "utilsDll/settings.h"

#include "Orvo/CAFList.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sqlite3.h>

namespace {

// The path the update service is routed at on the local server.
const char kServicePath[] = "/CheckForUpdates/WSCheckForUpdates.asmx";
// Where served lists are routed; an offer points here when the list should come from the service's
// own host.
const char kListPath[] = "/lists/CAFList100.db";
// The version of the built-in list: it is sent to the service and is what the list database holds
// until a swap.
const char kBuiltInVersion[] = "10.0.0.1";
// Settings key holding the last check time as ISO text, read to decide whether a day has passed.
const char kLastCheckKey[] = "CafListLastCheckUpdateTime";

// Loads the database file at path into a list object and returns its version string.
QString listVersionAt(const QString& path)
{
    Orvo::CAFList list{std::string()};
    list.LoadDB(path.toStdString());
    return QString::fromStdString(list.GetVersion());
}

// A pending swap is recorded as the string "true"; any other value, or none, means no swap waits.
bool replacementPending()
{
    return ORVO_lmrv2::getSettingsValue("CafRequestToReplaceDb").toString() == "true";
}

// Builds the service's success answer with the offered version and address; the address is
// HTML-escaped so characters such as & stay valid in the XML.
LocalHttpServer::Reply listOffered(const QString& version, const QString& address)
{
    return soapAnswer("FindUpdateResponse", "<FindUpdateResult>NoError</FindUpdateResult><newVersion>" +
                                                version.toUtf8() + "</newVersion><downloadURL>" +
                                                address.toHtmlEscaped().toUtf8() + "</downloadURL>");
}

// Asks the server once more and waits for it to hear: a request the program
// had made before this one has reached it by then.
bool roundTrip(LocalHttpServer& server)
{
    // Uses a network manager of its own, and counts the trip done once the server holds one more
    // request than before.
    QNetworkAccessManager network;
    const int before = server.requests().size();
    // The reply is deleted on return; only the server's receipt of the request is waited for.
    QScopedPointer<QNetworkReply> reply(network.get(QNetworkRequest(QUrl(server.urlOf("/roundTrip")))));
    return server.waitForRequests(before + 1);
}

// Paths in the order the server received them, so the whole sequence of requests can be compared.
QStringList requestedPaths(const LocalHttpServer& server)
{
    QStringList paths;
    for (const LocalHttpServer::Request& request : server.requests())
        paths.append(request.path());
    return paths;
}

} // namespace

// Each case starts from cleared settings, no list database files, and a new local server that the
// settings name as the update host.
class TestCafListUpdate : public QObject
{
    Q_OBJECT

    CAFModulesManager* m_manager = CAFModulesManager::instance();
    // Holds served.db, the file each served list is built in.
    QTemporaryDir m_folder;
    QScopedPointer<LocalHttpServer> m_server;

    // The transport of the check is found among the manager's children; the tests require one
    // after each initialize.
    QtSoapHttpTransport* listCheck() const { return m_manager->findChild<QtSoapHttpTransport*>(); }

    // The built-in list with another version in its metadata.
    QByteArray listWithVersion(const QString& version)
    {
        // Copies the built-in list out of the resources, replacing the copy from any previous
        // call.
        const QString path = m_folder.filePath("served.db");
        QFile::remove(path);
        // The copy is given owner read and write permission so sqlite can update it.
        if (!QFile::copy(":/caf/CAFList100.db", path) ||
            !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner))
            return QByteArray();
        sqlite3* db = nullptr;
        // Only the Version row of the Metadata table changes, so the served list is otherwise the
        // built-in one.
        const QByteArray statement = "UPDATE Metadata SET value = '" + version.toUtf8() + "' WHERE key = 'Version'";
        // sqlite3_close runs even when opening failed, releasing any handle sqlite3_open returned;
        // any failure gives empty bytes.
        const bool written = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK &&
                             sqlite3_exec(db, statement.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return written ? fileBytes(path) : QByteArray();
    }

    void serveList(LocalHttpServer& server, const QString& version)
    {
        const QByteArray bytes = listWithVersion(version);
        // A failed build marks the case failed and returns from this helper without routing
        // anything.
        QVERIFY(!bytes.isEmpty());
        server.route(kListPath, LocalHttpServer::Reply{200, "application/octet-stream", bytes, false});
    }

    // Starts the manager and waits until the answer to its check has been handled.
    void initializeAndWaitForTheCheck()
    {
        // The spy is attached after initialize, which is early enough because the answer is
        // handled only once the event loop runs inside wait.
        QVERIFY(CAFModulesManager::initialize());
        QVERIFY(listCheck());
        QSignalSpy handled(listCheck(), &QtSoapHttpTransport::responseReady);
        // Allows up to 30 seconds for the service's answer to be handled.
        QVERIFY(handled.wait(30000));
    }

private slots:
    void init()
    {
        // The manager is finalized first so each case starts it anew, with no last-check time or
        // earlier list left over.
        CAFModulesManager::finalize();
        ORVO_lmrv2::CSettings().clear();
        QFile::remove(getListDatabasePath());
        QFile::remove(getTemporaryListDatabasePath());
        m_server.reset(new LocalHttpServer());
        // Points the manager's update check at this case's server.
        ORVO_lmrv2::setSettingsValue("OnlineServices/UpdateHost", m_server->hostAndPort());
    }

    void cleanupTestCase() { CAFModulesManager::finalize(); }

    void theServiceIsAskedForANewerList()
    {
        // An empty offer is enough, since only the request is checked.
        m_server->route(kServicePath, listOffered("", ""));
        initializeAndWaitForTheCheck();
        QCOMPARE(m_server->requests().size(), 1);
        const LocalHttpServer::Request request = m_server->requests().first();
        // The namespace is built from the configured host and port, so the test server's address
        // appears in it.
        const QString serviceNamespace = QString("http://%1/CheckForUpdates").arg(m_server->hostAndPort());
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path(), QString(kServicePath));
        // SOAPAction is the namespace plus the method name, in double quotes.
        QCOMPARE(request.header("SOAPAction"), ('"' + serviceNamespace + "/FindUpdate\"").toUtf8());
        QCOMPARE(request.header("Content-Type"), QByteArray("text/xml;charset=utf-8"));
        QtSoapMessage sent;
        QVERIFY(sent.setContent(request.body));
        QCOMPARE(sent.method().name().name(), QString("FindUpdate"));
        QCOMPARE(sent.method().name().uri(), serviceNamespace);
        QStringList arguments;
        // Every argument must be unqualified, and the three must come in this order with these
        // values.
        for (int index = 0; index < sent.method().count(); ++index) {
            QVERIFY(sent.method().at(index).name().uri().isEmpty());
            arguments << sent.method().at(index).name().name() + "=" + sent.method().at(index).toString();
        }
        QCOMPARE(arguments, QStringList({"product=CAFList100", "platform=Win", QString("version=") + kBuiltInVersion}));
    }

    void theServiceIsAskedAtMostOnceADay_data()
    {
        // An empty lastCheck means no time is stored; asked says whether the first start asks the
        // service.
        QTest::addColumn<QString>("lastCheck");
        QTest::addColumn<bool>("serviceConfigured");
        QTest::addColumn<bool>("asked");

        const QDateTime now = QDateTime::currentDateTime();
        QTest::newRow("never checked") << QString() << true << true;
        // A time that does not parse counts as never checked.
        QTest::newRow("unreadable check time") << "yesterday" << true << true;
        QTest::newRow("a day ago") << now.addDays(-1).toString(Qt::ISODate) << true << true;
        QTest::newRow("an hour ago") << now.addSecs(-3600).toString(Qt::ISODate) << true << false;
        // A time in the future does not make a check due.
        QTest::newRow("two days ahead") << now.addDays(2).toString(Qt::ISODate) << true << false;
        // Without a host setting nothing is asked, even with no earlier check.
        QTest::newRow("no service configured") << QString() << false << false;
    }

    void theServiceIsAskedAtMostOnceADay()
    {
        QFETCH(QString, lastCheck);
        QFETCH(bool, serviceConfigured);
        QFETCH(bool, asked);
        // The service always answers with a fault, so only the asking is measured.
        m_server->route(kServicePath, soapFault("Server is busy"));
        if (!lastCheck.isEmpty())
            ORVO_lmrv2::setSettingsValue(kLastCheckKey, lastCheck);
        if (!serviceConfigured)
            ORVO_lmrv2::CSettings().remove("OnlineServices/UpdateHost");

        if (asked) {
            initializeAndWaitForTheCheck();
            // Even a failing service has been asked for today.
            const QDateTime written =
                QDateTime::fromString(ORVO_lmrv2::getSettingsValue(kLastCheckKey).toString(), Qt::ISODate);
            // The check time is written when the service is asked, although it answered with a
            // fault.
            QVERIFY(qAbs(written.secsTo(QDateTime::currentDateTime())) < 60);
            // A second start the same day asks nothing.
            CAFModulesManager::finalize();
        }
        QVERIFY(CAFModulesManager::initialize());
        QVERIFY(listCheck());
        // Nothing is due, so the transport holds no reply in flight.
        QVERIFY(!listCheck()->networkReply());
        // The round trip lets any request the manager sent reach the server first, so a zero count
        // means nothing was sent.
        QVERIFY(roundTrip(*m_server));
        // An asked case counts the first start's one request; the second start adds none.
        QCOMPARE(m_server->requestsFor(kServicePath).size(), asked ? 1 : 0);
    }

    void aNewerListTakesThePlaceOfTheList_data()
    {
        QTest::addColumn<bool>("pictureOpen");
        QTest::addColumn<bool>("restart");
        QTest::addColumn<bool>("inBackground");

        // pictureOpen sets an image while the check runs; restart and inBackground choose how the
        // postponed swap finally happens.
        QTest::newRow("no picture: at once") << false << false << false;
        QTest::newRow("picture open: with the next picture") << true << false << false;
        QTest::newRow("picture open: at the next start") << true << true << false;
        QTest::newRow("picture open: at the next start in the background") << true << true << true;
    }

    void aNewerListTakesThePlaceOfTheList()
    {
        QFETCH(bool, pictureOpen);
        QFETCH(bool, restart);
        QFETCH(bool, inBackground);
        serveList(*m_server, "10.0.0.2");
        m_server->route(kServicePath, listOffered("10.0.0.2", m_server->urlOf(kListPath)));
        QSignalSpy detected(m_manager, &CAFModulesManager::detectedNewCafListVersion);
        QVERIFY(CAFModulesManager::initialize());
        // An image set during the check makes the manager postpone the swap, as the branch below
        // expects.
        if (pictureOpen)
            m_manager->setImage(shotPicture(kWideZoomShot));
        // The check, then the list download, in that order.
        QVERIFY(m_server->waitForRequests(2));
        QCOMPARE(requestedPaths(*m_server), QStringList({kServicePath, kListPath}));
        QCOMPARE(detected.count(), 1);
        // The signal carries the current version and the offered one.
        QCOMPARE(detected.first(), QVariantList({kBuiltInVersion, "10.0.0.2"}));

        if (pictureOpen) {
            // The swap waits, recorded in settings, while the picture stays open.
            QTRY_VERIFY_WITH_TIMEOUT(replacementPending(), 30000);
            // The open picture keeps the list its module came from.
            QCOMPARE(listVersionAt(getListDatabasePath()), QString(kBuiltInVersion));
            QVERIFY(m_manager->hasMatchingModules());
            if (restart && inBackground) {
                CAFModulesManager::finalize();
                // initializeInBackground gives no result to check; the swap is awaited below.
                CAFModulesManager::initializeInBackground();
            } else if (restart) {
                CAFModulesManager::finalize();
                QVERIFY(CAFModulesManager::initialize());
            } else {
                // Setting the next picture carries out the pending swap.
                m_manager->setImage(shotPicture(kWideZoomShot));
            }
        }
        // Whichever way the swap happens, the database ends with the new version, the pending mark
        // cleared and the temporary download removed.
        QTRY_COMPARE_WITH_TIMEOUT(listVersionAt(getListDatabasePath()), QString("10.0.0.2"), 30000);
        QVERIFY(!replacementPending());
        QVERIFY(!QFile::exists(getTemporaryListDatabasePath()));
        // The manager works on with the new list, and asks nothing more today.
        m_manager->setImage(shotPicture(kWideZoomShot));
        QVERIFY(m_manager->hasMatchingModules());
        QVERIFY(roundTrip(*m_server));
        // Still one service request: a restart on the same day did not ask again.
        QCOMPARE(m_server->requestsFor(kServicePath).size(), 1);
    }

    void offeredListsThatAreNotTaken_data()
    {
        // detected says whether the manager announces the newer version; in every row the list
        // database keeps its version.
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("detected");

        // "here" stands for the list's address on the service's own host.
        QTest::newRow("older by number, newer as text") << "9.9.9.9" << "here" << false;
        QTest::newRow("the same version") << kBuiltInVersion << "here" << false;
        QTest::newRow("not a version") << "newest" << "here" << false;
        // The rows from here offer a newer version, which is announced, from an address that is
        // empty, on another port or host name, or a file; no download follows.
        QTest::newRow("no address") << "10.0.0.2" << "" << true;
        QTest::newRow("address on another port") << "10.0.0.2" << "http://127.0.0.1:{port}/lists/CAFList100.db" << true;
        QTest::newRow("address on another host name") << "10.0.0.2" << "http://localhost:{port}/lists/CAFList100.db"
                                                      << true;
        QTest::newRow("a file address") << "10.0.0.2" << "file://{file}" << true;
    }

    void offeredListsThatAreNotTaken()
    {
        QFETCH(QString, version);
        QFETCH(QString, address);
        QFETCH(bool, detected);
        // Wherever the offer points, a newer list waits there.
        LocalHttpServer elsewhere;
        // The second server on another port also serves a newer list, so a download from it would
        // show in its requests.
        serveList(*m_server, "10.0.0.2");
        serveList(elsewhere, "10.0.0.2");
        QString offered = address == "here" ? m_server->urlOf(kListPath) : address;
        // {port} becomes the second server's port and {file} the path of the list just built, so
        // each refused address leads to a real newer list.
        offered.replace("{port}", QString::number(elsewhere.port())).replace("{file}", m_folder.filePath("served.db"));
        m_server->route(kServicePath, listOffered(version, offered));
        QSignalSpy detectedSpy(m_manager, &CAFModulesManager::detectedNewCafListVersion);
        initializeAndWaitForTheCheck();
        QCOMPARE(detectedSpy.count(), detected ? 1 : 0);
        // Round trips on both servers let any download sent by the manager arrive before the paths
        // are compared.
        QVERIFY(roundTrip(*m_server));
        QVERIFY(roundTrip(elsewhere));
        // The main server saw only the check and the second server only the round trip, so no list
        // was fetched from either.
        QCOMPARE(requestedPaths(*m_server), QStringList({kServicePath, "/roundTrip"}));
        QCOMPARE(requestedPaths(elsewhere), QStringList({"/roundTrip"}));
        QCOMPARE(listVersionAt(getListDatabasePath()), QString(kBuiltInVersion));
    }

    // A service that serves its lists from a file host of its own: the list
    // comes from there over https when the settings name that host, and only
    // from a host that proves who it is.
    void aListFromAFileHost_data()
    {
        // downloadHosts is the setting's value, in which {host} is replaced by the file host's
        // address and port.
        QTest::addColumn<QString>("downloadHosts");
        QTest::addColumn<bool>("authorityTrusted");
        QTest::addColumn<bool>("taken");

        // "{host}" stands for the file host and its port.
        QTest::newRow("named") << "{host}" << true << true;
        QTest::newRow("named among others") << "files.example, {host}" << true << true;
        // A host named without its port does not allow the file host on its port.
        QTest::newRow("named without its port") << "127.0.0.1" << true << false;
        QTest::newRow("not named") << "" << true << false;
        QTest::newRow("named, its certificate not trusted") << "{host}" << false << false;
    }

    void aListFromAFileHost()
    {
        QFETCH(QString, downloadHosts);
        QFETCH(bool, authorityTrusted);
        QFETCH(bool, taken);
        // Makes the certificates for the https file host, which serves with the server certificate
        // and its key.
        const TestCertificates certificates = TestCertificates::make();
        QVERIFY(certificates.isValid());
        LocalHttpServer files(certificates.server, certificates.serverKey);
        serveList(files, "10.0.0.2");
        m_server->route(kServicePath, listOffered("10.0.0.2", files.urlOf(kListPath)));
        ORVO_lmrv2::setSettingsValue("OnlineServices/DownloadHosts", downloadHosts.replace("{host}", files.hostAndPort()));
        // Only the trusted rows create a TrustedAuthority, kept alive until the case ends.
        std::unique_ptr<TrustedAuthority> trust;
        if (authorityTrusted)
            trust = std::make_unique<TrustedAuthority>(certificates.authority);

        initializeAndWaitForTheCheck();
        if (taken) {
            QVERIFY(files.waitForRequests(1));
            QCOMPARE(requestedPaths(files), QStringList({kListPath}));
            QTRY_COMPARE_WITH_TIMEOUT(listVersionAt(getListDatabasePath()), QString("10.0.0.2"), 30000);
            return;
        }
        // A named host was reached, but its connection ended before any request came.
        if (downloadHosts.contains(files.hostAndPort())) {
            // The program went to the file host, and gave up on its certificate.
            QVERIFY(files.waitForEndedConnections(1));
            QVERIFY(files.requests().isEmpty());
        } else {
            // A host that is not named is never contacted: only the round trip reached it.
            QVERIFY(roundTrip(files));
            QCOMPARE(requestedPaths(files), QStringList({"/roundTrip"}));
        }
        // Nothing came: the next start still finds the list it had.
        CAFModulesManager::finalize();
        // A restart must not swap anything in, since no list was downloaded.
        QVERIFY(CAFModulesManager::initialize());
        QCOMPARE(listVersionAt(getListDatabasePath()), QString(kBuiltInVersion));
    }

    void aDownloadedListWithoutVersionIsNotTaken()
    {
        // The served list's version field holds "ten" while the offer says 10.0.0.2.
        serveList(*m_server, "ten");
        m_server->route(kServicePath, listOffered("10.0.0.2", m_server->urlOf(kListPath)));
        QVERIFY(CAFModulesManager::initialize());
        QVERIFY(m_server->waitForRequests(2));
        // The download reaches the temporary path but is neither swapped in nor marked pending.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(getTemporaryListDatabasePath()), 30000);
        QCOMPARE(listVersionAt(getListDatabasePath()), QString(kBuiltInVersion));
        QVERIFY(!replacementPending());
        // The manager goes on with its list.
        m_manager->setImage(shotPicture(kWideZoomShot));
        // The manager still matches pictures with the list it had.
        QVERIFY(m_manager->hasMatchingModules());
    }
};

int main(int argc, char** argv)
{
    // LaunchModeApplication is the application object the manager can query; its mode stays
    // Standalone here.
    LaunchModeApplication application(argc, argv);
    // The names are set before any case, so the settings and folders resolve the same way in every
    // case.
    QCoreApplication::setOrganizationName("Orvo Labs");
    QCoreApplication::setApplicationName("Orvo Lumaro 2");
    TestCafListUpdate test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cafListUpdate.moc"
