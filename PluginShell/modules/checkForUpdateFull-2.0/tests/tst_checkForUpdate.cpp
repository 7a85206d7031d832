// The update check against a real service on 127.0.0.1: when it asks, what
// it sends, and what the user sees of each answer.

#include "checkForUpdate/checkForUpdateManager.h"
#include "quietScript.h"
#include "soapReplies.h"

#include "languageSupport/languageManager.h"
#include "utilsDll/messageBox.h"
#include "utilsDll/scripting.h"
#include "utilsDll/settings.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

using ORVO_lmrv2::CScripting;

namespace {

// The fake service answers only on this path, and the request test expects the check to use it.
const char kPath[] = "/CheckForUpdates/WSCheckForUpdates.asmx";
const char kLatest[] = "You are using the latest version of Orvo Lumaro 2.";

// Wraps the given members in the FindUpdateWithNotesResponse element of a SOAP answer.
LocalHttpServer::Reply answer(const QByteArray& members)
{
    return soapAnswer("FindUpdateWithNotesResponse", members);
}

// The URL is HTML-escaped so that "&" in its query survives the XML. The notes are Base64 of UTF-8
// markup with non-ASCII letters, and the dialog is expected to show them as plain text.
LocalHttpServer::Reply updateFound(const QString& url)
{
    return answer("<FindUpdateWithNotesResult>NoError</FindUpdateWithNotesResult>"
                  "<newVersion>2.6.40.0</newVersion><downloadURL>" +
                  url.toHtmlEscaped().toUtf8() + "</downloadURL><releaseNotesB64>" +
                  QString("<b>Faster</b> previews – ünïcode").toUtf8().toBase64() + "</releaseNotesB64>");
}

// Reads the stored key directly, independent of the manager, so the tests can watch when it
// changes.
QDateTime lastCheckDate()
{
    return ORVO_lmrv2::getSettingsValue("CheckForUpdate/lastCheckDate").toDateTime();
}

} // namespace

// The message boxes the test harness recorded since the last mark. The
// harness only answers whether a text stands at a position, so a fresh
// marker's position tells where the list ends.
class ShownBoxes
{
public:
    // The recorded list starts right after the fresh marker.
    void mark() { m_start = appendMarker() + 1; }

    // Each call appends a closing marker and reads the positions before it. For example, mark()
    // finding its marker at 4 starts at 5; after two boxes the end marker lands at 7, giving
    // positions 5 and 6.
    QStringList sinceMark() const
    {
        const int end = appendMarker();
        QStringList texts;
        for (int index = m_start; index < end; ++index)
            texts << textAt(index);
        return texts;
    }

private:
    static int appendMarker()
    {
        // The counter gives every marker distinct text, so the search finds the new one and not an
        // older one.
        static int markers = 0;
        const QString marker = QString("marker %1").arg(++markers);
        CScripting::getInstance()->addShownMessageBox(marker);
        int index = 0;
        // Finds the first position whose recorded text is this marker.
        while (!CScripting::getInstance()->isMessageBoxShown(marker, index))
            ++index;
        return index;
    }

    // The texts the tests can meet; anything else reads as "other".
    static QString textAt(int index)
    {
        // The first known text recorded at the position wins.
        for (const QString& text : m_known) {
            if (CScripting::getInstance()->isMessageBoxShown(text, index))
                return text;
        }
        return "other";
    }

    int m_start = 0;

public:
    static QStringList m_known;
};

// Filled in by initTestCase with the texts the tests expect.
QStringList ShownBoxes::m_known;

// Receives what the program hands to the desktop's URL handler.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // A slot, so QDesktopServices can call it by the name "open".
    void open(const QUrl& url) { opened << url; }
};

// Presses a button of the update dialog as soon as it shows, and notes the
// release notes it showed.
class UpdateDialogAnswer : public QObject
{
public:
    // The filter is installed on the application, so it sees Show events of every object, the
    // modal dialog included. Qt removes it when this object is destroyed.
    UpdateDialogAnswer(const char* buttonName) : m_buttonName(buttonName) { qApp->installEventFilter(this); }

    QString notesSeen;
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Matches the object name the dialog's constructor sets.
        if (event->type() == QEvent::Show && watched->objectName() == "CCheckForUpdateDialog") {
            ++shown;
            auto* dialog = static_cast<QWidget*>(watched);
            if (auto* notes = dialog->findChild<QObject*>("releaseNotes"))
                notesSeen = notes->property("plainText").toString();
            if (auto* button = dialog->findChild<QPushButton*>(m_buttonName))
                QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
        }
        // Returning false lets the Show event reach the dialog.
        return false;
    }

private:
    const char* m_buttonName;
};

class TestCheckForUpdate : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    QScopedPointer<LocalHttpServer> m_server;
    ShownBoxes m_boxes;
    UrlRecorder m_urls;

    // Points the update host setting at this test's local server.
    void useServer() { ORVO_lmrv2::setSettingsValue("OnlineServices/UpdateHost", m_server->hostAndPort()); }

    // Runs one check to its presented end.
    void runCheck(CCheckForUpdateManager& manager, bool forced)
    {
        QSignalSpy completed(&manager, &CCheckForUpdateManager::checkForUpdateRequestCompleted);
        if (forced)
            manager.onForceCheckForUpdate();
        else
            manager.onCheckForUpdate();
        // A completion emitted synchronously, such as for a missing service, is already counted.
        // Otherwise the spy waits up to 30 s. Slots run in the order they were connected, so the
        // manager's own slot, and any dialog or box it shows, finishes before the spy records.
        QVERIFY(completed.count() == 1 || completed.wait(30000));
    }

private slots:
    // In scripting mode message boxes are recorded rather than shown. Languages are loaded so a
    // stored language maps to an abbreviation. The http and https handlers send openUrl to m_urls
    // instead of a browser.
    void initTestCase()
    {
        const QString script = m_folder.filePath("answers.js");
        QVERIFY(writeQuietScript(script));
        CScripting::getInstance()->setPathToScript(script);
        ORVO_lmrv2::CMessageBox::initializeScripting();
        QVERIFY(CScripting::getInstance()->isScriptingMode());
        ORVO_lmrv2::CLanguageManager::instance()->loadLanguages();
        QDesktopServices::setUrlHandler("http", &m_urls, "open");
        QDesktopServices::setUrlHandler("https", &m_urls, "open");
        ShownBoxes::m_known = QStringList{kLatest, "Check for update error: Server was unable to process request.",
                               "Check for update error: No update server is configured.",
                               "Check for update error: The update's download address is not on the update server."};
    }

    void init()
    {
        // Clearing the settings drops the last-check date and the auto-check flag of the previous
        // test. A fresh server starts with no recorded requests.
        ORVO_lmrv2::CSettings().clear();
        m_server.reset(new LocalHttpServer());
        useServer();
        m_urls.opened.clear();
        m_boxes.mark();
    }

    void requestCarriesProductPlatformVersionAndLanguage_data()
    {
        QTest::addColumn<QString>("languageNumber");
        QTest::addColumn<QString>("locale");
        // An empty number leaves the language setting unset, which must still send "en".
        QTest::newRow("english by default") << "" << "en";
        QTest::newRow("japanese") << "1041" << "jp";
        QTest::newRow("german") << "1031" << "de";
        QTest::newRow("french") << "1036" << "fr";
    }

    void requestCarriesProductPlatformVersionAndLanguage()
    {
        QFETCH(QString, languageNumber);
        QFETCH(QString, locale);
        if (!languageNumber.isEmpty())
            ORVO_lmrv2::setSettingsValue("OrvoAppLanguage", languageNumber);
        m_server->route(kPath, answer("<FindUpdateWithNotesResult>NoUpdateFound</FindUpdateWithNotesResult>"));
        CCheckForUpdateManager manager(nullptr);
        runCheck(manager, false);

        QCOMPARE(m_server->requests().size(), 1);
        const LocalHttpServer::Request request = m_server->requests().first();
        const QString serviceNamespace = QString("http://%1/CheckForUpdates").arg(m_server->hostAndPort());
        QCOMPARE(request.path(), QString(kPath));
        // The SOAPAction header is the quoted service namespace followed by
        // "/FindUpdateWithNotes", with the namespace built from the configured host and port.
        QCOMPARE(request.header("SOAPAction"), ('"' + serviceNamespace + "/FindUpdateWithNotes\"").toUtf8());
        QtSoapMessage sent;
        QVERIFY(sent.setContent(request.body));
        QCOMPARE(sent.method().name().name(), QString("FindUpdateWithNotes"));
        QCOMPARE(sent.method().name().uri(), serviceNamespace);
        QStringList arguments;
        for (int index = 0; index < sent.method().count(); ++index)
            arguments << sent.method().at(index).name().name() + "=" + sent.method().at(index).toString();
        QCOMPARE(arguments, QStringList({"locale=" + locale, "product=Orvo Lumaro 2", "platform=Win",
                                         "version=2.5.37.0"}));
        // An automatic check without update shows nothing but counts as done.
        QCOMPARE(m_boxes.sinceMark(), QStringList());
        // Stamped within a minute of now.
        QVERIFY(qAbs(lastCheckDate().secsTo(QDateTime::currentDateTime())) < 60);
    }

    // With automatic checks off, the automatic manager neither sends nor completes. The forced
    // manager's single request accounts for the one request the server saw.
    void automaticCheckOffSendsNothingWhileForcedCheckSends()
    {
        m_server->route(kPath, answer("<FindUpdateWithNotesResult>NoUpdateFound</FindUpdateWithNotesResult>"));
        CCheckForUpdateManager::setAutoCheckEnabled(false);
        QVERIFY(!CCheckForUpdateManager::isAutoCheckEnabled());
        CCheckForUpdateManager automatic(nullptr);
        QSignalSpy automaticCompleted(&automatic, &CCheckForUpdateManager::checkForUpdateRequestCompleted);
        automatic.onCheckForUpdate();
        CCheckForUpdateManager forced(nullptr);
        runCheck(forced, true);
        QCOMPARE(automaticCompleted.count(), 0);
        QCOMPARE(m_server->requests().size(), 1);
        QCOMPARE(m_boxes.sinceMark(), QStringList({kLatest}));
    }

    void automaticCheckRunsOncePerDay_data()
    {
        QTest::addColumn<int>("minutesAgo");
        QTest::addColumn<bool>("sends");
        // 1441 minutes ago plus one day is one minute in the past, so the check is due. 23 hours
        // ago leaves an hour to wait. Five days ahead stays in the future.
        QTest::newRow("23 hours ago") << 23 * 60 << false;
        QTest::newRow("24 hours ago") << 24 * 60 + 1 << true;
        QTest::newRow("in the future") << -5 * 24 * 60 << false;
    }

    void automaticCheckRunsOncePerDay()
    {
        QFETCH(int, minutesAgo);
        QFETCH(bool, sends);
        m_server->route(kPath, answer("<FindUpdateWithNotesResult>NoUpdateFound</FindUpdateWithNotesResult>"));
        ORVO_lmrv2::setSettingsValue("CheckForUpdate/lastCheckDate",
                                     QDateTime::currentDateTime().addSecs(-60 * minutesAgo));
        CCheckForUpdateManager automatic(nullptr);
        if (sends) {
            runCheck(automatic, false);
        } else {
            QSignalSpy completed(&automatic, &CCheckForUpdateManager::checkForUpdateRequestCompleted);
            automatic.onCheckForUpdate();
            // A forced check after it has its request answered; the automatic one has none.
            CCheckForUpdateManager forced(nullptr);
            runCheck(forced, true);
            QCOMPARE(completed.count(), 0);
        }
        QCOMPARE(m_server->requests().size(), 1);
    }

    void outcomesShownToTheUser_data()
    {
        QTest::addColumn<bool>("forced");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("boxes");

        // "Busy" and NoError without an address both end in the latest-version box; for NoError
        // this happens even when automatic, because readResult raises m_showResult. A forced
        // offline check shows a box that is not in the known list.
        const QString error = "Check for update error: Server was unable to process request.";
        QTest::newRow("forced, fault") << true << "fault" << QStringList({error});
        QTest::newRow("automatic, fault") << false << "fault" << QStringList();
        QTest::newRow("forced, no update") << true << "NoUpdateFound" << QStringList({kLatest});
        QTest::newRow("forced, unknown result") << true << "Busy" << QStringList({kLatest});
        QTest::newRow("automatic, update without address") << false << "NoError" << QStringList({kLatest});
        QTest::newRow("forced, offline") << true << "offline" << QStringList({"other"});
        QTest::newRow("automatic, offline") << false << "offline" << QStringList();
    }

    void outcomesShownToTheUser()
    {
        QFETCH(bool, forced);
        QFETCH(QString, reply);
        QFETCH(QStringList, boxes);
        if (reply == "fault") {
            m_server->route(kPath, soapFault("Server was unable to process request."));
        } else if (reply == "offline") {
            // The host setting is pointed at a fresh local listener that serves no SOAP answer.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress("127.0.0.1"), 0));
            ORVO_lmrv2::setSettingsValue("OnlineServices/UpdateHost", QString("127.0.0.1:%1").arg(closed.serverPort()));
        } else {
            m_server->route(kPath, answer("<FindUpdateWithNotesResult>" + reply.toUtf8() +
                                          "</FindUpdateWithNotesResult><newVersion>2.6.0.0</newVersion>"));
        }
        CCheckForUpdateManager manager(nullptr);
        QSignalSpy stopAnimation(&manager, &CCheckForUpdateManager::checkForUpdateStopAnimation);
        runCheck(manager, forced);
        QCOMPARE(m_boxes.sinceMark(), boxes);
        // The animation stops only when the result is shown, and in these rows that is exactly
        // when a box appears.
        QCOMPARE(stopAnimation.count(), boxes.isEmpty() ? 0 : 1);
        // Every row, faults and silent ones included, stamps the date.
        QVERIFY(qAbs(lastCheckDate().secsTo(QDateTime::currentDateTime())) < 60);
    }

    void foundUpdateIsOffered_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<bool>("opened");
        QTest::newRow("update") << QByteArray("updateButton") << true;
        QTest::newRow("remind me later") << QByteArray("remindLaterButton") << false;
    }

    void foundUpdateIsOffered()
    {
        QFETCH(QByteArray, button);
        QFETCH(bool, opened);
        // An address on the same local server with "&" in its query, so it must pass the host
        // check and survive the XML escaping.
        const QString url = m_server->urlOf("/downloads/Lumaro.exe?lang=de&x=1");
        m_server->route(kPath, updateFound(url));
        QWidget window;
        // A real parent window, used as the parent of the dialog and boxes.
        CCheckForUpdateManager manager(&window);
        UpdateDialogAnswer dialogAnswer(button.constData());
        runCheck(manager, false);
        QCOMPARE(dialogAnswer.shown, 1);
        QCOMPARE(dialogAnswer.notesSeen, QString("Faster previews – ünïcode"));
        // The address is opened only when Update is pressed.
        QCOMPARE(m_urls.opened, opened ? QList<QUrl>({QUrl(url)}) : QList<QUrl>());
        QCOMPARE(m_boxes.sinceMark(), QStringList());
    }

    void downloadAddressOnAnotherHostIsRefused()
    {
        // An address on another host gives no dialog and nothing opened, only the error box.
        m_server->route(kPath, updateFound("https://elsewhere.example/Lumaro.exe"));
        CCheckForUpdateManager manager(nullptr);
        UpdateDialogAnswer dialogAnswer("updateButton");
        runCheck(manager, true);
        QCOMPARE(dialogAnswer.shown, 0);
        QVERIFY(m_urls.opened.isEmpty());
        QCOMPARE(m_boxes.sinceMark(),
                 QStringList({"Check for update error: The update's download address is not on the update server."}));
    }

    // A service may hand out downloads on file hosts that the settings name.
    void downloadAddressOnANamedHost_data()
    {
        // A comma-separated host list in which a port, when named, must match. In these rows plain
        // http and an empty list are both refused.
        QTest::addColumn<QString>("downloadHosts");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("offered");

        const QString file = "https://files.example/Lumaro.exe";
        QTest::newRow("named") << "files.example" << file << true;
        QTest::newRow("named among others, with its port")
            << "mirror.example, files.example:8443" << "https://files.example:8443/Lumaro.exe" << true;
        QTest::newRow("named, another port") << "files.example" << "https://files.example:8443/Lumaro.exe" << false;
        QTest::newRow("named, plain http") << "files.example" << "http://files.example/Lumaro.exe" << false;
        QTest::newRow("another host") << "files.example" << "https://elsewhere.example/Lumaro.exe" << false;
        QTest::newRow("none named") << "" << file << false;
    }

    void downloadAddressOnANamedHost()
    {
        QFETCH(QString, downloadHosts);
        QFETCH(QString, address);
        QFETCH(bool, offered);
        ORVO_lmrv2::setSettingsValue("OnlineServices/DownloadHosts", downloadHosts);
        m_server->route(kPath, updateFound(address));
        CCheckForUpdateManager manager(nullptr);
        UpdateDialogAnswer dialogAnswer("updateButton");
        runCheck(manager, true);
        QCOMPARE(dialogAnswer.shown, offered ? 1 : 0);
        QCOMPARE(m_urls.opened, offered ? QList<QUrl>({QUrl(address)}) : QList<QUrl>());
        QCOMPARE(m_boxes.sinceMark(),
                 offered ? QStringList()
                         : QStringList({"Check for update error: The update's download address is not on the update server."}));
    }

    void withoutServiceHostNothingIsSent()
    {
        // Without a host, an automatic check stays silent, while a forced one reports the error
        // box. Neither reaches the server.
        ORVO_lmrv2::CSettings().remove("OnlineServices/UpdateHost");
        CCheckForUpdateManager manager(nullptr);
        manager.onCheckForUpdate();
        QCOMPARE(m_boxes.sinceMark(), QStringList());
        m_boxes.mark();
        runCheck(manager, true);
        QCOMPARE(m_boxes.sinceMark(), QStringList({"Check for update error: No update server is configured."}));
        QVERIFY(m_server->requests().isEmpty());
    }

    // What the preferences dialog does when it closes while "Check now" waits.
    void closingPreferencesAbortsAPendingCheck()
    {
        // A stalled reply keeps the request pending until it is aborted.
        m_server->route(kPath, LocalHttpServer::Reply::stalled());
        QPointer<QDialog> preferences = new QDialog();
        // The manager is a child of the dialog and is deleted with it.
        auto* manager = new CCheckForUpdateManager(preferences);
        QSignalSpy completed(manager, &CCheckForUpdateManager::checkForUpdateRequestCompleted);
        manager->onForceCheckForUpdate();
        // The forced check has already stored yesterday's date; the aborted check must leave it
        // unchanged.
        const QDateTime dayBack = lastCheckDate();
        QVERIFY(m_server->waitForRequests(1));
        QObject::connect(preferences.data(), &QDialog::rejected, manager,
                         &CCheckForUpdateManager::onCancelCheckForUpdate);
        // The rejection aborts the request before deletion. processEvents then lets any queued
        // signal arrive, which must not complete the check.
        preferences->reject();
        delete preferences;
        QCoreApplication::processEvents();
        QCOMPARE(completed.count(), 0);
        QCOMPARE(m_boxes.sinceMark(), QStringList());
        QCOMPARE(lastCheckDate(), dayBack);
    }
};

// QTEST_MAIN provides a QApplication, which the widgets and dialogs need.
QTEST_MAIN(TestCheckForUpdate)
#include "tst_checkForUpdate.moc"
