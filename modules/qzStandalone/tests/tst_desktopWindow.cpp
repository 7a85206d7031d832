// The main window on an X11 desktop (an X server of the test's own): it
// stays mapped with the same native window through a session of renders,
// and while a render runs its close button turns the close down.

#include "scriptedAnswers.h"
#include "testPictures.h"
#include "windowTestSteps.h"
#include "windowTestApplication.h"

#include <QAction>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

#include <functional>

namespace {

// What the window system did to the main window: each hide, each change of
// its native window and each time it stopped being exposed.
class WindowSystemWatch : public QObject
{
public:
    explicit WindowSystemWatch(QWidget* window) : m_window(window), m_handle(window->windowHandle())
    {
        m_window->installEventFilter(this);
        m_handle->installEventFilter(this);
    }

    QStringList seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched == m_window)
            seen.append("hidden");
        else if (event->type() == QEvent::WinIdChange)
            seen.append("native window changed");
        else if (event->type() == QEvent::Expose && watched == m_handle && !m_handle->isExposed())
            seen.append("unexposed");
        return false;
    }

private:
    QWidget* m_window;
    QWindow* m_handle;
};

} // namespace

class TestDesktopWindow : public QObject
{
    Q_OBJECT

    CMainWindow* m_window;
    CProcessEngine* m_engine;
    QSignalSpy* m_harnessDone;
    QTemporaryDir m_dir;

    QAction* action(const char* name) { return m_window->findChild<QAction*>(name); }

public:
    TestDesktopWindow(CMainWindow* window, CProcessEngine* engine, QSignalSpy* harnessDone)
        : m_window(window), m_engine(engine), m_harnessDone(harnessDone)
    {
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
        // The harness closes the window as its script ends; the user's window stays on the desktop.
        QVERIFY(!m_harnessDone->isEmpty() || m_harnessDone->wait(30000));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        const QString picture = m_dir.filePath("a.jpg");
        QVERIFY(writeTestPicture(picture, TestPicture()));
        QVERIFY(openThroughTheMenu(m_window, m_engine, picture));
    }

    // Each render of a correction shows "Processing", which takes the close
    // button away and gives it back; the window stays as the desktop shows it.
    void theWindowStaysMappedThroughRenders()
    {
        const WId nativeWindow = m_window->winId();
        QWindow* const handle = m_window->windowHandle();
        WindowSystemWatch watch(m_window);
        const QList<QPair<QString, std::function<void()>>> steps = {
            {"turned right", [&] { action("actionRotate_Right")->trigger(); }},
            {"horizon 3", [&] { typeIntoSlider(m_window, m_engine, "angleSlider", "3.0"); }},
            {"double view", [&] { action("actionViewDouble")->trigger(); }},
            {"horizon -2", [&] { typeIntoSlider(m_window, m_engine, "angleSlider", "-2.0"); }},
            {"single view", [&] { action("actionViewSingle")->trigger(); }},
            {"horizon 0", [&] { typeIntoSlider(m_window, m_engine, "angleSlider", "0"); }},
        };
        for (const auto& [name, step] : steps) {
            step();
            waitForIdleWindow(m_window, m_engine);
            QVERIFY2(watch.seen.isEmpty(), qPrintable(name + ": " + watch.seen.join(", ")));
        }
        QCOMPARE(m_window->winId(), nativeWindow);
        QCOMPARE(m_window->windowHandle(), handle);
        QVERIFY(m_window->isVisible());
    }

    // Last: the window closes once the close button is back.
    void theCloseButtonTurnsTheCloseDownWhileRendering()
    {
        // What a view does when it shows "Processing".
        m_window->setCloseEnabled(false);
        QVERIFY(!action("action_Exit")->isEnabled());
        // The desktop's close request; a close that went through would ask
        // to save, and the harness fails a question nobody answered.
        m_window->windowHandle()->close();
        QVERIFY(m_window->isVisible());

        m_window->setCloseEnabled(true);
        QVERIFY(action("action_Exit")->isEnabled());
        queueSaveAnswers(AnswerDiscard);
        m_window->windowHandle()->close();
        QVERIFY(!m_window->isVisible());
    }
};

int main(int argc, char** argv)
{
    WindowTestApplication application;
    QTemporaryDir answers;
    if (!answerPromptsFromTheTest(answers.path()))
        return 2;
    QSignalSpy harnessDone(ORVO_lmrv2::CScripting::getInstance().data(), &ORVO_lmrv2::CScripting::testFinished);
    CMainWindow* window = application.showWindow();
    if (!window)
        return 2;
    TestDesktopWindow tests(window, application.processEngine(), &harnessDone);
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_desktopWindow.moc"
