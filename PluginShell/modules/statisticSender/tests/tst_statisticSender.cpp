// The SOAP statistics sender against a real service on 127.0.0.1: consent,
// the daily schedule, what the request carries, and the usage counters.

#include "fakeMachine.h"
#include "soapReplies.h"

#include "statisticSender/hardwareCollector.h"
#include "statisticSender/linuxHardwareInfo.h"
#include "statisticSender/statisticSender.h"
#include "utilsDll/settings.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Must match the path the sender submits to.
const char kPath[] = "/Information/WSStat.asmx";

// "name=text" for each member of a struct, in order.
QStringList membersOf(const QtSoapType& value)
{
    QStringList members;
    for (int index = 0; index < value.count(); ++index)
        members << value.at(index).name().name() + "=" + value.at(index).toString();
    return members;
}

QDateTime lastSendDate()
{
    // Same key the sender stamps after each answer.
    return QDateTime::fromString(ORVO_lmrv2::getSettingsValue("UsageStatistic/lastSendDate").toString(), Qt::ISODate);
}

} // namespace

// Each slot starts from cleared settings and a new server. The hardware record is collected once
// for the whole run.
class TestStatisticSender : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    // Replaced in init(), so each test sees only its own requests and routes.
    QScopedPointer<LocalHttpServer> m_server;

    // Sends through a fresh sender and waits for the service's answer.
    void sendAndReceive(QtSoapMessage* request = nullptr)
    {
        // Local, so the sender must stay alive until the answer is handled; the polling wait below
        // keeps it in scope.
        CStatisticSender sender;
        sender.sendStatistic();
        QVERIFY(m_server->waitForRequests(1));
        // Polls, processing events, until responseSuccess() has stamped the date.
        QTRY_VERIFY_WITH_TIMEOUT(lastSendDate().isValid(), 20000);
        if (request)
            QVERIFY(request->setContent(m_server->requests().last().body));
    }

private slots:
    void initTestCase()
    {
        FakeMachine machine(m_folder.filePath("machine"));
        QVERIFY(machine.writeTypical());
        // Disables the only adapter, so the request should carry no GPU list.
        machine.write("sys/class/drm/card0/device/enable", "0");
        HardwareCollector& collector = SingleThreadSingleton<HardwareCollector>::instance();
        collector.reset(QSharedPointer<CLinuxHardwareInfo>::create(
            machine.root(), QList<QSize>({QSize(1920, 1080), QSize(1280, 1024), QSize(800, 600)})));
        // Synchronous, so the record is ready before any test and sendStatistic() never has to
        // poll.
        collector.start(true);
    }

    void init()
    {
        // Clears counters, the last send date and the stored version left by earlier tests.
        ORVO_lmrv2::CSettings().clear();
        m_server.reset(new LocalHttpServer());
        m_server->route(kPath, soapAnswer("SendPluginUserInfoResponse", QByteArray()));
        // Points the sender at the local server through the environment override.
        qputenv("ORVO_LUMARO2_STATISTIC_URL", m_server->hostAndPort().toUtf8());
    }

    void requestCarriesProductMachineAndCounters()
    {
        // Only the lr launch counter is set, so the launch total must equal it.
        ORVO_lmrv2::setSettingsValue("UsageStatistic/statistic.lr_launch_count", 3);
        ORVO_lmrv2::setSettingsValue("UsageStatistic/statistic.ps_image_count", 5);
        QtSoapMessage request;
        sendAndReceive(&request);
        if (QTest::currentTestFailed())
            return;
        const LocalHttpServer::Request received = m_server->requests().first();
        const QString serviceNamespace = QString("http://%1/Stat").arg(m_server->hostAndPort());
        QCOMPARE(received.path(), QString(kPath));
        // The SOAP action is the namespace plus the method name, quoted.
        QCOMPARE(received.header("SOAPAction"), ('"' + serviceNamespace + "/SendPluginUserInfo\"").toUtf8());
        QCOMPARE(request.method().name().name(), QString("SendPluginUserInfo"));
        QCOMPARE(request.method().name().uri(), serviceNamespace);

        const QtSoapType& method = request.method();
        QCOMPARE(method.at(0).name().name(), QString("userID"));
        QCOMPARE(method.at(0).toString(), ORVO_lmrv2::getUserID());
        QCOMPARE(membersOf(method["productInfo"]),
                 QStringList({"revision=2", "ORVO_Product_Name=Orvo Lumaro 2", "ORVO_Product_Version=2.5.37.0",
                              "ORVO_Feedback_Enabled=true"}));

        const QtSoapType& system = method["systemInfo"];
        // systemInfo gets revision 0 from sendRequest(), while productInfo keeps its fixed 2.
        QCOMPARE(membersOf(system).mid(0, 2), QStringList({"revision=0", "SYS_Platform=Linux"}));
        QCOMPARE(system["SYS_CPU_Speed"].toString(), QString("2.6"));
        QCOMPARE(system["SYS_Memory_Size"].toString(), QString("16384"));
        // The only adapter is disabled: no list at all.
        QVERIFY(!system["SYS_GPU_List"].isValid());
        const QtSoapType& displays = system["SYS_Display_List"];
        // Two displays are expected from the three sizes given in initTestCase().
        QCOMPARE(displays.count(), 2);
        QCOMPARE(membersOf(displays.at(1)),
                 QStringList({"revision=0", "SYS_Display_Model=Display 2", "SYS_Display_Width=1280",
                              "SYS_Display_Height=1024", "SYS_Display_Resolution=0"}));

        const QtSoapType& plugin = method["pluginInfo"];
        QCOMPARE(plugin["ZRT_Lightroom_Launches"].toString(), QString("3"));
        QCOMPARE(plugin["ZRT_Total_Launches"].toString(), QString("3"));
        QCOMPARE(plugin["ZRT_Photoshop_Processed"].toString(), QString("5"));
        QCOMPARE(plugin["ZRT_Total_Crashes"].toString(), QString("0"));
        QVERIFY(plugin["ZRT_Host_Version_List"].isValid());
        // The host list is present even when no hosts are installed.
        QCOMPARE(plugin["ZRT_Host_Version_List"].count(), 0);
    }

    void consentOffSendsNothingAtAll()
    {
        ORVO_lmrv2::setStatisticSent(false);
        CStatisticSender refused;
        // With consent off, neither the scheduled path nor the direct one may reach the server.
        refused.sendStatistic();
        refused.sendRequest();
        ORVO_lmrv2::setStatisticSent(true);
        sendAndReceive();
        // One request in all proves the refused sender sent none.
        QCOMPARE(m_server->requests().size(), 1);
        QVERIFY(lastSendDate().isValid());
    }

    void sentOncePerDay_data()
    {
        QTest::addColumn<QString>("lastSend");
        QTest::addColumn<bool>("due");
        // Empty means no date is stored; unparseable text is treated as due as well.
        QTest::newRow("never") << "" << true;
        QTest::newRow("unreadable") << "yesterday-ish" << true;
        // 86401 s ago lies one second past a day, so it is due; an hour ago is not.
        QTest::newRow("a day ago") << QDateTime::currentDateTime().addSecs(-86401).toString(Qt::ISODate) << true;
        QTest::newRow("an hour ago") << QDateTime::currentDateTime().addSecs(-3600).toString(Qt::ISODate) << false;
    }

    void sentOncePerDay()
    {
        QFETCH(QString, lastSend);
        QFETCH(bool, due);
        if (!lastSend.isEmpty())
            ORVO_lmrv2::setSettingsValue("UsageStatistic/lastSendDate", lastSend);
        CStatisticSender scheduled;
        scheduled.sendStatistic();
        // An unconditional request after it shows, by the count, whether the first one went out.
        CStatisticSender unconditional;
        unconditional.sendRequest();
        // The unconditional sender always sends, so two requests mean the scheduled one also went
        // out.
        QVERIFY(m_server->waitForRequests(due ? 2 : 1));
        // Lets a late extra request arrive before the exact count.
        QCoreApplication::processEvents();
        QCOMPARE(m_server->requests().size(), due ? 2 : 1);
    }

    void faultAnswerStillCountsAsSent()
    {
        // An HTTP 500 with a non-SOAP body must still end in responseSuccess().
        m_server->route(kPath, httpReply(500, "not soap"));
        sendAndReceive();
        // The stamp must be the current time; settings were cleared in init().
        QVERIFY(qAbs(lastSendDate().secsTo(QDateTime::currentDateTime())) < 60);
    }

    void hostComesFromTheEnvironmentOrThePreferencesFile()
    {
        // An empty variable makes the sender fall back to the preferences file, which does not
        // exist yet, so this request must not reach the server.
        qputenv("ORVO_LUMARO2_STATISTIC_URL", "");
        CStatisticSender withoutHost;
        withoutHost.sendRequest();

        const QString preferences = ORVO_lmrv2::getPreferencesFilePath();
        QVERIFY(!preferences.isEmpty());
        QDir().mkpath(QFileInfo(preferences).absolutePath());
        QFile file(preferences);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // An INI group and key matching Statistics/HostName.
        file.write("[Statistics]\nHostName=" + m_server->hostAndPort().toUtf8() + "\n");
        file.close();
        sendAndReceive();
        // Removed so that later tests read the host only from the environment.
        QFile::remove(preferences);
        QCOMPARE(m_server->requests().size(), 1);
    }

    void versionChangeResetsLaunchAndCrashCounters()
    {
        CStatisticSender sender;
        sender.incrementLaunchCount(3);
        sender.incrementLaunchCount(3);
        // Mode 9 has no counter of its own and counts as single.
        sender.incrementLaunchCount(9);
        CStatisticSender::incrementProcessedImageCount(2);
        CStatisticSender::incrementProcessedImageCount(1);
        QCOMPARE(CStatisticSender::launchCount(3), 2);
        QCOMPARE(CStatisticSender::launchCount(1), 1);
        // Three launches of any mode raise the 32-bit counter three times.
        QCOMPARE(ORVO_lmrv2::getSettingsValue("UsageStatistic/statistic.32_launch_count").toInt(), 3);
        ORVO_lmrv2::setSettingsValue(ORVO_lmrv2::crashCounterKey("LR"), 4);
        QCOMPARE(ORVO_lmrv2::crashCounterForPlugin("LR"), 4);

        // An older stored version makes the next launch clear the launch and crash counters before
        // it counts.
        ORVO_lmrv2::setSettingsValue("UsageStatistic/version_of_product", "2.5.36.0");
        sender.incrementLaunchCount(2);
        QCOMPARE(CStatisticSender::launchCount(3), 0);
        QCOMPARE(CStatisticSender::launchCount(2), 1);
        QCOMPARE(ORVO_lmrv2::crashCounterForPlugin("LR"), 0);
        // Image counters are not among the six keys that are reset.
        QCOMPARE(ORVO_lmrv2::getSettingsValue("UsageStatistic/statistic.ps_image_count").toInt(), 1);
        QCOMPARE(ORVO_lmrv2::getSettingsValue("UsageStatistic/statistic.single_image_count").toInt(), 1);
        QCOMPARE(ORVO_lmrv2::getSettingsValue("UsageStatistic/version_of_product").toString(), QString("2.5.37.0"));
        // A reset removes the key rather than writing zero.
        QVERIFY(!ORVO_lmrv2::CSettings().contains("UsageStatistic/statistic.lr_launch_count"));
    }
};

int runStatisticSenderTests(int argc, char** argv)
{
    TestStatisticSender test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_statisticSender.moc"
