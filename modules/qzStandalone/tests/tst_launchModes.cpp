// Choosing and preparing the launch mode from the command line, with an
// application object whose window only records what it is asked.

#include "testShell.h"

#include "crashWatcher.h"
#include "customWindowsStyle.h"
#include "baseStandaloneApplication/globalStrings.h"
#include "utilsDll/photoshopDataStructure.h"
#include "utilsDll/settings.h"

#include <QtTest>

namespace {

using CStringException = const char*;

// Reads through a fresh CSettings object, so it sees what the application wrote to the store, as a
// string.
QString storedSetting(const char* key)
{
    return ORVO_lmrv2::CSettings().value(key).toString();
}

} // namespace

// Each test builds a TestApplication from a command line. Its window records the calls made to it
// in `calls` instead of opening anything.
class TestLaunchModes : public QObject
{
    Q_OBJECT

private slots:
    // Clears the settings before every test, so crash flags and launch modes written by one row
    // cannot show up in the next.
    void init() { ORVO_lmrv2::CSettings().clear(); }

    void modeChoice_data()
    {
        QTest::addColumn<QStringList>("commandLine");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("launchModeName");
        QTest::addColumn<QString>("crashFlag");
        QTest::addColumn<QString>("hostName");
        // Each mode has its own crash-flag key and stored launch-mode name. Aperture reports an
        // empty host name.
        QTest::newRow("standalone") << QStringList{} << int(Standalone) << "Standalone" << "appStandaloneCrashFlag"
                                    << "Standalone";
        QTest::newRow("lightroom") << QStringList{"--plugin-name", "lightroom", "a.jpg"} << int(Lightroom) << "LR"
                                   << "appLRCrashFlag" << "Lightroom";
        QTest::newRow("aperture") << QStringList{"--plugin-name=aperture", "a.jpg"} << int(Aperture) << "AP"
                                  << "appAPCrashFlag" << "";
        // Parsing keeps the value's letter case, and mode choice compares exactly, so "Lightroom"
        // falls back to Standalone.
        QTest::newRow("names compare with letter case")
            << QStringList{"--plugin-name=Lightroom"} << int(Standalone) << "Standalone" << "appStandaloneCrashFlag"
            << "Standalone";
    }

    void modeChoice()
    {
        QFETCH(QStringList, commandLine);
        QFETCH(int, mode);
        QFETCH(QString, launchModeName);
        QFETCH(QString, crashFlag);
        QFETCH(QString, hostName);
        // Presets the flag to "crashed". getPreviousRunState must return that earlier value, while
        // the stored flag must end up as "started".
        ORVO_lmrv2::CSettings().setValue(crashFlag, "crashed");

        TestApplication application(commandLine);
        CCrashWatcherHolder holder;
        // Every row, Standalone without files included, returns AppInitRunEventLoop when a
        // crash-watcher holder is given.
        QCOMPARE(application.initialize(&holder), AppInitRunEventLoop);
        QCOMPARE(int(application.getAppMode()), mode);
        QCOMPARE(application.getCrashFlagName(), crashFlag);
        QCOMPARE(application.getPreviousRunState(), QString("crashed"));
        QCOMPARE(storedSetting(crashFlag.toLatin1()), QString("started"));
        QCOMPARE(storedSetting("app_launchMode"), launchModeName);
        QCOMPARE(application.getHostApplicationName(), hostName);
        // isPluginMode is true for every mode except Standalone.
        QCOMPARE(application.isPluginMode(), mode != Standalone);
    }

    // The host's name comes from the exchange record of the Photoshop road.
    void photoshopHostNames_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("hostName");
        // "elements" is matched without regard to case, so the capitals row gives "Elements" too.
        // Other non-empty names give "Photoshop", and an empty name gives an empty name.
        QTest::newRow("elements") << "Adobe Photoshop Elements 12" << "Elements";
        QTest::newRow("elements in capitals") << "PHOTOSHOP ELEMENTS" << "Elements";
        QTest::newRow("photoshop") << "Adobe Photoshop CC 2014" << "Photoshop";
        QTest::newRow("no host name") << "" << "";
    }

    void photoshopHostNames()
    {
        QFETCH(QString, host);
        QFETCH(QString, hostName);
        const QString exchange = ORVO_lmrv2::PSDataStructure::newExchangePath();
        // 24 bytes of one value, sized 4 * 2 * 3 to go with the 4 and 2 handed to setInputPicture.
        const QByteArray pixels(4 * 2 * 3, char(90));
        ORVO_lmrv2::PSDataStructure request(exchange);
        request.setInputPicture(reinterpret_cast<const uchar*>(pixels.constData()), pixels.size(), 4, 2, 8);
        request.setHostAppName(host);
        request.setShowUI(false);
        request.setExitCode(3);
        // Writes the record to the exchange path. The application started with "--process-image"
        // on that path reads the host's name from it.
        QVERIFY(request.serializeMap());

        TestApplication application({"--plugin-name", "photoshop", "--process-image", exchange});
        // The return value is ignored; this test checks only the mode, the crash flag, the stored
        // launch mode and the host name.
        application.initialize(nullptr);
        QCOMPARE(application.getAppMode(), Photoshop);
        QCOMPARE(application.getCrashFlagName(), QString("appPSCrashFlag"));
        QCOMPARE(storedSetting("app_launchMode"), QString("PS"));
        QCOMPARE(application.getHostApplicationName(), hostName);
    }

    void terminateAppPreparesNothing_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("initCode");
        // Only the exact text "true" asks for termination. "TRUE" does not, and the application
        // prepares its window as usual.
        QTest::newRow("true") << "true" << int(AppInitTerminate);
        QTest::newRow("capitals are no request") << "TRUE" << int(AppInitRunEventLoop);
    }

    void terminateAppPreparesNothing()
    {
        QFETCH(QString, value);
        QFETCH(int, initCode);
        // The exit-code file is read in both rows, and its "=" survives because only the first "="
        // splits.
        TestApplication application({"--terminate-app", value, "--exit-code-file=/tmp/a=b"});
        QCOMPARE(int(application.initialize(nullptr)), initCode);
        QCOMPARE(application.getExitCodeFilePath(), QString("/tmp/a=b"));
        if (initCode == AppInitTerminate) {
            // On termination no mode is chosen: getAppMode throws a const char*, the window
            // records no calls and no launch mode is stored.
            QVERIFY_EXCEPTION_THROWN(application.getAppMode(), CStringException);
            QVERIFY(application.calls.isEmpty());
            QCOMPARE(storedSetting("app_launchMode"), QString());
        }
    }

    void modeIsUndefinedUntilInitialized()
    {
        TestApplication application;
        // Before initialize, getAppMode throws and there is no main window.
        QVERIFY_EXCEPTION_THROWN(application.getAppMode(), CStringException);
        QVERIFY(!application.getMainWindow());
    }

    void standaloneFiles_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("initCode");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("windowShown");

        QTest::newRow("no file") << QStringList{} << true << int(AppInitRunEventLoop)
                                 << QStringList{"createMainWindow"} << true;
        // "x.png" is dropped as unsupported, while the capital ".JPG" is accepted. The single file
        // left goes through a reset, a single open and setupControlsState 1.
        QTest::newRow("unsupported dropped, capital extension kept")
            << QStringList{"x.png", "/p/b.JPG"} << true << int(AppInitFilesOpened)
            << QStringList{"createMainWindow", "doResetBeforeOpen", "doOpenFile /p/b.JPG", "setupControlsState 1"}
            << true;
        // When the open fails, initialize returns AppInitFailed and the window is never shown.
        QTest::newRow("failed open: window never shown")
            << QStringList{"/p/a.tif"} << false << int(AppInitFailed)
            << QStringList{"createMainWindow", "doResetBeforeOpen", "doOpenFile /p/a.tif"} << false;
        // More than one supported file skips the reset and goes to one batch-open call with all
        // the paths.
        QTest::newRow("several supported files go to the batch open")
            << QStringList{"/p/a.jpeg", "/p/b.TIFF"} << true << int(AppInitFilesOpened)
            << QStringList{"createMainWindow", "doOpenFilesInBatchMode /p/a.jpeg /p/b.TIFF"} << true;
    }

    void standaloneFiles()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, opens);
        QFETCH(int, initCode);
        QFETCH(QStringList, calls);
        QFETCH(bool, windowShown);

        TestApplication application(files);
        // Sets whether the recorded doOpenFile reports success.
        application.windowOpenSucceeds = opens;
        QCOMPARE(int(application.initialize(nullptr)), initCode);
        QCOMPARE(application.calls, calls);
        QCOMPARE(application.window && application.window->isVisible(), windowShown);
        // isStartedWithFiles follows whether any file argument was given, even one that was
        // dropped or failed to open.
        QCOMPARE(application.isStartedWithFiles(), !files.isEmpty());
        // A window that is shown comes up maximized.
        if (windowShown)
            QVERIFY(application.window->windowState() & Qt::WindowMaximized);
    }

    void lightroomLaunch_data()
    {
        QTest::addColumn<QStringList>("commandLine");
        QTest::addColumn<int>("initCode");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("saveDialog");

        QTest::newRow("one file")
            << QStringList{"--plugin-name=lightroom", "/p/a.jpg"} << int(AppInitRunEventLoop)
            << QStringList{"createMainWindow", "doResetBeforeOpen", "doOpenFile /p/a.jpg", "setupControlsState 1"}
            << true;
        // With no file arguments, the "--process-image" path is opened. "--no-save-dialog True"
        // turns the save dialog off even with a capital T.
        QTest::newRow("process-image used without file arguments")
            << QStringList{"--plugin-name=aperture", "--process-image", "/p/a.tif", "--no-save-dialog", "True"}
            << int(AppInitRunEventLoop)
            << QStringList{"createMainWindow", "doResetBeforeOpen", "doOpenFile /p/a.tif", "setupControlsState 1"}
            << false;
        // A trailing "--process-image" stores no value, and the open is made with an empty path.
        QTest::newRow("process-image without value opens an empty path")
            << QStringList{"--plugin-name=lightroom", "--process-image"} << int(AppInitRunEventLoop)
            << QStringList{"createMainWindow", "doResetBeforeOpen", "doOpenFile ", "setupControlsState 1"} << true;
        // Lightroom with two files only reports the multiple selection and returns AppInitFailed
        // without creating the window.
        QTest::newRow("two files are refused")
            << QStringList{"--plugin-name=lightroom", "/p/a.jpg", "/p/b.jpg"} << int(AppInitFailed)
            << QStringList{"initLRwithMultipleSelection /p/a.jpg /p/b.jpg"} << true;
        // "TRUE" turns batch mode on here, unlike "--terminate-app". One file is enough, and the
        // recorded call lists the files, then "/", then the session.
        QTest::newRow("batch mode in capitals, even with one file")
            << QStringList{"--plugin-name=lightroom", "--batch-mode=TRUE", "--session", "s1", "/p/a.jpg"}
            << int(AppInitFailed) << QStringList{"startBatch /p/a.jpg / s1"} << true;
        // With "--select-preset=1" and no files, the batch starts from the preset selection and
        // records only the session.
        QTest::newRow("batch mode with a preset selection")
            << QStringList{"--plugin-name=lightroom", "--batch-mode=true", "--select-preset=1", "--session=s2"}
            << int(AppInitFailed) << QStringList{"startBatchWithPresetSelection s2"} << true;
    }

    void lightroomLaunch()
    {
        QFETCH(QStringList, commandLine);
        QFETCH(int, initCode);
        QFETCH(QStringList, calls);
        QFETCH(bool, saveDialog);

        TestApplication application(commandLine);
        QCOMPARE(int(application.initialize(nullptr)), initCode);
        QCOMPARE(application.calls, calls);
        QCOMPARE(application.isSaveDialogEnabled(), saveDialog);
        // False in every row here, even when file arguments are given.
        QVERIFY(!application.isStartedWithFiles());
    }

    void resultFileOnlyForLightroomAndAperture_data()
    {
        QTest::addColumn<QString>("pluginName");
        QTest::addColumn<bool>("kept");
        // The result XML path is kept for "lightroom" and "aperture". An empty plugin name means
        // Standalone, where the path is left empty.
        QTest::newRow("lightroom") << "lightroom" << true;
        QTest::newRow("aperture") << "aperture" << true;
        QTest::newRow("standalone") << "" << false;
    }

    void resultFileOnlyForLightroomAndAperture()
    {
        QFETCH(QString, pluginName);
        QFETCH(bool, kept);
        TestApplication application({"--plugin-name", pluginName, "--app-result-xml-file-path=/tmp/r.xml", "a.jpg"});
        application.initialize(nullptr);
        QCOMPARE(application.getResultXmlFilePath(), kept ? QString("/tmp/r.xml") : QString());
    }

    // The application is found through its Qt interface; the window it built
    // is its main window and goes with it, and so do the shared texts.
    void applicationObjectOwnsItsWindowAndTexts()
    {
        // A QPointer turns null when its widget is deleted, so it shows whether the window went
        // away with the application.
        QPointer<QWidget> window;
        {
            TestApplication application;
            // Constructing TestApplication makes it the QCoreApplication instance, reachable
            // through its Qt interface.
            QCOMPARE(qobject_cast<IApplicationInterface*>(QCoreApplication::instance()),
                     static_cast<IApplicationInterface*>(&application));
            // The constructor itself installs the custom style, the organisation and application
            // names, the shared texts, the point pixmaps and a window icon.
            QVERIFY(qobject_cast<CustomWindowsStyle*>(QApplication::style()));
            QCOMPARE(QCoreApplication::organizationName(), QString("Orvo Labs"));
            QCOMPARE(QCoreApplication::applicationName(), QString("Orvo Lumaro 2"));
            QVERIFY(g_globalStrings);
            const LinePointPixmaps* nodes = application.linePointPixmaps();
            QVERIFY(!nodes->normal.isNull() && !nodes->pressed.isNull());
            QVERIFY(!nodes->hovered.isNull() && !nodes->focused.isNull());
            // The pressed pixmap must differ from the normal one.
            QVERIFY(nodes->normal.toImage() != nodes->pressed.toImage());
            QVERIFY(!QApplication::windowIcon().isNull());
            // The window exists only after initialize.
            application.initialize(nullptr);
            QCOMPARE(application.getMainWindow(), static_cast<IMainWindowInterface*>(application.window));
            QCOMPARE(qobject_cast<IMainWindowInterface*>(application.window),
                     static_cast<IMainWindowInterface*>(application.window));
            window = application.window;
        }
        // Leaving the scope destroys the application; its window is deleted and g_globalStrings is
        // cleared.
        QVERIFY(window.isNull());
        QVERIFY(!g_globalStrings);
    }
};

int main(int argc, char** argv)
{
    // No application object is made here, because each test constructs its own TestApplication,
    // which becomes QCoreApplication::instance().
    TestLaunchModes tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_launchModes.moc"
