// The Photoshop road end to end: this test plays the plug-in library. It
// writes the exchange record and picture, listens on the local socket, runs
// the real program on the exchange and reads the answer back.

#include "analyticsRequests.h"
#include "programRun.h"
#include "quietScript.h"

#include "utilsDll/photoshopDataStructure.h"

#include <QDir>
#include <QLocalServer>
#include <QSettings>
#include <QtTest>

using ORVO_lmrv2::PSDataStructure;

namespace {

struct Picture
{
    int width = 0;
    int height = 0;
    int depth = 8;
    QByteArray bytes;
};

// Rows of a colour ramp, three samples a pixel, packed without padding.
Picture rampPicture(int width, int height, int depth)
{
    Picture picture{width, height, depth, QByteArray()};
    const int sampleBytes = depth / 8;
    picture.bytes.resize(width * height * 3 * sampleBytes);
    for (int i = 0; i < picture.bytes.size(); ++i)
        picture.bytes[i] = char((i * 7) % 251);
    return picture;
}

struct Outcome
{
    int processStatus = -1000;
    int recordExitCode = -1000;
    bool answerRead = false;
    QStringList filesLeft;
    QString log;
};

class PluginSide
{
public:
    PluginSide() : m_path(PSDataStructure::newExchangePath()), m_record(m_path) {}

    QString path() const { return m_path; }
    PSDataStructure& record() { return m_record; }

    bool writeRequest(const Picture& picture, bool showUI)
    {
        m_record.clear();
        m_record.setInputPicture(reinterpret_cast<const uchar*>(picture.bytes.constData()), picture.bytes.size(),
                                 picture.width, picture.height, picture.depth);
        m_record.setImageFileName("document.psd");
        m_record.setShowUI(showUI);
        m_record.setHostAppName(QStringLiteral("Adobe Photoshop"));
        m_record.setHostAppVersion(QStringLiteral("13.0"));
        m_record.setExitCode(3);
        return m_record.serializeMap();
    }

    // Starts the program on the exchange while listening, waits for its end
    // and reads the answer.
    Outcome runProgram(const QStringList& extraArguments = {})
    {
        Outcome outcome;
        QLocalServer server;
        if (!PSDataStructure::listenForProgram(server))
            return outcome;
        const ProgramRun run =
            ::runProgram(QStringList{"--plugin-name", "photoshop", "--process-image", m_path} + extraArguments);
        outcome.processStatus = run.status;
        outcome.log = run.log;
        outcome.filesLeft = QDir(QFileInfo(m_path).path()).entryList(QDir::Files);
        outcome.answerRead = m_record.deserializeMap();
        outcome.recordExitCode = m_record.exitCode();
        return outcome;
    }

private:
    QString m_path;
    PSDataStructure m_record;
};

} // namespace

class TestPhotoshopLaunch : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(!PSDataStructure::newExchangePath().isEmpty()); }

    // A picture file that does not match its record: the program refuses the
    // exchange with -1 and leaves the answer as the plug-in wrote it.
    void unreadableExchangeEndsWithMinusOne()
    {
        PluginSide plugin;
        QVERIFY(plugin.writeRequest(rampPicture(40, 30, 8), true));
        QFile picture(plugin.path() + "-image");
        QVERIFY(picture.resize(picture.size() - 1));

        const Outcome outcome = plugin.runProgram();
        QCOMPARE(outcome.processStatus, 255);
        QVERIFY(outcome.answerRead);
        QCOMPARE(outcome.recordExitCode, 3);
        QCOMPARE(outcome.filesLeft, QStringList({"exchange"}));
    }

    // Without a user interface the program builds no window, runs no event
    // loop and answers "nothing handed back"; the exit-code file says so too,
    // and a result file is no business of this launch.
    void withoutUserInterfaceNothingComesBack()
    {
        PluginSide plugin;
        QVERIFY(plugin.writeRequest(rampPicture(40, 30, 16), false));
        const QString exitFile = m_dir.filePath("exit.txt");
        const QString resultFile = m_dir.filePath("result.xml");

        const Outcome outcome =
            plugin.runProgram({"--exit-code-file", exitFile, "--app-result-xml-file-path", resultFile});
        QCOMPARE(outcome.processStatus, 3);
        QVERIFY(outcome.answerRead);
        QCOMPARE(outcome.recordExitCode, 3);
        QCOMPARE(outcome.filesLeft, QStringList({"exchange"}));
        QCOMPARE(fileContent(exitFile), QByteArray("3"));
        QVERIFY(!QFile::exists(resultFile));
        QVERIFY(shownWarnings(outcome.log).isEmpty());
    }

    // The window opens on the host's picture; closed without a correction
    // it hands nothing back. The quiet script closes the window when done.
    void closingTheWindowUnchangedHandsNothingBack()
    {
        PluginSide plugin;
        const Picture sent = rampPicture(64, 48, 8);
        QVERIFY(plugin.writeRequest(sent, true));
        const QString script = m_dir.filePath("answers.js");
        QVERIFY(writeQuietScript(script));
        const QString exitFile = m_dir.filePath("window-exit.txt");

        const Outcome outcome = plugin.runProgram({"--script", script, "--exit-code-file", exitFile});
        QCOMPARE(outcome.processStatus, 3);
        QVERIFY(outcome.answerRead);
        QCOMPARE(outcome.recordExitCode, 3);
        QCOMPARE(fileContent(exitFile), QByteArray("3"));
        QVERIFY(shownWarnings(outcome.log).isEmpty());
    }

    // A corrected picture goes back with Save, which also closes the window,
    // and the analytics service hears of a picture saved to the host's buffer.
    void aCorrectedPictureIsHandedBack()
    {
        LocalHttpServer analytics;
        analytics.route("/track/", LocalHttpServer::Reply{200, "text/plain", "1", false});
        QSettings(programSettingsPath(), QSettings::IniFormat)
            .setValue("OnlineServices/AnalyticsHost", analytics.hostAndPort());
        PluginSide plugin;
        const Picture sent = rampPicture(64, 48, 8);
        QVERIFY(plugin.writeRequest(sent, true));
        const QString script = m_dir.filePath("handBack.js");
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("scripting.startTest.connect(function () {\n"
                   "    processEngine.onCEPropertyBoolChanged('KeystoningActive', true);\n"
                   "    processEngine.onCEPropertyFloatChanged('KeystoningHorizon', 5.0);\n"
                   "    var waited = 0;\n"
                   "    while (!mainWindow.isSaveEnabled() && waited < 60000) { scripting.wait(50); waited += 50; }\n"
                   "    scripting.clickButton(mainWindow, 'saveButton');\n"
                   "});\n");
        file.close();

        const Outcome outcome = plugin.runProgram({"--script", script});
        QCOMPARE(outcome.processStatus, 0);
        QVERIFY(outcome.answerRead);
        QCOMPARE(outcome.recordExitCode, 0);
        // The turned picture, as the window shows it: cut by the automatic crop that the window
        // switches on for it, to a rectangle inside the turned frame.
        const int width = plugin.record().pictureWidth();
        const int height = plugin.record().pictureHeight();
        QVERIFY2(width > 48 && width < 64 && height > 36 && height < 48,
                 qPrintable(QString("%1 x %2").arg(width).arg(height)));
        const QByteArray answer(reinterpret_cast<const char*>(plugin.record().inputPicture()),
                                int(plugin.record().pictureSize()));
        QCOMPARE(answer.size(), width * height * 3);
        QVERIFY(answer != sent.bytes.left(answer.size()));
        // The window's state recorded with the filter: an empty map, a count of 0 in the stream.
        QCOMPARE(QByteArray::fromBase64(plugin.record().pluginData()), QByteArray(4, '\0'));

        QCOMPARE(eventNames(analytics.requests()), QStringList({"Image saved", "Session Started"}));
        for (const LocalHttpServer::Request& request : analytics.requests()) {
            const QJsonObject event = eventObject(request);
            if (event.value("event") != "Image saved")
                continue;
            QCOMPARE(event.value("properties").toObject().value("Input format").toString(), QString("Buffer"));
            QCOMPARE(event.value("properties").toObject().value("Output format").toString(), QString("Buffer"));
        }
    }

    void missingExchangeEndsWithMinusOne()
    {
        PluginSide plugin;
        const Outcome outcome = plugin.runProgram();
        QCOMPARE(outcome.processStatus, 255);
        QVERIFY(!outcome.answerRead);
    }
};

QTEST_GUILESS_MAIN(TestPhotoshopLaunch)
#include "tst_photoshopLaunch.moc"
