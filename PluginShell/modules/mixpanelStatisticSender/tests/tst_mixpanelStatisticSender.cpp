// Usage analytics: the JSON writer's bytes, the track request as the service
// decodes it, and which events the handler sends when.

#include "analyticsRequests.h"
#include "fakeMachine.h"

#include "baseStandaloneApplication/applicationInterface.h"
#include "mixpanelStatisticSender/mixpanelJson.h"
#include "mixpanelStatisticSender/mixpanelStatisticHandler.h"
#include "statisticSender/hardwareCollector.h"
#include "statisticSender/linuxHardwareInfo.h"
#include "utilsDll/delayedCall.h"
#include "utilsDll/settings.h"

#include <QTemporaryDir>
#include <QtTest>

namespace Json = MixpanelJson;

// The application as the handler sees it, in the state a test sets.
class StatisticsApplication : public IApplicationInterface
{
    Q_OBJECT
    Q_INTERFACES(IApplicationInterface)

public:
    using IApplicationInterface::IApplicationInterface;

    // Before each test, init resets the mode, previousRunState and startedWithFiles; a test
    // changes them before it builds its handler.
    ApplicationMode mode = Standalone;
    QString previousRunState;
    bool startedWithFiles = false;
    // Taken once, when the single application object is built, and shared by every test.
    QDateTime started = QDateTime::currentDateTime();

    ApplicationMode getAppMode() const override { return mode; }
    IProcessEngine* getProcessEngine() override { return nullptr; }
    IMainWindowInterface* getMainWindow() const override { return nullptr; }
    QByteArray saveApplicationState() override { return QByteArray(); }
    void restoreApplicationState(const QByteArray&) override {}
    // Reported as the "Instance" property, which the session test expects to be "Standalone".
    QString getHostApplicationName() override { return QStringLiteral("Standalone"); }
    ORVO_lmrv2::PluginDataStructure* getPluginDataStructure() override { return nullptr; }
    QDateTime getStartDateTime() const override { return started; }
    bool isStartedWithFiles() const override { return startedWithFiles; }
    QString getPreviousRunState() const override { return previousRunState; }
};

// Holds the application by reference, since main must build it before this test object.
class TestMixpanelStatisticSender : public QObject
{
    Q_OBJECT

    StatisticsApplication& m_application;
    // Holds the fake machine files and is removed together with the test object.
    QTemporaryDir m_folder;
    // Rebuilt in init, so each test starts with no recorded requests.
    QScopedPointer<LocalHttpServer> m_server;
    const QList<QSize> m_threeScreens = {QSize(2560, 1440), QSize(1920, 1080), QSize(1280, 1024)};

    // A machine description that is not collected yet.
    void describeMachine()
    {
        // A QVERIFY failure here returns only from this helper, not from the test that called it.
        FakeMachine machine(m_folder.filePath("machine"));
        QVERIFY(machine.writeTypical());
        // Swaps the collector's source without collecting, so the collector is not ready until
        // collectNow runs.
        SingleThreadSingleton<HardwareCollector>::instance().reset(
            QSharedPointer<CLinuxHardwareInfo>::create(machine.root(), m_threeScreens));
    }

    // Tests that send directly, or that need the hardware properties at once, call this first.
    void collectNow() { SingleThreadSingleton<HardwareCollector>::instance().start(true); }

public:
    explicit TestMixpanelStatisticSender(StatisticsApplication& application) : m_application(application) {}

private slots:
    void init()
    {
        // Clears the settings left over from the previous test, such as consent turned off or a
        // 300 ms time-out.
        ORVO_lmrv2::CSettings().clear();
        m_server.reset(new LocalHttpServer());
        // Every track request is answered with status 200 and the body "1".
        m_server->route("/track/", LocalHttpServer::Reply{200, "text/plain", "1", false});
        // Senders read the host when they are constructed, so it must be set before any handler or
        // sender exists.
        ORVO_lmrv2::setSettingsValue("OnlineServices/AnalyticsHost", m_server->hostAndPort());
        m_application.previousRunState.clear();
        m_application.mode = Standalone;
        m_application.startedWithFiles = false;
        describeMachine();
    }

    // Each member is written as "key=value". A "#" prefix makes the value an integer, and "{}"
    // makes it an empty nested object.
    void jsonBytes_data()
    {
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<QByteArray>("json");

        // Keys come out sorted, and integers come out quoted as text.
        QTest::newRow("sorted, integer quoted") << QStringList({"b=x", "a=#5"}) << QByteArray("{\"a\":\"5\",\"b\":\"x\"}");
        QTest::newRow("empty") << QStringList() << QByteArray("{}");
        // The sort goes by character code, so the upper-case 'B' (0x42) comes before 'a' (0x61).
        QTest::newRow("upper case first") << QStringList({"a=1", "B=2"}) << QByteArray("{\"B\":\"2\",\"a\":\"1\"}");
        QTest::newRow("replaced") << QStringList({"k=old", "k=new"}) << QByteArray("{\"k\":\"new\"}");
        QTest::newRow("escapes") << QStringList({"Lens=12\" \\ f/2\n\x01"})
                                 << QByteArray("{\"Lens\":\"12\\\" \\\\ f/2\\u000a\\u0001\"}");
        // Non-ASCII characters are written as raw UTF-8 and are not escaped.
        QTest::newRow("unicode as it is") << QStringList({"é=ü"}) << QString("{\"é\":\"ü\"}").toUtf8();
        QTest::newRow("time in ms") << QStringList({"time=#1388534400000"}) << QByteArray("{\"time\":\"1388534400000\"}");
        QTest::newRow("nested") << QStringList({"event=E", "properties={}"})
                                << QByteArray("{\"event\":\"E\",\"properties\":{}}");
    }

    void jsonBytes()
    {
        QFETCH(QStringList, members);
        QFETCH(QByteArray, json);
        Json::QJsonObject object;
        for (const QString& member : members) {
            // The key is the text before the first '=', and the value is everything after it, so a
            // value may itself contain '='.
            const QString key = member.section('=', 0, 0);
            const QString value = member.section('=', 1);
            if (value.startsWith('#'))
                object.insert(key, value.mid(1).toLongLong());
            else if (value == "{}")
                object.insert(key, Json::QJsonObject());
            else
                object.insert(key, value);
        }
        QCOMPARE(Json::QJsonDocument(&object).toJson(), json);
        // A document built without an object writes no bytes at all.
        QCOMPARE(Json::QJsonDocument().toJson(), QByteArray());
    }

    void emptyObjectInBase64()
    {
        Json::QJsonObject empty;
        // This is the Base64 form of an empty object; its '=' padding is one of the characters the
        // URL encoding has to protect.
        QCOMPARE(Json::QJsonDocument(&empty).toJson().toBase64(), QByteArray("e30="));
    }

    void sessionStartedOnceTheMachineIsDescribed()
    {
        m_application.startedWithFiles = false;
        MixpanelStatisticHandler handler(&m_application);
        handler.setApplication(&m_application);
        // Asked twice, yet only one request may reach the server.
        handler.sendSessionStartedStatistics();
        handler.sendSessionStartedStatistics();
        // Waits for the first request, then lets pending events run so that a second one would
        // show up in the count.
        QVERIFY(m_server->waitForRequests(1));
        QCoreApplication::processEvents();
        QCOMPARE(m_server->requests().size(), 1);

        const LocalHttpServer::Request request = m_server->requests().first();
        QCOMPARE(request.method, QByteArray("GET"));
        const QByteArray json = eventJson(request);
        // Checks the byte order: with sorted keys, "event" comes before "properties".
        QVERIFY2(json.startsWith("{\"event\":\"Session Started\",\"properties\":{"), json.constData());
        const QJsonObject properties = QJsonDocument::fromJson(json).object().value("properties").toObject();
        QCOMPARE(properties.value("token").toString(), QString("5e2a7c91b3d8f046a1c9e7b25d3f8a60"));
        QCOMPARE(properties.value("distinct_id").toString(), ORVO_lmrv2::getUserID());
        QCOMPARE(properties.value("Orvo User ID").toString(), ORVO_lmrv2::getUserID());
        // Every value arrives as text, so the time is parsed from a string. The tolerance is
        // 600000 ms, that is ten minutes.
        const qint64 time = properties.value("time").toString().toLongLong();
        QVERIFY(qAbs(time - QDateTime::currentMSecsSinceEpoch()) < 600000);
        // The integer build number 37 arrives as the string "37".
        QCOMPARE(properties.value("Build Number").toString(), QString("37"));
        QCOMPARE(properties.value("Product Version").toString(), QString("2.5.2"));
        QCOMPARE(properties.value("Product Language").toString(), QString("en"));
        QCOMPARE(properties.value("Platform").toString(), QString("Linux"));
        QCOMPARE(properties.value("OS version").toString(), QString("Debian GNU/Linux 12 (bookworm)"));
        QCOMPARE(properties.value("Instance").toString(), QString("Standalone"));
        // This is the method reported when the run did not start with files.
        QCOMPARE(properties.value("Method").toString(), QString("Direct launch"));
        QVERIFY(!properties.contains("Host app version"));
        QCOMPARE(properties.value("CPU model").toString(), QString("Example CPU @ 2.60GHz"));
        QCOMPARE(properties.value("CPU speed").toString(), QString("2.6"));
        QCOMPARE(properties.value("CPU architecture").toString(), QString("32-bit"));
        QCOMPARE(properties.value("Memory size").toString(), QString("16.0"));
        QCOMPARE(properties.value("Swap size").toString(), QString("2.0"));
        QCOMPARE(properties.value("Display count").toString(), QString("2"));
        QCOMPARE(properties.value("Display2 model").toString(), QString("Display 2"));
        QCOMPARE(properties.value("Display2 width").toString(), QString("1920"));
        QVERIFY(!properties.contains("Display3 model"));
        QVERIFY(properties.contains("Startup time"));
        // An absent "ip" reads as an empty string and also passes.
        QVERIFY(properties.value("ip").toString() != "127.0.0.1");
        // Every value is text.
        for (const QString& key : properties.keys())
            QVERIFY2(properties.value(key).isString(), qPrintable(key));
    }

    // A run that ends straight after it asked for "Session Started" (a refused
    // launch) still reports its start before it ends.
    void pendingSessionStartGoesOutBeforeTheRunEnds()
    {
        MixpanelStatisticHandler handler(&m_application);
        handler.setApplication(&m_application);
        handler.sendSessionStartedStatistics();
        // Sends the queued "Session Started" at once, with no waiting by the test.
        handler.deliverPendingEvents();
        QCOMPARE(eventNames(m_server->requests()), QStringList({"Session Started"}));
        // The scheduled call must be gone, so the event cannot go out a second time later.
        QVERIFY(!MultiThreadSingleton<ORVO_lmrv2::CDelayedCall>::instance().isActive(&handler,
                                                                                     "sendSessionStartedStatistics"));
    }

    // Each previous-run state maps to the reason expected in "Abnormal termination". An empty
    // reason means that event must not be sent.
    void abnormalEndOfThePreviousRun_data()
    {
        QTest::addColumn<QString>("previousRun");
        QTest::addColumn<QString>("reason");
        QTest::newRow("did not finish") << "started" << "Hangout";
        QTest::newRow("crashed") << "crashed" << "Crashed";
        QTest::newRow("finished") << "finished" << "";
        QTest::newRow("first run") << "" << "";
    }

    void abnormalEndOfThePreviousRun()
    {
        QFETCH(QString, previousRun);
        QFETCH(QString, reason);
        collectNow();
        m_application.previousRunState = previousRun;
        MixpanelStatisticHandler handler(&m_application);
        handler.setApplication(&m_application);
        handler.sendSessionStartedStatistics();
        // A later event that waits for its answer closes the sequence.
        handler.sendNewModuleInstalledStatistics({"C1576a_000", "Canon", "EOS", "EF 24mm", 1});
        // For example, "crashed" expects three requests: the session start, the module install and
        // the termination.
        const int expected = reason.isEmpty() ? 2 : 3;
        QVERIFY(m_server->waitForRequests(expected));
        QCoreApplication::processEvents();
        QCOMPARE(m_server->requests().size(), expected);
        QStringList names = {"Session Started", "New module installed"};
        if (!reason.isEmpty())
            names << "Abnormal termination";
        // eventNames sorts, so the order in which requests arrive does not matter.
        names.sort();
        QCOMPARE(eventNames(m_server->requests()), names);
        for (const LocalHttpServer::Request& request : m_server->requests()) {
            const QJsonObject event = eventObject(request);
            if (event.value("event") == "Abnormal termination")
                QCOMPARE(event.value("properties").toObject().value("Reason").toString(), reason);
            if (event.value("event") == "New module installed")
                QCOMPARE(event.value("properties").toObject().value("Method").toString(), QString("Auto download"));
        }
    }

    void consentOffSendsNothingAndSchedulesNothing()
    {
        // Consent is turned off before the handler exists.
        ORVO_lmrv2::setStatisticSent(false);
        MixpanelStatisticHandler handler(&m_application);
        handler.setApplication(&m_application);
        handler.sendSessionStartedStatistics();
        // With consent off, not even a delayed session start is scheduled.
        QVERIFY(!MultiThreadSingleton<ORVO_lmrv2::CDelayedCall>::instance().isActive(&handler,
                                                                                     "sendSessionStartedStatistics"));
        collectNow();
        // These three calls come after the machine is described, yet all are still dropped.
        handler.sendSessionStartedStatistics();
        handler.sendImageSavedStatistics("JPG");
        handler.sendNewModuleInstalledStatistics({"C1576a_000", "Canon", "EOS", "EF 24mm", 1});
        // Only the TIFF "Image saved" sent after consent returns may arrive.
        ORVO_lmrv2::setStatisticSent(true);
        handler.sendImageSavedStatistics("TIFF");
        QVERIFY(m_server->waitForRequests(1));
        QCoreApplication::processEvents();
        QCOMPARE(eventNames(m_server->requests()), QStringList({"Image saved"}));
    }

    void imageSavedWithoutEngine()
    {
        collectNow();
        MixpanelStatisticHandler handler(&m_application);
        handler.setApplication(&m_application);
        handler.sendImageSavedStatistics("JPG");
        // The count is checked without any wait, so the request reached the server before the call
        // returned.
        QCOMPARE(m_server->requests().size(), 1);
        const QJsonObject properties = eventObject(m_server->requests().first()).value("properties").toObject();
        QCOMPARE(properties.value("Output format").toString(), QString("JPG"));
        // Without a process engine the CAF ID is sent empty, and the engine's input properties are
        // left out.
        QCOMPARE(properties.value("CAF ID").toString(), QString());
        QVERIFY(!properties.contains("Input format"));
        QVERIFY(!properties.contains("Distortion correction"));
    }

    void installMethodsThatAreNotReported()
    {
        collectNow();
        MixpanelStatisticHandler handler(&m_application);
        handler.setApplication(&m_application);
        // Neither an Unknown nor an Upgrade install is reported; only the WithAmbiguity call below
        // sends a request.
        handler.sendNewModuleInstalledStatistics({"C1", "A", "B", "C", DownloadedModuleData::Unknown});
        handler.sendNewModuleInstalledStatistics({"C1", "A", "B", "C", DownloadedModuleData::Upgrade});
        // A lens name with '+', '/', '=' and '~' must survive the Base64 and percent encoding
        // unchanged.
        handler.sendNewModuleInstalledStatistics({"C1", "A", "B", "~~~~~~~~ +/=", DownloadedModuleData::WithAmbiguity});
        QCOMPARE(m_server->requests().size(), 1);
        const QJsonObject properties = eventObject(m_server->requests().first()).value("properties").toObject();
        QCOMPARE(properties.value("Method").toString(), QString("With ambiguity"));
        QCOMPARE(properties.value("Lens").toString(), QString("~~~~~~~~ +/="));
    }

    void stalledServiceDoesNotHoldTheProgram()
    {
        collectNow();
        m_server->route("/track/", LocalHttpServer::Reply::stalled());
        // Set before the sender is built, because the sender reads the time-out only once.
        ORVO_lmrv2::setSettingsValue("OnlineServices/RequestTimeoutMs", 300);
        CMixpanelStatisticSender sender("Standalone", "token", nullptr);
        // Waits for a reply that never comes: the time-out ends the wait.
        sender.send("Image saved", {}, true);
        // The request reached the server even though no answer ever came.
        QCOMPARE(m_server->requests().size(), 1);
    }

    void nothingSentWithoutHostOrToken()
    {
        collectNow();
        // Emptied in the user settings, where an empty value still overrides the bundled default;
        // this sender gets its empty token from its argument.
        ORVO_lmrv2::setSettingsValue("OnlineServices/AnalyticsToken", "");
        CMixpanelStatisticSender withoutToken("Standalone", QString(), nullptr);
        withoutToken.send("Image saved", {}, false);
        // With no host in the user settings, the bundled default applies, and its hosts are empty.
        ORVO_lmrv2::CSettings().remove("OnlineServices/AnalyticsHost");
        CMixpanelStatisticSender withoutHost("Standalone", "token", nullptr);
        withoutHost.send("Image saved", {}, false);
        ORVO_lmrv2::setSettingsValue("OnlineServices/AnalyticsHost", m_server->hostAndPort());
        CMixpanelStatisticSender configured("Standalone", "token", nullptr);
        // Waits for its reply, so the single counted request is this sender's.
        configured.send("Image saved", {}, true);
        QCoreApplication::processEvents();
        QCOMPARE(m_server->requests().size(), 1);
    }
};

int main(int argc, char** argv)
{
    // Built before the test object, which keeps a reference to it.
    StatisticsApplication application(argc, argv);
    // Set before any test runs, so every settings access in the tests sees the same names.
    QCoreApplication::setOrganizationName("Orvo Labs");
    QCoreApplication::setApplicationName("Orvo Lumaro 2");
    TestMixpanelStatisticSender test(application);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mixpanelStatisticSender.moc"
