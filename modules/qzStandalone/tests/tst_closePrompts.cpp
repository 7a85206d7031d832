// What closing the window does with a changed picture, in every launch mode.
// The engine holds a real picture with a correction applied; the window's
// own saving only records what it is asked. No answer loses the user's
// edits: a save that fails keeps the window open.

#include "scriptedAnswers.h"
#include "testShell.h"

#include "processEngineSession.h"
#include "testPictures.h"

#include "processEngine/processEngine.h"
#include "utilsDll/photoshopDataStructure.h"

#include <QLocalServer>
#include <QMimeData>
#include <QThreadPool>
#include <QtTest>

using ORVO_lmrv2::CMessageBox;

namespace {

// The save prompt is not expected.
const int NoPrompt = -1;

} // namespace

// Unlike the window tests, this class uses a real engine. Windows reach it through the
// application's engine field, so they see a picture that really has an edit.
class TestClosePrompts : public QObject
{
    Q_OBJECT

    TestApplication* m_application;
    // Must have started before any engine call; initTestCase checks this first.
    ProcessEngineSession m_session;
    // Owned here; it is created in initTestCase and deleted in cleanupTestCase.
    CProcessEngine* m_engine = nullptr;
    QTemporaryDir m_dir;
    QString m_picture;

public:
    explicit TestClosePrompts(TestApplication* application) : m_application(application) {}

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.started);
        QVERIFY(answerPromptsFromTheTest(m_dir.path()));

        // The engine asks for the launch mode while it opens a picture.
        m_application->enterMode(Standalone);

        m_picture = m_dir.filePath("picture.jpg");
        // A real picture is needed here, because the engine opens and decodes it.
        QVERIFY(writeTestPicture(m_picture, TestPicture()));
        m_engine = new CProcessEngine;
        // Set before any window exists, so every window the tests build reaches this engine.
        m_application->engine = m_engine;
        QVERIFY(m_engine->openFile(m_picture));
        // Applies a crop of the centre quarter: the rectangle values are 0.25, 0.25, 0.5, 0.5,
        // with automatic cropping off. After this the engine reports the picture as changed.
        Orvo::Dictionary crop;
        crop.SetValueForKey("CropActive", Orvo::Value(true));
        crop.SetValueForKey("CropAuto", Orvo::Value(false));
        Orvo::ValueArray rectangle;
        for (double value : {0.25, 0.25, 0.5, 0.5})
            rectangle.Append(Orvo::Value(value));
        crop.SetValueForKey("CropRect", Orvo::Value(rectangle));
        m_engine->addCEDictionaryParameters(crop);
        QVERIFY(m_engine->isPictureChanged());
    }

    void cleanupTestCase()
    {
        // The application's pointer is cleared before the delete, so nothing can reach the freed
        // engine.
        m_application->engine = nullptr;
        delete m_engine;
        // Waits up to 30000 ms for background tasks; pool threads still running at exit would
        // outlive the objects they use.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    }

    void closingAChangedPicture_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("pluginWaits");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("photoshopAnswer"); // -1: not asked, 1 Yes, 0 No
        QTest::addColumn<bool>("saveSucceeds");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("imageSaved"); // the flag starts true

        // For example, "standalone: don't save" closes the window and clears the saved flag, while
        // "cancel" keeps both the window and the flag.
        QTest::newRow("standalone: don't save") << int(Standalone) << false << int(AnswerDiscard) << -1 << true
                                               << true << false;
        QTest::newRow("standalone: cancel") << int(Standalone) << false << int(AnswerCancel) << -1 << true << false
                                            << true;
        QTest::newRow("standalone: saved as") << int(Standalone) << false << int(AnswerSave) << -1 << true << true
                                              << true;
        QTest::newRow("standalone: save as fails") << int(Standalone) << false << int(AnswerSave) << -1 << false
                                                   << false << true;
        QTest::newRow("photoshop waits: handed back") << int(Photoshop) << true << int(AnswerSave) << -1 << true
                                                      << true << true;
        QTest::newRow("photoshop waits: hand-back fails")
            << int(Photoshop) << true << int(AnswerSave) << -1 << false << false << false;
        QTest::newRow("photoshop gone: not saved to a file")
            << int(Photoshop) << false << int(AnswerSave) << 0 << true << true << false;
        QTest::newRow("photoshop gone: saved to a file")
            << int(Photoshop) << false << int(AnswerSave) << 1 << true << true << false;
        QTest::newRow("photoshop gone: saving to a file fails")
            << int(Photoshop) << false << int(AnswerSave) << 1 << false << false << true;
    }

    void closingAChangedPicture()
    {
        QFETCH(int, mode);
        QFETCH(bool, pluginWaits);
        QFETCH(int, answer);
        QFETCH(int, photoshopAnswer);
        QFETCH(bool, saveSucceeds);
        QFETCH(bool, closes);
        QFETCH(bool, imageSaved);

        m_application->enterMode(ApplicationMode(mode));
        QCOMPARE(int(m_application->getAppMode()), mode);
        // Only rows with pluginWaits make it listen, and only those rows expect the hand-back
        // call.
        QLocalServer plugin;
        if (pluginWaits)
            QVERIFY(ORVO_lmrv2::PSDataStructure::listenForProgram(plugin));

        TestMainWindow window(m_application, m_application->calls);
        QVERIFY(window.openFile(m_picture, QString()));
        window.pictureChanged = true;
        window.handBackSucceeds = window.saveSucceeds = saveSucceeds;
        window.show();
        m_application->calls.clear();
        CBaseApplication::setImageSaved(true);
        // A Save As target is expected in Standalone on Save, or in Photoshop mode when the yes/no
        // answer is Yes. For example, "photoshop gone: saved to a file" gives AnswerSave and 1, so
        // savedAs is true and kept.jpg is queued.
        const bool savedAs = answer == AnswerSave && (mode == Standalone || photoshopAnswer == 1);
        queueSaveAnswers(answer, savedAs ? m_dir.filePath("kept.jpg") : QString());
        // The yes/no answer is queued only for rows where the prompt is expected.
        if (photoshopAnswer >= 0)
            CMessageBox::sp_instance->setYesNoMessage(photoshopAnswer == 1);

        // Goes through the window's close event, where the prompts run; a refused close leaves the
        // window visible.
        window.close();
        QCOMPARE(window.isVisible(), !closes);
        QCOMPARE(CBaseApplication::isImageSaved(), imageSaved);
        // Settings are saved only when the close goes through.
        QCOMPARE(m_application->calls.contains("saveSettings"), closes);
        QCOMPARE(m_application->calls.contains("doSaveImageToPS"), pluginWaits);
        QCOMPARE(m_application->calls.contains("doSaveFile " + m_dir.filePath("kept.jpg") + " -1"), savedAs);
    }

    // No answers are queued, so any prompt here would find nothing scripted.
    void anUnchangedPictureClosesWithoutAsking()
    {
        m_application->enterMode(Standalone);
        TestMainWindow window(m_application, m_application->calls);
        QVERIFY(window.openFile(m_picture, QString()));
        window.show();
        window.close();
        QVERIFY(!window.isVisible());
    }

    // A picture dropped on a changed one: the old picture is saved over its
    // own file first; when that save fails the dropped picture is not opened.
    void droppingOnAChangedPicture_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveSucceeds");
        QTest::addColumn<bool>("opened");
        QTest::newRow("saved, then opened") << int(AnswerSave) << true << true;
        QTest::newRow("save fails: nothing opens") << int(AnswerSave) << false << false;
        QTest::newRow("don't save") << int(AnswerDiscard) << true << true;
        QTest::newRow("cancel") << int(AnswerCancel) << true << false;
    }

    void droppingOnAChangedPicture()
    {
        QFETCH(int, answer);
        QFETCH(bool, saveSucceeds);
        QFETCH(bool, opened);
        m_application->enterMode(Standalone);
        TestMainWindow window(m_application, m_application->calls);
        QVERIFY(window.openFile(m_picture, QString()));
        window.saveSucceeds = saveSucceeds;
        m_application->calls.clear();
        // No file name is queued, because a save here goes over the opened file without a save
        // dialog.
        queueSaveAnswers(answer);

        const QString dropped = m_dir.filePath("dropped.jpg");
        QVERIFY(writeTestPicture(dropped, TestPicture()));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(dropped)});
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        drop.setAccepted(false);
        window.dropEvent(&drop);

        // The save goes over the old picture's own file with format -1, and only on Save. A failed
        // save still shows up here, but nothing is opened after it.
        QCOMPARE(m_application->calls.contains("doSaveFile " + m_picture + " -1"), answer == AnswerSave);
        QCOMPARE(m_application->calls.contains("doOpenFile " + dropped), opened);
        // The drop counts as accepted only when the dropped file was opened.
        QCOMPARE(drop.isAccepted(), opened);
    }

    // Lightroom and Aperture save over the opened file; without the prompt
    // ("no-save-dialog") they save at once.
    void closingInLightroom_data()
    {
        QTest::addColumn<bool>("prompt");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveSucceeds");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("imageSaved"); // the flag starts true

        QTest::newRow("saved") << true << int(AnswerSave) << true << true << true;
        QTest::newRow("save fails: the window stays") << true << int(AnswerSave) << false << false << false;
        QTest::newRow("don't save") << true << int(AnswerDiscard) << true << true << false;
        QTest::newRow("cancel") << true << int(AnswerCancel) << true << false << true;
        // The NoPrompt rows queue no answer; the save happens without asking.
        QTest::newRow("without prompt: saved") << false << int(NoPrompt) << true << true << true;
        QTest::newRow("without prompt: save fails") << false << int(NoPrompt) << false << false << false;
    }

    void closingInLightroom()
    {
        QFETCH(bool, prompt);
        QFETCH(int, answer);
        QFETCH(bool, saveSucceeds);
        QFETCH(bool, closes);
        QFETCH(bool, imageSaved);

        // Names a picture on the command line, so initialize() builds and shows a window through
        // createMainWindow().
        m_application->commandLine = QStringList{"--plugin-name=lightroom", m_picture};
        if (!prompt)
            m_application->commandLine << "--no-save-dialog=TRUE";
        // A run-event-loop result shows that initialize() went on to the window rather than
        // stopping early.
        QCOMPARE(m_application->initialize(nullptr), AppInitRunEventLoop);
        QCOMPARE(m_application->isSaveDialogEnabled(), prompt);
        // The window built by initialize() is owned by the application, so the test only borrows
        // it.
        TestMainWindow* window = m_application->window;
        QVERIFY(window->isVisible());
        window->pictureChanged = true;
        window->saveSucceeds = saveSucceeds;
        m_application->calls.clear();
        CBaseApplication::setImageSaved(true);
        queueSaveAnswers(answer);

        window->close();
        QCOMPARE(window->isVisible(), !closes);
        QCOMPARE(CBaseApplication::isImageSaved(), imageSaved);
        // A save over the opened file is expected on Save and when there is no prompt; Discard and
        // Cancel never save.
        QCOMPARE(m_application->calls.contains("doSaveFile " + m_picture + " -1"), answer != AnswerDiscard &&
                                                                                        answer != AnswerCancel);
    }
};

int main(int argc, char** argv)
{
    // The application object must exist before the test object and any window it creates.
    TestApplication application;
    TestClosePrompts tests(&application);
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_closePrompts.moc"
