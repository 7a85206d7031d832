// The shared document logic of the main window, with a window whose own
// operations only record what the base asks of them.

#include "testShell.h"

#include "utilsDll/settings.h"

#include <QtTest>

namespace {

int g_argc = 1;
char g_programName[] = "lmrv2";
char* g_argv[] = {g_programName, nullptr};

} // namespace

class TestBaseMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void openFileKeepsPathAndCaptionOnlyOnSuccess()
    {
        TestApplication application(g_argc, g_argv, {});
        TestMainWindow window(&application, application.calls);
        QTemporaryDir dir;
        const QString path = dir.filePath("picture.jpg");

        window.openSucceeds = false;
        window.setWindowTitle("before");
        QVERIFY(!window.openFile(path, QString()));
        QCOMPARE(window.windowTitle(), QString("before"));
        QCOMPARE(application.calls, QStringList({"doResetBeforeOpen", "doOpenFile " + path}));

        application.calls.clear();
        window.openSucceeds = true;
        QVERIFY(window.openFile(path, QString()));
        QCOMPARE(window.windowTitle(), QString("Orvo Lumaro 2 - picture.jpg"));
        QCOMPARE(application.calls,
                 QStringList({"doResetBeforeOpen", "doOpenFile " + path, "setupControlsState 1"}));
    }

    // A disable acts at once; the controls come back once every disable has
    // been matched, from the timer, never from the enable call itself.
    void controlsComeBackAfterTheLastMatchingEnable()
    {
        TestApplication application(g_argc, g_argv, {});
        TestMainWindow window(&application, application.calls);

        for (int i = 0; i < 3; ++i)
            window.setControlsEnabled(i == 1, false);
        QCOMPARE(application.calls, QStringList({"doSetControlsEnabled 0 0", "doSetControlsEnabled 1 0",
                                                 "doSetControlsEnabled 1 0"}));
        application.calls.clear();

        for (int i = 0; i < 3; ++i)
            window.setControlsEnabled(false, true);
        QCOMPARE(application.calls, QStringList({"doSetControlsEnabled 1 0", "doSetControlsEnabled 1 0"}));
        QTRY_COMPARE(application.calls.size(), 3);
        QCOMPARE(application.calls.last(), QString("doSetControlsEnabled 1 1"));

        // The all-controls request was consumed by the timer.
        application.calls.clear();
        window.setControlsEnabled(false, true);
        QTRY_COMPARE(application.calls, QStringList({"doSetControlsEnabled 0 1"}));
    }

    void lastPictureFolderOutlivesTheWindow()
    {
        TestApplication application(g_argc, g_argv, {});
        ORVO_lmrv2::setSettingsValue("mw.recentFolder", "/pictures/holiday");
        {
            TestMainWindow window(&application, application.calls);
        }
        QCOMPARE(ORVO_lmrv2::getSettingsValue("mw.recentFolder").toString(), QString("/pictures/holiday"));
    }
};

int main(int argc, char** argv)
{
    TestBaseMainWindow tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_baseMainWindow.moc"
