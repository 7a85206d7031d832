// The update check as the main window offers it (Help's command, the
// automatic check after the first show, "Check now" of the preferences) and
// the performance logger as test scripts reach it, against an update
// service on 127.0.0.1.

#include "tst_mainWindowOnline.h"

#include "dialogDriver.h"
#include "scriptedAnswers.h"
#include "soapReplies.h"
#include "testPictures.h"

#include "mainWindow.h"

#include "performanceLogger/performanceLogger.h"
#include "processEngine/processEngine.h"
#include "utilsDll/settings.h"

#include <QAction>
#include <QDesktopServices>
#include <QPushButton>
#include <QTcpServer>
#include <QToolBar>
#include <QtTest>

using ORVO_lmrv2::CScripting;

namespace {

// The settings key for the update service's host. Tests point it at a local server and remove it
// again, so no test inherits another's host.
const char kUpdateHostKey[] = "OnlineServices/UpdateHost";
const char kUpdatePath[] = "/CheckForUpdates/WSCheckForUpdates.asmx";

// An absent or unreadable stored value gives an invalid QDateTime, which the waits below treat as
// no check stored yet.
QDateTime lastCheckDate()
{
    return ORVO_lmrv2::getSettingsValue("CheckForUpdate/lastCheckDate").toDateTime();
}

LocalHttpServer::Reply updateAnswer(const QByteArray& members)
{
    return soapAnswer("FindUpdateWithNotesResponse", members);
}

} // namespace

// Binds a loopback port the system reports free, then closes it at once and stores that address as
// the update host, so a connection there is refused. Removing the stored check date means only a
// date written after this point can satisfy a later wait. Returns false, leaving the settings as
// they were, if no port can be bound.
bool TestUpdateCheckAtStart::makeUpdateServiceUnreachable()
{
    // A port that was free a moment ago refuses the connection, as a machine offline does.
    QTcpServer probe;
    if (!probe.listen(QHostAddress(QHostAddress::LocalHost), 0))
        return false;
    const quint16 port = probe.serverPort();
    probe.close();
    ORVO_lmrv2::setSettingsValue(kUpdateHostKey, QStringLiteral("127.0.0.1:%1").arg(port));
    ORVO_lmrv2::CSettings().remove("CheckForUpdate/lastCheckDate");
    return true;
}

void TestUpdateCheckAtStart::theAutomaticCheckFailsQuietlyOffline()
{
    // A check that began stores a day back; only one that ended stores the present.
    QTRY_VERIFY_WITH_TIMEOUT(lastCheckDate().isValid()
                                 && lastCheckDate().secsTo(QDateTime::currentDateTime()) < 3600,
                             30000);
    // Exactly one box index has been taken since the run's first box.
    QCOMPARE(nextBoxIndex(), m_firstBoxOfTheRun + 1);
    // Leaves the unreachable host to no later test.
    ORVO_lmrv2::CSettings().remove(kUpdateHostKey);
}

// Registered in initTestCase under the slot name "open", so each https address the window asks the
// desktop to open lands in this list and no browser starts.
void OpenedSecureLinks::open(const QUrl& url)
{
    urls.append(url);
}

void TestMainWindowOnline::initTestCase()
{
    // The preferences tests own the handler of plain http addresses.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_links, "open");
}

void TestMainWindowOnline::cleanupTestCase()
{
    // Undoes both settings this class made, so nothing from it outlives the test case.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ORVO_lmrv2::CSettings().remove(kUpdateHostKey);
}

// Each row pairs the service's result string with the message box text it should produce.
void TestMainWindowOnline::helpsCheckShowsTheServicesAnswer_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("box");
    QTest::newRow("no update") << "NoUpdateFound" << "You are using the latest version of Orvo Lumaro 2.";
    QTest::newRow("fault") << "fault" << "Check for update error: Server was unable to process request.";
    // The update dialog, where the user chooses "Update".
    QTest::newRow("update") << "NoError" << "";
}

void TestMainWindowOnline::helpsCheckShowsTheServicesAnswer()
{
    QFETCH(QString, answer);
    QFETCH(QString, box);
    LocalHttpServer server;
    ORVO_lmrv2::setSettingsValue(kUpdateHostKey, server.hostAndPort());
    // The download address the answer carries; the update row expects exactly this address among
    // the opened links.
    const QString download = QStringLiteral("https://%1/downloads/Lumaro.exe").arg(server.hostAndPort());
    if (answer == "fault")
        server.route(kUpdatePath, soapFault("Server was unable to process request."));
    else
        server.route(kUpdatePath, updateAnswer("<FindUpdateWithNotesResult>" + answer.toUtf8() +
                                               "</FindUpdateWithNotesResult><newVersion>2.6.40.0</newVersion>"
                                               "<downloadURL>" + download.toUtf8() + "</downloadURL>"));
    // Cleared so only links opened during this row count.
    m_links.urls.clear();
    const int firstBox = nextBoxIndex();
    // The driver clicks "updateButton" on any dialog handed to it; only the update row expects
    // one.
    DialogDriver driver([](QDialog& dialog) { dialog.findChild<QPushButton*>("updateButton")->click(); });

    m_window->findChild<QAction*>("actionCheck_for_updates")->trigger();
    if (box.isEmpty()) {
        QTRY_COMPARE_WITH_TIMEOUT(m_links.urls, QList<QUrl>({QUrl(download)}), 30000);
        QCOMPARE(driver.seen(), QString("CCheckForUpdateDialog"));
        QCOMPARE(nextBoxIndex(), firstBox + 1);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(CScripting::getInstance()->isMessageBoxShown(box, firstBox), 30000);
        // In rows ending in a box, the counter advances by two, against one when the update dialog
        // is shown.
        QCOMPARE(nextBoxIndex(), firstBox + 2);
        QCOMPARE(driver.seen(), QString());
        QVERIFY(m_links.urls.isEmpty());
    }
    // One request reached the local server, on the update path.
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(server.requests().first().path(), QString(kUpdatePath));
}

void TestMainWindowOnline::closingPreferencesWhileCheckNowWaitsShowsNothing()
{
    LocalHttpServer server;
    ORVO_lmrv2::setSettingsValue(kUpdateHostKey, server.hostAndPort());
    // A stalled reply keeps the request open, so the check is still waiting when Cancel closes the
    // preferences.
    server.route(kUpdatePath, LocalHttpServer::Reply::stalled());
    const int firstBox = nextBoxIndex();
    bool requested = false;
    DialogDriver driver([&](QDialog& dialog) {
        dialog.findChild<QPushButton*>("checkForUpdate")->click();
        // Blocks inside the dialog until the server holds the request, so Cancel comes only after
        // the check began.
        requested = server.waitForRequests(1);
        dialog.findChild<QPushButton*>("pushButtonCancel")->click();
    });
    m_window->onPreferences();
    QCOMPARE(driver.seen(), QString("preferencesDlg"));
    QVERIFY(requested);
    // Runs queued events so a box posted on closing would be counted.
    QCoreApplication::processEvents();
    QCOMPARE(nextBoxIndex(), firstBox + 1);
    // The check that began stored a day back; no outcome replaced it.
    QVERIFY(lastCheckDate().secsTo(QDateTime::currentDateTime()) > 23 * 3600);
}

void TestMainWindowOnline::scriptsTimeActionsOnTheOpenedPicture()
{
    const QString picture = m_folder.filePath("timed.jpg");
    TestPicture shape;
    shape.width = 200;
    shape.height = 150;
    QVERIFY(writeTestPicture(picture, shape));
    // An earlier test may leave changes; a queued Discard answers the save prompt so the open goes
    // on.
    if (m_window->isPictureChanged())
        queueSaveAnswers(AnswerDiscard);
    ORVO_lmrv2::CNativeDialogs::getInstance()->setOpenFileName(picture);
    QVERIFY(m_window->saveOldAndOpenNewFile());
    // Waits until the engine has nothing running or queued and the toolbar is enabled again before
    // the script runs.
    QTRY_VERIFY_WITH_TIMEOUT(!m_engine->isProcessingActive() && !m_engine->hasTasksForProcessing(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->findChild<QToolBar*>("toolBar")->isEnabled(), 10000);

    // As a test script does it, through the name the window gave the logger.
    const QString report = m_folder.filePath("report.xml");
    QScriptEngine* scripts = CScripting::getInstance()->getEngine();
    // The script reads the report path from this global property.
    scripts->globalObject().setProperty("reportPath", report);
    scripts->evaluate("performanceLogger.addUserAction('Open', 5); performanceLogger.saveReport(reportPath);");
    QVERIFY(!scripts->hasUncaughtException());
    QFile written(report);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Width and height come from the written picture, the time 5 from addUserAction, and the path
    // is the one opened.
    const QString entry = "<Test Name=\"Open\">\n\t<Picture width=\"200\" Height=\"150\">" + picture +
                          "</Picture>\n\t<Result>passed</Result>\n\t<Time>5</Time>\n</Test>";
    QVERIFY2(QString::fromUtf8(written.readAll()).contains(entry), qPrintable(report));
}
