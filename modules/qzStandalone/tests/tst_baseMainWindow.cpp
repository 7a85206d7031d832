// The shared document logic of the main window, with a window whose own
// operations only record what the base asks of them. Prompts and file dialogs
// are answered through the test harness.

#include "scriptedAnswers.h"
#include "testShell.h"

#include "baseStandaloneApplication/globalStrings.h"
#include "utilsDll/appFolders.h"
#include "utilsDll/settings.h"

#include <QMimeData>
#include <QtTest>

using ORVO_lmrv2::CNativeDialogs;
using ORVO_lmrv2::CScripting;

namespace {

// On a failed open, QVERIFY records the failure and returns from this helper without writing. The
// calling test goes on running.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The caller owns the returned object; the tests hold it in a unique_ptr because the events only
// borrow it.
QMimeData* urlsData(const QStringList& paths)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

} // namespace

// Every test shares one TestApplication, so its calls list and launch mode carry over from test to
// test. Each test therefore sets the mode and clears the list itself.
class TestBaseMainWindow : public QObject
{
    Q_OBJECT

    TestApplication* m_application = nullptr;
    QTemporaryDir m_dir;

    // Fails the test at once if the command line did not produce the requested mode.
    void enterMode(ApplicationMode mode)
    {
        m_application->enterMode(mode);
        QCOMPARE(m_application->getAppMode(), mode);
    }

    // A window holding the picture `path`, in the given mode.
    std::unique_ptr<TestMainWindow> openedWindow(ApplicationMode mode, const QString& path)
    {
        // Sets the mode first, because the window's operations depend on the launch mode.
        enterMode(mode);
        auto window = std::make_unique<TestMainWindow>(m_application, m_application->calls);
        // The result of the open is not checked; the rows that use this helper rely on the default
        // openSucceeds being true.
        window->openFile(path, QString());
        // Clears the reset and open calls so the test compares only what follows.
        m_application->calls.clear();
        return window;
    }

    // Writes only the given head bytes, which is enough for checks that look at a file's start.
    QString picture(const QString& name, const QByteArray& head = "\xFF\xD8\xFF")
    {
        const QString path = m_dir.filePath(name);
        writeFile(path, head);
        return path;
    }

    // The index is one taken with nextBoxIndex() just before the action under test, so message
    // boxes from earlier tests are not counted.
    static bool boxShown(const QString& text, int index)
    {
        return CScripting::getInstance()->isMessageBoxShown(text, index);
    }

public:
    explicit TestBaseMainWindow(TestApplication* application) : m_application(application) {}

private slots:
    void initTestCase()
    {
        // Without this, prompts and file dialogs would block waiting for a user; the scripting
        // mode is checked so that this cannot happen silently.
        QVERIFY(answerPromptsFromTheTest(m_dir.path()));
        QVERIFY(CScripting::getInstance()->isScriptingMode());
    }

    // Runs before every test function, so folder settings such as "mw.recentFolder" always start
    // empty.
    void init() { ORVO_lmrv2::CSettings().clear(); }

    void openFileKeepsPathAndCaptionOnlyOnSuccess()
    {
        enterMode(Standalone);
        TestMainWindow window(m_application, m_application->calls);
        const QString path = m_dir.filePath("picture.jpg");

        // A failed open must leave the title as it was and skip setupControlsState. The reset call
        // still comes before the open.
        window.openSucceeds = false;
        window.setWindowTitle("before");
        QVERIFY(!window.openFile(path, QString()));
        QCOMPARE(window.windowTitle(), QString("before"));
        QCOMPARE(m_application->calls, QStringList({"doResetBeforeOpen", "doOpenFile " + path}));

        m_application->calls.clear();
        window.openSucceeds = true;
        QVERIFY(window.openFile(path, QString()));
        // On success the caption is the product title followed by the file name only, without the
        // folder.
        QCOMPARE(window.windowTitle(), QString("Orvo Lumaro 2 - picture.jpg"));
        QCOMPARE(m_application->calls,
                 QStringList({"doResetBeforeOpen", "doOpenFile " + path, "setupControlsState 1"}));
    }

    // A disable acts at once; the controls come back once every disable has
    // been matched, from the timer, never from the enable call itself.
    void controlsComeBackAfterTheLastMatchingEnable()
    {
        // Built without enterMode(), so it uses whatever mode the previous test left; controls
        // counting does not depend on the mode.
        TestMainWindow window(m_application, m_application->calls);
        m_application->calls.clear();

        // The loop makes calls (false,false), (true,false), (false,false). Each disable reaches
        // the window at once. The third asks for a partial disable but is recorded as "1 0"
        // because an all-controls disable is still outstanding.
        for (int i = 0; i < 3; ++i)
            window.setControlsEnabled(i == 1, false);
        QCOMPARE(m_application->calls, QStringList({"doSetControlsEnabled 0 0", "doSetControlsEnabled 1 0",
                                                    "doSetControlsEnabled 1 0"}));
        m_application->calls.clear();

        // The first two enables only re-send "1 0", because disables are still unmatched. The
        // third matches the last disable, adds nothing itself, and leaves the real enable to the
        // timer.
        for (int i = 0; i < 3; ++i)
            window.setControlsEnabled(false, true);
        QCOMPARE(m_application->calls, QStringList({"doSetControlsEnabled 1 0", "doSetControlsEnabled 1 0"}));
        // QTRY_COMPARE spins the event loop until the timer adds the third entry or the default
        // timeout runs out.
        QTRY_COMPARE(m_application->calls.size(), 3);
        QCOMPARE(m_application->calls.last(), QString("doSetControlsEnabled 1 1"));

        // The all-controls request was consumed by the timer.
        m_application->calls.clear();
        // With no disables left, a partial enable arrives as "0 1", which shows the all-controls
        // flag was reset.
        window.setControlsEnabled(false, true);
        QTRY_COMPARE(m_application->calls, QStringList({"doSetControlsEnabled 0 1"}));
    }

    // The views reach the window through its interface, the undo controller
    // its serialisation part, by the names below.
    void windowAnswersItsInterfaceNames()
    {
        TestMainWindow window(m_application, m_application->calls);
        QObject* object = &window;
        // The static_cast moves the pointer to the SerializableUiImpl base, whose address can
        // differ from &window. Comparing against it checks that qt_metacast lands on that base and
        // not merely on the object.
        void* serialisationPart = static_cast<SerializableUiImpl*>(&window);
        QCOMPARE(object->qt_metacast("CBaseMainWindow"), static_cast<void*>(&window));
        QCOMPARE(object->qt_metacast("C1D0ADDB-32C3-45E2-A61C-3FAE91F3E2F6"),
                 static_cast<void*>(static_cast<IMainWindowInterface*>(&window)));
        for (const char* name : {"SerializableUiImpl", "4849432D-ADF9-4469-A7B1-614EA403EF1C",
                                 "B1E182F5-6A0F-49E5-95C1-1CF2D338199B"})
            QCOMPARE(object->qt_metacast(name), serialisationPart);
    }

    // init() cleared the settings, so the destroyed window must have stored the samples folder as
    // the recent folder.
    void windowTakesTheSharedLookAndTheSamplesFolder()
    {
        {
            TestMainWindow window(m_application, m_application->calls);
            QVERIFY(!window.styleSheet().isEmpty());
        }
        // The window has already gone out of scope here, so this reads what it left in the
        // settings.
        QCOMPARE(ORVO_lmrv2::getSettingsValue("mw.recentFolder").toString(),
                 ORVO_lmrv2::getSamplePicturesLocation());
    }

    void lastPictureFolderOutlivesTheWindow()
    {
        // A folder set beforehand must survive a window's whole life, construction and destruction
        // included.
        ORVO_lmrv2::setSettingsValue("mw.recentFolder", "/pictures/holiday");
        {
            TestMainWindow window(m_application, m_application->calls);
        }
        QCOMPARE(ORVO_lmrv2::getSettingsValue("mw.recentFolder").toString(), QString("/pictures/holiday"));
    }

    // File Open on a changed picture: Save runs Save As first and opens the
    // new file only after it; Cancel keeps the old picture; Discard opens.
    void openOverAChangedPicture_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveAsSucceeds");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("saveTried");
        // Each row gives the prompt answer, whether Save As succeeds, whether the new file ends up
        // opened, and whether a save was tried.
        QTest::newRow("save, then open") << int(AnswerSave) << true << true << true;
        QTest::newRow("save fails: nothing opens") << int(AnswerSave) << false << false << true;
        QTest::newRow("cancel") << int(AnswerCancel) << true << false << false;
        QTest::newRow("discard") << int(AnswerDiscard) << true << true << false;
    }

    void openOverAChangedPicture()
    {
        QFETCH(int, answer);
        QFETCH(bool, saveAsSucceeds);
        QFETCH(bool, opened);
        QFETCH(bool, saveTried);
        const QString old = picture("old.jpg");
        // The explicit length of 4 is needed because the literal contains a zero byte, which would
        // end a plain C string after three bytes.
        const QString next = picture("next.tif", QByteArray("II*\0", 4));
        auto window = openedWindow(Standalone, old);
        window->pictureChanged = true;
        window->saveSucceeds = saveAsSucceeds;

        // The Save As file name is queued only on rows that reach the save dialog; otherwise an
        // empty name is passed.
        queueSaveAnswers(answer, saveTried ? m_dir.filePath("saved.jpg") : QString());
        // The open dialog is answered only when the flow reaches it. After Cancel or a failed
        // save, no file is asked for.
        if (answer != AnswerCancel && saveAsSucceeds)
            CNativeDialogs::getInstance()->setOpenFileName(next);

        QCOMPARE(window->saveOldAndOpenNewFile(), opened);
        // The save from the prompt is recorded with format -1.
        QCOMPARE(m_application->calls.contains("doSaveFile " + m_dir.filePath("saved.jpg") + " -1"), saveTried);
        QCOMPARE(m_application->calls.contains("doOpenFile " + next), opened);
    }

    void openRefusals_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("fileCheckAccepts");
        QTest::addColumn<bool>("warned");
        // A .png is refused even though the window's own check would accept it, so the base
        // refuses it before asking the window.
        QTest::newRow("other file type") << "photo.png" << true << true;
        QTest::newRow("refused by the window's file check") << "photo.jpg" << false << true;
    }

    void openRefusals()
    {
        QFETCH(QString, answer);
        QFETCH(bool, fileCheckAccepts);
        QFETCH(bool, warned);
        enterMode(Standalone);
        TestMainWindow window(m_application, m_application->calls);
        window.fileCheckAccepts = fileCheckAccepts;
        // Taken before the action, so that only boxes shown by this open count.
        const int firstBox = nextBoxIndex();
        CNativeDialogs::getInstance()->setOpenFileName(m_dir.filePath(answer));

        QVERIFY(!window.saveOldAndOpenNewFile());
        QVERIFY(m_application->calls.filter("doOpenFile").isEmpty());
        QCOMPARE(boxShown(g_globalStrings->notSupportString(), firstBox), warned);
    }

    void openIsRefusedOutsideStandalone_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("photoshop") << int(Photoshop);
        QTest::newRow("lightroom") << int(Lightroom);
        QTest::newRow("aperture") << int(Aperture);
    }

    // Outside Standalone the open is refused before anything reaches the window, not even the
    // reset.
    void openIsRefusedOutsideStandalone()
    {
        QFETCH(int, mode);
        enterMode(ApplicationMode(mode));
        TestMainWindow window(m_application, m_application->calls);
        QVERIFY(!window.saveOldAndOpenNewFile(picture("any.jpg")));
        QVERIFY(m_application->calls.isEmpty());
    }

    // Save writes over the opened file (or the save target) and marks the
    // picture saved; in the Lightroom and Aperture modes it also closes the
    // window. A failed save changes nothing, whatever the mode.
    void saveOverTheOpenedFile_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<bool>("closes");
        QTest::newRow("standalone") << int(Standalone) << true << false;
        QTest::newRow("lightroom closes") << int(Lightroom) << true << true;
        QTest::newRow("aperture closes") << int(Aperture) << true << true;
        // In Photoshop mode the save becomes a hand-back, governed by handBackSucceeds.
        QTest::newRow("photoshop hands back and closes") << int(Photoshop) << true << true;
        QTest::newRow("failed save") << int(Lightroom) << false << false;
        QTest::newRow("failed hand-back") << int(Photoshop) << false << false;
    }

    void saveOverTheOpenedFile()
    {
        QFETCH(int, mode);
        QFETCH(bool, succeeds);
        QFETCH(bool, closes);
        const QString path = picture("over.jpg");
        auto window = openedWindow(ApplicationMode(mode), path);
        // The window is shown so that isVisible() can reveal whether the save closed it.
        window->show();
        window->pictureChanged = true;
        window->saveSucceeds = window->handBackSucceeds = succeeds;
        // The saved flag is static and shared, so it is reset before each row.
        CBaseApplication::setImageSaved(false);

        QCOMPARE(window->saveOpenedFile(), succeeds);
        // The first recorded call shows which path the save took: the hand-back in Photoshop mode,
        // a save over the opened file in every other mode.
        QCOMPARE(m_application->calls.first(),
                 mode == Photoshop ? QString("doSaveImageToPS") : "doSaveFile " + path + " -1");
        QCOMPARE(CBaseApplication::isImageSaved(), succeeds);
        QCOMPARE(window->pictureChanged, !succeeds);
        QCOMPARE(window->isVisible(), !closes);
    }

    void saveAsKeepsTheAnswersFolder()
    {
        auto window = openedWindow(Standalone, picture("photo.jpg"));
        window->pictureChanged = true;
        QTemporaryDir target;
        // Format 1 from saveOpenedFileAs() is passed through to doSaveFile unchanged.
        CNativeDialogs::getInstance()->setSaveFileName(target.filePath("copy.tif"));
        QVERIFY(window->saveOpenedFileAs(1));
        QCOMPARE(m_application->calls, QStringList({"doSaveFile " + target.filePath("copy.tif") + " 1"}));
        // The folder of the chosen file becomes the last save folder, for the next save dialog.
        QCOMPARE(ORVO_lmrv2::getSettingsValue("OrvoLastSaveDir").toString(), target.path());
        QVERIFY(!window->pictureChanged);
    }

    void saveAsIsRefusedForLightroom()
    {
        auto window = openedWindow(Lightroom, picture("photo.jpg"));
        // Refused before anything reaches the window.
        QVERIFY(!window->saveOpenedFileAs(-1));
        QVERIFY(m_application->calls.isEmpty());
    }

    void closeOpenedFile_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveSucceeds");
        QTest::addColumn<bool>("closed");
        // A value of -1 for the answer is queued but never used, because an unchanged picture
        // brings up no prompt.
        QTest::newRow("unchanged closes at once") << false << -1 << true << true;
        QTest::newRow("discard") << true << int(AnswerDiscard) << true << true;
        QTest::newRow("cancel") << true << int(AnswerCancel) << true << false;
        QTest::newRow("save as done") << true << int(AnswerSave) << true << true;
        QTest::newRow("save as failed") << true << int(AnswerSave) << false << false;
    }

    void closeOpenedFile()
    {
        QFETCH(bool, changed);
        QFETCH(int, answer);
        QFETCH(bool, saveSucceeds);
        QFETCH(bool, closed);
        auto window = openedWindow(Standalone, picture("photo.jpg"));
        window->pictureChanged = changed;
        window->saveSucceeds = saveSucceeds;
        queueSaveAnswers(answer, answer == AnswerSave ? m_dir.filePath("kept.jpg") : QString());
        window->closeOpenedFile();
        // A close is recognised by the reset together with the switch to the recent-files page;
        // both are missing when the close is refused.
        QCOMPARE(m_application->calls.contains("showRecentFilesPage"), closed);
        QCOMPARE(m_application->calls.contains("doResetBeforeOpen"), closed);
    }

    void droppedFiles_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("accepted");
        // The upper-case extension is accepted, so the extension check ignores case.
        QTest::newRow("one picture") << QStringList{"drop.JPG"} << true;
        QTest::newRow("two pictures") << QStringList{"a.jpg", "b.jpg"} << false;
        QTest::newRow("other type") << QStringList{"drop.png"} << false;
    }

    void droppedFiles()
    {
        QFETCH(QStringList, names);
        QFETCH(bool, accepted);
        enterMode(Standalone);
        TestMainWindow window(m_application, m_application->calls);
        QStringList paths;
        for (const QString& name : names)
            paths.append(picture(name));
        std::unique_ptr<QMimeData> data(urlsData(paths));
        const int firstBox = nextBoxIndex();

        // The drag enter goes through the event system so the window's own handler decides whether
        // to accept it.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &enter);
        QCOMPARE(enter.isAccepted(), accepted);

        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        // A QDropEvent starts out accepted, so the flag is cleared first; only the window can then
        // set it again.
        drop.setAccepted(false);
        // Called directly because Qt delivers a drop only after an accepted drag, and the refused
        // rows have none.
        window.dropEvent(&drop);
        QCOMPARE(drop.isAccepted(), accepted);
        QCOMPARE(m_application->calls.contains("doOpenFile " + paths.first()), accepted);
        // Every refused row, two pictures included, must show the "not supported" box.
        QCOMPARE(boxShown(g_globalStrings->notSupportString(), firstBox), !accepted);
    }

    void dragIsRefusedOutsideStandalone()
    {
        // Lightroom stands for the other launch modes; the drag is refused before any file check.
        enterMode(Lightroom);
        TestMainWindow window(m_application, m_application->calls);
        std::unique_ptr<QMimeData> data(urlsData({picture("drop.jpg")}));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        enter.setAccepted(false);
        QCoreApplication::sendEvent(&window, &enter);
        QVERIFY(!enter.isAccepted());
    }

};

int main(int argc, char** argv)
{
    // The application object is created before any widget, as Qt requires. It takes its arguments
    // from testArguments.h, leaving argc and argv for the test runner's options.
    TestApplication application;
    TestBaseMainWindow tests(&application);
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_baseMainWindow.moc"
