// The main window of a standalone run, in process: its menus, tool bar,
// tool tips and shortcuts, opening (with the size limit read from the file's
// header), saving through the save options, rotation, its part of the
// correction state, the stored dock arrangement and the screen modes.

#include "dialogDriver.h"
#include "pictureHeaders.h"
#include "scriptedAnswers.h"
#include "testPictures.h"
#include "tst_mainWindowCrop.h"
#include "tst_mainWindowDistortion.h"
#include "tst_mainWindowGeometry.h"
#include "tst_mainWindowNavigation.h"
#include "tst_mainWindowOnline.h"
#include "tst_mainWindowPreview.h"
#include "tst_mainWindowSnapshots.h"
#include "tst_preferencesDlg.h"
#include "windowTestApplication.h"

#include "mainWindow.h"

#include "mixpanelStatisticSender/mixpanelStatisticHandler.h"
#include "processEngine/processEngine.h"
#include "recentFiles/recentFiles.h"
#include "utilsDll/photoshopDataStructure.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"

#include <QAction>
#include <QDockWidget>
#include <QLocalServer>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <QtTest>

using ORVO_lmrv2::CScripting;

namespace {

// Expected texts shared by several refusal rows below; they must match the window's messages
// character for character.
const QString kRefusal = QStringLiteral("Sorry, file could not be opened");
const QString kCmykRefusal =
    QStringLiteral("Sorry, pictures in CMYK colours cannot be opened. Please convert the picture to RGB and try again.");
const QString kNotSupported = QStringLiteral("Sorry, but this file type is not supported. Please, try again.");

// Fails when the file cannot be opened for writing or when fewer bytes are written than given.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The object names along a widget's actions, "|" for a separator.
QStringList actionNames(const QWidget* widget)
{
    QStringList names;
    for (const QAction* action : widget->actions()) {
        // A widget placed on a tool bar is named by its default widget (empty when it has none),
        // which is why the tool bar's expected list holds entries such as "widget".
        if (action->isSeparator())
            names.append("|");
        else if (const auto* placed = qobject_cast<const QWidgetAction*>(action))
            names.append(placed->defaultWidget() ? placed->defaultWidget()->objectName() : QString());
        else
            names.append(action->objectName());
    }
    return names;
}

// The index must come from nextBoxIndex taken before the action, so that only a box the action
// itself raised is matched.
bool boxShown(const QString& text, int index)
{
    return CScripting::getInstance()->isMessageBoxShown(text, index);
}

} // namespace

// The slots run in the order they are declared, against one window and one engine: a picture
// opened in anOpenedPictureIsShownAndRemembered stays loaded, and the corrections made to it stay
// applied, until closingTheFileReturnsToTheStartPage, so moving or removing slots changes what the
// later ones see.
class TestMainWindow : public QObject
{
    Q_OBJECT

    CMainWindow* m_window = nullptr;
    CProcessEngine* m_engine = nullptr;
    QTemporaryDir m_dir;
    QString m_picture;

    // Finds a child by object name and gives null when none exists; the slots dereference the
    // result directly, so a renamed widget fails with a crash rather than a failed check.
    template <typename T>
    T* child(const char* name)
    {
        return m_window->findChild<T*>(name);
    }

    // Same lookup for actions; null when no action carries the name.
    QAction* action(const QString& name) { return m_window->findChild<QAction*>(name); }

    // Opens through File > Open as the user does; waits until the controls came back.
    bool openThroughMenu(const QString& path)
    {
        // Sets the path that the open dialog answers with, so saveOldAndOpenNewFile opens it
        // without any user input.
        ORVO_lmrv2::CNativeDialogs::getInstance()->setOpenFileName(path);
        const bool opened = m_window->saveOldAndOpenNewFile();
        // Waits even after a refused open, so that the next step always starts from an idle engine
        // and an enabled tool bar.
        waitUntilIdle();
        return opened;
    }

    // The offscreen platform gives the activation back to no window once a
    // modal dialog has closed, and activates a window only when it shows.
    void activate()
    {
        // Hiding and showing again makes the platform activate the window anew; the later steps
        // need it active for focus and mouse clicks.
        m_window->hide();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        QApplication::setActiveWindow(m_window);
        QTRY_VERIFY(m_window->isActiveWindow());
    }

    void waitUntilIdle()
    {
        // Without a picture a module's parameter change stays queued for the next
        // picture, so only a loaded picture's queue has to run dry.
        QTRY_VERIFY_WITH_TIMEOUT(!m_engine->isProcessingActive()
                                     && (!m_engine->isPictureLoaded() || !m_engine->hasTasksForProcessing()),
                                 60000);
        // The tool bar being enabled again is taken as the sign that the window's controls are
        // back.
        QTRY_VERIFY_WITH_TIMEOUT(child<QToolBar>("toolBar")->isEnabled(), 10000);
    }

public:
    TestMainWindow(CMainWindow* window, CProcessEngine* engine) : m_window(window), m_engine(engine) {}

private slots:
    void initTestCase()
    {
        QVERIFY(m_window);
        m_picture = m_dir.filePath("a.jpg");
        QVERIFY(writeTestPicture(m_picture, TestPicture()));
    }

    void menusHoldTheirActionsInOrder_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("file") << "menu_File" << "F&ile"
                              << QStringList{"action_Open", "actionRecent_images", "|", "action_Save",
                                             "actionSave_As", "|", "action_Close", "|", "action_Exit"};
        QTest::newRow("edit") << "menu_Edit" << "&Edit"
                              << QStringList{"actionUndo", "actionRedo", "|", "actionTake_Snapshot",
                                             "actionRestore_Snapshot", "|", "actionRotate_Left",
                                             "actionRotate_Right", "|", "action_Preferences"};
        QTest::newRow("display") << "menu_Display" << "&Display"
                                 << QStringList{"actionFull_Screen", "actionHide_Controls", "|", "actionGridOverlay"};
        QTest::newRow("help") << "menu_Help" << "He&lp"
                              << QStringList{"actionOnline_User_Guide", "actionGetting_started",
                                             "actionVisit_web_site", "|", "actionCheck_for_updates", "|",
                                             "actionAbout"};
    }

    // Each menu's title and its entries, separators included, must match in order.
    void menusHoldTheirActionsInOrder()
    {
        QFETCH(QString, menu);
        QFETCH(QString, title);
        QFETCH(QStringList, entries);
        QMenu* shown = child<QMenu>(qPrintable(menu));
        QVERIFY(shown);
        QCOMPARE(shown->title(), title);
        QCOMPARE(actionNames(shown), entries);
        // Every menu command also belongs to the window, so its key works
        // while the menu bar is hidden.
        for (QAction* entry : shown->actions())
            QVERIFY2(entry->isSeparator() || m_window->actions().contains(entry), qPrintable(entry->objectName()));
    }

    void toolBarHoldsItsToolsInOrder()
    {
        // Order matters, separators included; each "widget" entry is a placed widget whose object
        // name is "widget".
        QCOMPARE(actionNames(child<QToolBar>("toolBar")),
                 (QStringList{"actionToolBarOpen", "actionToolBarSaveAs", "|", "actionViewSingle", "actionViewDouble",
                              "|", "actionFit", "actionZoom_Default", "widget", "|", "actionToggleGridOverlay",
                              "actionFastPreview", "actionHandTool", "|", "widget", "widget", "|",
                              "actionRotate_Left", "actionRotate_Right"}));
        QCOMPARE(child<QToolBar>("toolBar")->iconSize(), QSize(34, 34));
        QCOMPARE(child<QToolBar>("toolBar")->height(), 41);
        // The full-screen button sits on the tool bar, 6 pixels from its right and 7 from its bottom.
        QToolButton* fullScreen = child<QToolButton>("fullScreenButton");
        QVERIFY(fullScreen);
        QCOMPARE(fullScreen->parentWidget(), child<QToolBar>("toolBar"));
        // geometry().right() is the last pixel column, so adding 1 gives the button's right edge:
        // on a tool bar 1000 pixels wide it must end at 994. The bottom check works the same way
        // in rows.
        QCOMPARE(fullScreen->geometry().right() + 1, child<QToolBar>("toolBar")->width() - 6);
        QCOMPARE(fullScreen->geometry().bottom() + 1, child<QToolBar>("toolBar")->height() - 7);
        // The bottom tool bar stays hidden but holds the bottom widget.
        QVERIFY(!child<QToolBar>("bottomToolBar")->isVisible());
        QCOMPARE(child<QWidget>("bottomWidget")->parentWidget(), child<QToolBar>("bottomToolBar"));
    }

    void toolTipsNameTheirKeys_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("toolTip");
        // Each tool tip names its key in brackets; both grid actions share one text.
        QTest::newRow("fit") << "actionFit" << "Fit to screen (F3)";
        QTest::newRow("zoom") << "actionZoom_Default" << "Zoom to 100% (F4)";
        QTest::newRow("pointer") << "actionFastPreview" << "Pointer tool (B)";
        QTest::newRow("hand") << "actionHandTool" << "Hand tool (H)";
        QTest::newRow("grid") << "actionGridOverlay" << "Toggle Grid overlay (G)";
        QTest::newRow("grid button") << "actionToggleGridOverlay" << "Toggle Grid overlay (G)";
        QTest::newRow("crop") << "actionCrop" << "Crop (C)";
        QTest::newRow("rotate left") << "actionRotate_Left" << "Rotate Left (Ctrl+L)";
        QTest::newRow("open") << "actionToolBarOpen" << "Open (Ctrl+O)";
        QTest::newRow("save as") << "actionToolBarSaveAs" << "Save As (Ctrl+S)";
        QTest::newRow("single") << "actionViewSingle"
                                << "Display corrected and initial image one behind the other (Press \"Ctrl+D\" to toggle)";
        QTest::newRow("double") << "actionViewDouble" << "Display corrected and initial image side by side";
    }

    void toolTipsNameTheirKeys()
    {
        QFETCH(QString, name);
        QFETCH(QString, toolTip);
        QCOMPARE(action(name)->toolTip(), toolTip);
    }

    void commandsHaveTheirShortcuts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("keys");
        QTest::newRow("open") << "action_Open" << "Ctrl+O";
        QTest::newRow("save has none") << "action_Save" << "";
        QTest::newRow("save as") << "actionSave_As" << "Ctrl+S";
        QTest::newRow("close") << "action_Close" << "Ctrl+W";
        QTest::newRow("exit") << "action_Exit" << "Ctrl+Q";
        QTest::newRow("undo") << "actionUndo" << "Ctrl+Z";
        QTest::newRow("redo") << "actionRedo" << "Ctrl+Y";
        QTest::newRow("preferences") << "action_Preferences" << "Ctrl+Shift+P";
        QTest::newRow("full screen") << "actionFull_Screen" << "F11";
        QTest::newRow("controls") << "actionHide_Controls" << "P";
        QTest::newRow("user guide") << "actionOnline_User_Guide" << "F1";
        QTest::newRow("fit") << "actionFit" << "F3";
        QTest::newRow("rotate right") << "actionRotate_Right" << "Ctrl+R";
    }

    void commandsHaveTheirShortcuts()
    {
        QFETCH(QString, name);
        QFETCH(QString, keys);
        // PortableText gives the same spelling on every platform; a command without a shortcut
        // gives an empty string, as for Save.
        QCOMPARE(action(name)->shortcut().toString(QKeySequence::PortableText), keys);
    }

    // Starting and saving are reported as usage events.
    void usageEventsGoToTheStatisticsHandler()
    {
        // The statistics handler is looked up among the application object's children.
        auto* statistics = qApp->findChild<MixpanelStatisticHandler*>();
        QVERIFY(statistics);
        // A connection that exists can be taken away; it is made again at once.
        QVERIFY(disconnect(m_window, &CMainWindow::firstTimeShowed, statistics,
                           &MixpanelStatisticHandler::sendSessionStartedStatistics));
        connect(m_window, &CMainWindow::firstTimeShowed, statistics, &MixpanelStatisticHandler::sendSessionStartedStatistics);
        QVERIFY(disconnect(m_window, &CMainWindow::imageSaved, statistics, &MixpanelStatisticHandler::sendImageSavedStatistics));
        connect(m_window, &CMainWindow::imageSaved, statistics, &MixpanelStatisticHandler::sendImageSavedStatistics);
    }

    void theStartPageOffersOnlyWhatNeedsNoPicture()
    {
        // On start no picture is loaded: the recent files page is current and every command that
        // needs a picture is off.
        QCOMPARE(child<QStackedWidget>("stackedWidget")->currentWidget(), child<QWidget>("recentFilesPage"));
        for (const char* off : {"action_Save", "action_Close", "actionTake_Snapshot", "actionRestore_Snapshot",
                                "actionUndo", "actionRedo", "actionViewSingle", "actionViewDouble", "actionSave_As",
                                "actionRotate_Left"})
            QVERIFY2(!action(off)->isEnabled(), off);
        QVERIFY(!child<QPushButton>("saveButton")->isEnabled());
        QVERIFY(action("actionFastPreview")->isChecked());
        QVERIFY(action("actionViewSingle")->isChecked());
        // The crash command exists but is not visible.
        QVERIFY(!action("actionMake_Crash")->isVisible());
        QCOMPARE(m_window->windowTitle(), QString("Orvo Lumaro 2"));
        // The expected GUID is the exact text of the window's GUID property.
        QCOMPARE(m_window->property("GUID").toString(), QString("{7881163E-DE7F-4976-9E1A-4A4BEAFA2F92}"));
    }

    void pictureSizeLimit_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("tooBig");
        // 6000 × 4000 = 24,000,000 is the largest accepted count, and one column more gives
        // 24,004,000, which is too big.
        QTest::newRow("exactly 24 million") << QSize(6000, 4000) << false;
        QTest::newRow("one column more") << QSize(6001, 4000) << true;
        // 65536 × 65536 = 2^32 becomes 0 in a 32-bit product, and 50000 × 50000 = 2,500,000,000
        // becomes negative in a signed 32-bit one; both must still count as too big, so the check
        // must not rest on a 32-bit product.
        QTest::newRow("32-bit product wraps to 0") << QSize(65536, 65536) << true;
        QTest::newRow("32-bit product turns negative") << QSize(50000, 50000) << true;
        QTest::newRow("small") << QSize(640, 480) << false;
    }

    void pictureSizeLimit()
    {
        QFETCH(QSize, size);
        QFETCH(bool, tooBig);
        QCOMPARE(CMainWindow::isImageTooBig(size), tooBig);
    }

    void fileCheckReadsNameAndHeader_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        // The extension is matched whatever its case, yet a .png name is refused even with JPEG
        // contents, so both the name and the header must pass.
        QTest::newRow("JPG in capitals") << "photo.JPG" << jpegStating(64, 48) << true;
        QTest::newRow("TIFF in capitals") << "scan.TIFF" << tiffStating(64, 48) << true;
        QTest::newRow("Tif") << "x.Tif" << tiffStating(64, 48) << true;
        QTest::newRow("png") << "photo.png" << jpegStating(64, 48) << false;
        QTest::newRow("CMYK") << "print.tif" << tiffStating(64, 48, TiffSeparated) << false;
        QTest::newRow("palette") << "indexed.tif" << tiffStating(64, 48, TiffPalette) << false;
        QTest::newRow("not a picture") << "text.jpg" << QByteArray("plain text") << false;
        // Too big is the open's refusal, not the file check's.
        QTest::newRow("huge header") << "huge.tif" << tiffStating(65536, 65536) << true;
    }

    void fileCheckReadsNameAndHeader()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accepted);
        const QString path = m_dir.filePath(name);
        QVERIFY(writeBytes(path, bytes));
        // Only the name and the header are read here; decoding and the size limit come later, at
        // the open.
        QCOMPARE(m_window->isSupportedImageFile(path), accepted);
    }

    void refusedOpensLeaveTheStartPage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // Each refused open must show its own message: sizes over the limit give the general
        // refusal, CMYK contents give the CMYK text in both formats, and palette or unreadable
        // contents give the unsupported type text.
        QTest::newRow("65536 x 65536") << "wraps.tif" << tiffStating(65536, 65536) << kRefusal;
        QTest::newRow("50000 x 50000") << "negative.jpg" << jpegStating(50000, 50000) << kRefusal;
        QTest::newRow("6001 x 4000") << "over.jpg" << jpegStating(6001, 4000) << kRefusal;
        QTest::newRow("CMYK") << "cmyk.tif" << tiffStating(64, 48, TiffSeparated) << kCmykRefusal;
        QTest::newRow("CMYK JPEG") << "cmyk.jpg" << jpegStating(64, 48, true) << kCmykRefusal;
        QTest::newRow("transparency") << "alpha.tif" << tiffStating(64, 48, TiffRgb, true)
                                      << QStringLiteral("Sorry, pictures with a transparency channel cannot be opened. "
                                                        "Please save the picture without it and try again.");
        QTest::newRow("palette") << "indexed.tif" << tiffStating(64, 48, TiffPalette) << kNotSupported;
        QTest::newRow("broken") << "broken.jpg" << QByteArray("\xFF\xD8\xFF no picture") << kNotSupported;
    }

    void refusedOpensLeaveTheStartPage()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString path = m_dir.filePath(name);
        QVERIFY(writeBytes(path, bytes));
        const int box = nextBoxIndex();
        // openThroughMenu also waits until idle, so the checks below see the state after the
        // refusal.
        QVERIFY(!openThroughMenu(path));
        QVERIFY(boxShown(message, box));
        QVERIFY(!m_engine->isPictureLoaded());
        // After a refusal the start page, the bare title and the disabled view commands must all
        // stay as before.
        QCOMPARE(child<QStackedWidget>("stackedWidget")->currentWidget(), child<QWidget>("recentFilesPage"));
        QCOMPARE(m_window->windowTitle(), QString("Orvo Lumaro 2"));
        QVERIFY(!action("actionViewSingle")->isEnabled());
    }

    // The file is cut short after the reduced decode the picture opened from,
    // before its whole decode: the picture is closed, and the user is told.
    void aPictureWhoseWholeDecodeFailsIsClosed()
    {
        TestPicture wide;
        wide.width = 2100;
        wide.height = 1400;
        const QString path = m_dir.filePath("cut.jpg");
        QVERIFY(writeTestPicture(path, wide));
        QObject cutter;
        // The cutter object is the connection's context: it is destroyed when this slot ends,
        // which removes the connection, so later opens are not cut short.
        connect(m_engine, &CProcessEngine::fileOpenCompleated, &cutter, [&] {
            QFile file(path);
            // Halves the file once the first open step has completed, so only the whole decode
            // that follows reads a broken file.
            QVERIFY(file.resize(file.size() / 2));
        });
        QSignalSpy whole(m_engine, &CProcessEngine::wholePictureLoaded);
        const int box = nextBoxIndex();
        QVERIFY(openThroughMenu(path));
        // Up to 60 seconds for the whole decode to report; its first argument must be false.
        QTRY_COMPARE_WITH_TIMEOUT(whole.count(), 1, 60000);
        QCOMPARE(whole.first().at(0).toBool(), false);
        QVERIFY(boxShown(kRefusal, box));
        QVERIFY(!m_engine->isPictureLoaded());
        QCOMPARE(child<QStackedWidget>("stackedWidget")->currentWidget(), child<QWidget>("recentFilesPage"));
        QCOMPARE(m_window->windowTitle(), QString("Orvo Lumaro 2"));
        QVERIFY(!action("actionSave_As")->isEnabled());
        // A picture closed this way must not be added to the recent files.
        QVERIFY(!child<CRecentFiles>("recentFilesMenu")->getRecentFiles().contains(path));
        waitUntilIdle();
    }

    void anEmptyPathIsReported()
    {
        const int box = nextBoxIndex();
        // Both arguments are empty; the open fails and says why.
        QVERIFY(!m_window->openFile(QString(), QString()));
        QVERIFY(boxShown("File path is empty", box));
        waitUntilIdle();
    }

    void anOpenedPictureIsShownAndRemembered()
    {
        // This picture stays loaded for the slots that follow, up to
        // closingTheFileReturnsToTheStartPage.
        QVERIFY(openThroughMenu(m_picture));
        QVERIFY(m_engine->isPictureLoaded());
        QCOMPARE(m_window->windowTitle(), QString("Orvo Lumaro 2 - a.jpg"));
        // Page 0 of the stacked widget is the picture page.
        QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 0);
        QCOMPARE(child<CRecentFiles>("recentFilesMenu")->getRecentFiles().first(), m_picture);
        for (const char* on : {"action_Close", "actionSave_As", "actionToolBarSaveAs", "actionRotate_Left",
                               "actionRotate_Right", "actionViewSingle", "actionViewDouble"})
            QVERIFY2(action(on)->isEnabled(), on);
        // Save stays off until the picture has been changed; Save As is on at once.
        QVERIFY(!action("action_Save")->isEnabled());
        QVERIFY(!m_window->isSaveEnabled());
    }

    void savingAsksForTheOptionsOfTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("dialogTitle");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("formatName");
        // The extension picks the options dialog whatever its case; the name carried by imageSaved
        // is "JPG" even for a .JPEG file.
        QTest::newRow("JPEG") << "out.JPEG" << "JPEG Options" << true << "JPG";
        QTest::newRow("TIFF") << "out.tif" << "TIFF Options" << true << "TIFF";
        // When the dialog is rejected no file is written, imageSaved is not emitted, and no error
        // box may appear.
        QTest::newRow("cancelled") << "cancelled.jpg" << "JPEG Options" << false << "";
    }

    void savingAsksForTheOptionsOfTheName()
    {
        QFETCH(QString, name);
        QFETCH(QString, dialogTitle);
        QFETCH(bool, accept);
        QFETCH(QString, formatName);
        QSignalSpy saved(m_window, &CMainWindow::imageSaved);
        QString title;
        // The driver answers the options dialog that doSaveFile opens and records its title for
        // the check below.
        DialogDriver driver([&](QDialog& dialog) {
            title = dialog.windowTitle();
            if (accept)
                dialog.accept();
            else
                dialog.reject();
        });
        const int box = nextBoxIndex();
        const QString target = m_dir.filePath(name);
        QCOMPARE(m_window->doSaveFile(target, -1), accept);
        QCOMPARE(title, dialogTitle);
        // Accepting must write the file; rejecting must leave no file behind.
        QCOMPARE(QFile::exists(target), accept);
        QCOMPARE(saved.count(), accept ? 1 : 0);
        if (accept)
            QCOMPARE(saved.at(0).at(0).toString(), formatName);
        QVERIFY(!CScripting::getInstance()->isMessageBoxShown(
            "The file could not be saved. Please check that you have the required permissions.", box));
    }

    void aFailedSaveIsReported()
    {
        DialogDriver driver([](QDialog& dialog) { dialog.accept(); });
        const int box = nextBoxIndex();
        // A target inside a folder that does not exist must fail with the permissions message,
        // even though the options dialog was accepted.
        QVERIFY(!m_window->doSaveFile(m_dir.filePath("missing folder/out.jpg"), -1));
        QVERIFY(boxShown("The file could not be saved. Please check that you have the required permissions.", box));
        const int emptyBox = nextBoxIndex();
        // An empty target fails with the same message, in a box of its own.
        QVERIFY(!m_window->doSaveFile(QString(), -1));
        QVERIFY(boxShown("The file could not be saved. Please check that you have the required permissions.",
                         emptyBox));
    }

    void saveFollowsTheChangedPicture()
    {
        // The changed flag switches Save, the save button and Take Snapshot together, and turning
        // it back off disables Save again.
        m_window->setPictureChanged(true);
        QVERIFY(action("action_Save")->isEnabled());
        QVERIFY(child<QPushButton>("saveButton")->isEnabled());
        QVERIFY(action("actionTake_Snapshot")->isEnabled());
        m_window->setPictureChanged(false);
        QVERIFY(!action("action_Save")->isEnabled());
        QVERIFY(!m_window->isSaveEnabled());
    }

    void rotationAsksOnlyWhenCorrectionsWouldBeLost()
    {
        // Rotation must wait for the engine to be idle, or it would run over work still queued
        // from the earlier slots.
        waitUntilIdle();
        m_window->onRotateRight();
        waitUntilIdle();
        // One turn to the right makes the rotation read 1.
        QCOMPARE(m_engine->getCurrentImageRotation(), 1);

        // An active keystoning correction is what makes the next rotation ask first.
        m_engine->onCEPropertyBoolChanged("KeystoningActive", true);
        m_engine->onCEPropertyFloatChanged("KeystoningHorizon", 3.0f);
        waitUntilIdle();
        // A question without a queued answer would end this test program: the
        // rotation above asked none, this one takes the queued No.
        ORVO_lmrv2::CMessageBox::sp_instance->setRotateQuestion(false);
        m_window->onRotateLeft();
        waitUntilIdle();
        QVERIFY(m_engine->isAnyCorrectionApplyed(true));
        // With No, the turn is not made: the correction is kept and the rotation still reads 1.
        QCOMPARE(m_engine->getCurrentImageRotation(), 1);
    }

    void theGridTextFlipsWithEveryToggle()
    {
        QAction* grid = action("actionGridOverlay");
        QCOMPARE(grid->text(), QString("Show Grid overlay"));
        // Either grid action flips the menu entry's text, so the menu text follows the tool bar
        // button too.
        action("actionToggleGridOverlay")->trigger();
        QCOMPARE(grid->text(), QString("Hide Grid overlay"));
        grid->trigger();
        QCOMPARE(grid->text(), QString("Show Grid overlay"));
    }

    void theViewPageAndFocusTravelInTheState()
    {
        m_window->onViewDouble();
        QWidget* focused = child<QWidget>("graphicsViewDAfter");
        activate();
        focused->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), focused);
        // The state taken here holds the double view page and the focused widget.
        const QByteArray doubleState = m_window->serializeUI();

        m_window->onViewSingle();
        child<QWidget>("graphicsViewSingle")->setFocus();
        QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 0);
        // Restoring must bring back the double view page and its check marks, and move the focus
        // back to the widget that held it.
        m_window->deserializeUI(doubleState);
        QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 1);
        QVERIFY(action("actionViewDouble")->isChecked());
        QVERIFY(!action("actionViewSingle")->isChecked());
        QTRY_COMPARE(QApplication::focusWidget(), focused);

        // A stored focus whose widget is gone (here: another name) leaves the focus alone.
        QByteArray stale;
        // A state written by hand in the same layout: the leading 0 must bring back the single
        // view page, and the focus entry carries the right widget pointer but a different object
        // name.
        QDataStream stream(&stale, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_4_8);
        QMap<QString, QVariant> focus{{"focusWidget", quint64(reinterpret_cast<quintptr>(focused))},
                                      {"focusWidgetObjectName", QString("someOtherWidget")}};
        stream << qint32(0) << focus;
        child<QWidget>("graphicsViewSingle")->setFocus();
        m_window->deserializeUI(stale);
        QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 0);
        // Because the stored name does not match, the focus stays where it was set just before.
        QTRY_COMPARE(QApplication::focusWidget(), child<QWidget>("graphicsViewSingle"));
        QCOMPARE(m_window->id(), QString("MainWindow"));
    }

    void controlsHideAndShowTogether()
    {
        QAction* controls = action("actionHide_Controls");
        QCOMPARE(controls->text(), QString("&Hide Controls"));
        // One trigger hides both docks; the command's text, its tool tip and the strip's arrow all
        // switch to "show".
        controls->trigger();
        QVERIFY(child<QDockWidget>("dockWidgetSettings")->isHidden());
        QVERIFY(child<QDockWidget>("dockWidgetLoupe")->isHidden());
        QCOMPARE(controls->text(), QString("&Show Controls"));
        QCOMPARE(controls->toolTip(), QString("Show Controls"));
        QVERIFY(child<QToolButton>("settingsExpandCollapseButton")->styleSheet().contains("show-arrow.png"));
        controls->trigger();
        QVERIFY(!child<QDockWidget>("dockWidgetSettings")->isHidden());
        QCOMPARE(controls->text(), QString("&Hide Controls"));
        QVERIFY(child<QToolButton>("settingsExpandCollapseButton")->styleSheet().contains("hide-arrow.png"));

        // The expand strip flips the docked docks.
        activate();
        QTest::mouseClick(child<QToolButton>("settingsExpandCollapseButton"), Qt::LeftButton);
        QVERIFY(child<QDockWidget>("dockWidgetSettings")->isHidden());
        QTest::mouseClick(child<QToolButton>("settingsExpandCollapseButton"), Qt::LeftButton);
        QVERIFY(!child<QDockWidget>("dockWidgetSettings")->isHidden());
    }

    void theBackgroundFollowsTheStoredGrey()
    {
        // One stored value serves as all three colour channels: 120 becomes rgb(120, 120, 120).
        ORVO_lmrv2::setSettingsValue(ORVO_lmrv2::kSceneBackgroundColorKey, 120);
        m_window->setBackgroundColor();
        const QString style = child<QStackedWidget>("stackedWidget")->styleSheet();
        QVERIFY(style.contains("background-color: rgb(120, 120, 120)"));
        QVERIFY(style.startsWith("QMainWindow#MainWindow QStackedWidget, QWidget#page_3"));
        // No placeholder may be left unfilled in the style sheet.
        QVERIFY(!style.contains("%1"));
    }

    void theDockArrangementSurvivesTheWindow()
    {
        // Loupe floating and hidden, settings docked and visible.
        QDockWidget* loupe = child<QDockWidget>("dockWidgetLoupe");
        // saveSettings reads the current dock arrangement, so the loupe must already be floating
        // and hidden when it runs.
        loupe->setFloating(true);
        loupe->hide();
        m_window->saveSettings();
        QVERIFY(ORVO_lmrv2::getSettingsValue("app_settingWidgetVisible").toBool());
        QVERIFY(!ORVO_lmrv2::getSettingsValue("app_floatingWidgetVisible").toBool());
        // The window is expected on screen 0.
        QCOMPARE(ORVO_lmrv2::getSettingsValue("app_mwScreenNumber").toInt(), 0);

        QMap<int, QString> positions;
        // The stored state is a map read with the Qt 4.8 stream layout; only the docked settings
        // dock may be listed in it, not the floating loupe.
        QDataStream stored(ORVO_lmrv2::getSettingsValue("OrvoMainWindowState").toByteArray());
        stored.setVersion(QDataStream::Qt_4_8);
        stored >> positions;
        QCOMPARE(positions.values(), QStringList{"dockWidgetSettings"});

        // Brings the loupe back docked, because the later slots use the same window.
        loupe->setFloating(false);
        loupe->show();
    }

    void fullScreenAndBack()
    {
        QAction* fullScreen = action("actionFull_Screen");
        QCOMPARE(fullScreen->text(), QString("&Full Screen"));
        fullScreen->trigger();
        QTRY_VERIFY(m_window->isFullScreen());
        // The texts in full screen and after it carry trailing spaces, and the checks compare them
        // exactly.
        QTRY_COMPARE(fullScreen->text(), QString("&Standard Display     "));
        QVERIFY(!child<QMenuBar>("menuBar")->isVisible());
        // Escape leaves full screen and brings the menu bar back.
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!m_window->isFullScreen());
        QTRY_COMPARE(fullScreen->text(), QString("&Full Screen     "));
        QVERIFY(child<QMenuBar>("menuBar")->isVisible());
        // Escape in the normal mode does nothing.
        QTest::keyClick(m_window, Qt::Key_Escape);
        QVERIFY(!m_window->isFullScreen());
    }

    void closingTheFileReturnsToTheStartPage()
    {
        // The corrections made above are discarded at the prompt.
        QVERIFY(m_window->isPictureChanged());
        queueSaveAnswers(AnswerDiscard);
        action("action_Close")->trigger();
        QVERIFY(!m_engine->isPictureLoaded());
        QCOMPARE(child<QStackedWidget>("stackedWidget")->currentWidget(), child<QWidget>("recentFilesPage"));
        QVERIFY(!action("action_Close")->isEnabled());
        QVERIFY(!action("actionViewSingle")->isEnabled());
        QCOMPARE(m_window->windowTitle(), QString("Orvo Lumaro 2"));
    }

    // The user closes a changed picture while its render runs (the close
    // waits for the render's end) and does not save it: nothing is left to
    // save, and the next open asks no question.
    void aPictureClosedDuringARenderLeavesNothingToSave()
    {
        QVERIFY(openThroughMenu(m_picture));
        m_engine->onCEPropertyBoolChanged("KeystoningActive", true);
        m_engine->onCEPropertyFloatChanged("KeystoningHorizon", 3.0f);
        waitUntilIdle();
        QVERIFY(m_window->isPictureChanged());

        QObject closer;
        bool closeQueued = false;
        // Only the first render start queues the close; closeQueued keeps later starts from
        // queuing it again.
        connect(m_engine, &CProcessEngine::processingStarted, &closer, [&] {
            if (closeQueued)
                return;
            closeQueued = true;
            // Queued behind the start of the render: the render still runs when the close comes.
            QMetaObject::invokeMethod(
                &closer, [&] { action("action_Close")->trigger(); }, Qt::QueuedConnection);
        });
        queueSaveAnswers(AnswerDiscard);
        // This change starts the render during which the close comes.
        m_engine->onCEPropertyFloatChanged("KeystoningHorizon", -2.0f);
        // Up to 60 seconds, since the close waits for the render to end.
        QTRY_VERIFY_WITH_TIMEOUT(!m_engine->isPictureLoaded(), 60000);
        QCOMPARE(child<QStackedWidget>("stackedWidget")->currentWidget(), child<QWidget>("recentFilesPage"));
        QVERIFY(!m_window->isPictureChanged());
        QVERIFY(!m_window->isSaveEnabled());

        // No answer is queued: a question here would end the run, naming itself.
        QVERIFY(openThroughMenu(m_picture));
        QVERIFY(!m_window->isPictureChanged());
        action("action_Close")->trigger();
        QVERIFY(!m_engine->isPictureLoaded());
    }

    void aHandBackWithoutPixelsFailsAndSaysSo()
    {
        // The local server stands in for the plug-in side; with no picture loaded the hand-back
        // must fail and report it.
        QLocalServer plugin;
        QVERIFY(ORVO_lmrv2::PSDataStructure::listenForProgram(plugin));
        const int box = nextBoxIndex();
        QVERIFY(!m_window->doSaveImageToPS());
        QVERIFY(boxShown("The corrected picture could not be handed back to Photoshop.", box));
        QVERIFY(!m_engine->isPictureLoaded());
    }

    void aHandBackGivesTheCorrectedPixels()
    {
        QVERIFY(openThroughMenu(m_picture));
        QLocalServer plugin;
        QVERIFY(ORVO_lmrv2::PSDataStructure::listenForProgram(plugin));
        QVERIFY(m_window->doSaveImageToPS());
        // The handed-back pixels are kept on the application object, and their size must equal the
        // engine's processed result.
        const PixelDataPtr pixels = static_cast<CBaseApplication*>(qApp)->getResultPixelData();
        QVERIFY(pixels);
        QCOMPARE(QSize(pixels->Width(), pixels->Height()), m_engine->getSizeOfProcessedResultImage());
    }

    void aHandBackAfterThePlugInIsGoneOffersASaveAs()
    {
        // The previous slot's server was destroyed when that slot ended, so the plug-in is gone
        // and the window asks whether to save instead; this No declines.
        ORVO_lmrv2::CMessageBox::sp_instance->setYesNoMessage(false);
        QVERIFY(!m_window->doSaveImageToPS());
        // The No above was taken: without the question another answer would be left over.
        ORVO_lmrv2::CMessageBox::sp_instance->setYesNoMessage(true);
        // With Yes, the save dialog answers with this path and the options dialog is accepted; the
        // hand-back still returns false, but the file is written.
        ORVO_lmrv2::CNativeDialogs::getInstance()->setSaveFileName(m_dir.filePath("handed.jpg"));
        DialogDriver driver([](QDialog& dialog) { dialog.accept(); });
        QVERIFY(!m_window->doSaveImageToPS());
        QVERIFY(QFile::exists(m_dir.filePath("handed.jpg")));
    }
};

int main(int argc, char** argv)
{
    WindowTestApplication application;
    QTemporaryDir answers;
    // Any failure while setting up the run exits with 2 before any test runs.
    if (!answerPromptsFromTheTest(answers.path()))
        return 2;
    if (!TestUpdateCheckAtStart::makeUpdateServiceUnreachable())
        return 2;
    // Taken before the window is shown, so the update check test can look at every box from the
    // very start of the run.
    const int firstBoxOfTheRun = nextBoxIndex();
    CMainWindow* window = application.showWindow();
    CProcessEngine* engine = application.processEngine();
    if (!window)
        return 2;
    TestMainWindow tests(window, engine);
    TestMainWindowPreview preview(window, engine);
    TestMainWindowNavigation navigation(window, engine);
    TestMainWindowSnapshots snapshots(window, engine);
    TestPreferencesDlg preferences(window);
    TestMainWindowDistortion distortion(window, engine);
    TestMainWindowGeometry geometry(window, engine);
    TestUpdateCheckAtStart updateCheckAtStart(firstBoxOfTheRun);
    TestMainWindowOnline online(window, engine);
    TestMainWindowCrop crop(window, engine);
    // The suites run in this order on one window; updateCheckAtStart runs first. Their results are
    // combined with bitwise OR, so the exit code is non-zero if any suite fails.
    return QTest::qExec(&updateCheckAtStart, argc, argv) | QTest::qExec(&tests, argc, argv)
           | QTest::qExec(&preview, argc, argv) | QTest::qExec(&navigation, argc, argv)
           | QTest::qExec(&snapshots, argc, argv) | QTest::qExec(&preferences, argc, argv)
           | QTest::qExec(&distortion, argc, argv) | QTest::qExec(&geometry, argc, argv)
           | QTest::qExec(&online, argc, argv) | QTest::qExec(&crop, argc, argv);
}

#include "tst_mainWindow.moc"
