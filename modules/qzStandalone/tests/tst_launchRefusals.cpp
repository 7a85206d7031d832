// Launches that the application object refuses, with its message answered
// through the test harness.

#include "application.h"
#include "scriptedAnswers.h"
#include "testArguments.h"

#include "baseStandaloneApplication/globalStrings.h"
#include "interfaces/IProcessEngine.h"

#include <QtTest>

using ORVO_lmrv2::CScripting;

namespace {

// The real application object on a command line of the test's choosing.
class RefusingApplication : public CApplication
{
public:
    // The test's own argc and argv only feed the base constructor; the arguments that initialize
    // reads come from getArguments below, so each test sets commandLine before it calls
    // initialize.
    RefusingApplication() : CApplication(g_testArgc, g_testArgv) {}
    QStringList commandLine;
    // Puts a fixed program name in front, where an argument list carries it first, so commandLine
    // holds only the options and files of a case.
    QStringList getArguments() const override { return QStringList{"lmrv2"} + commandLine; }
};

} // namespace

// Every slot drives the same application object, so the state one slot leaves behind, above all
// the scripting mode turned on in initTestCase, is what the later slots start from.
class TestLaunchRefusals : public QObject
{
    Q_OBJECT

    RefusingApplication* m_application;
    QTemporaryDir m_dir;

public:
    explicit TestLaunchRefusals(RefusingApplication* application) : m_application(application) {}

private slots:
    // Must run before refusals: only once scripting mode is on can each refusal's message box be
    // checked through CScripting instead of waiting for a user.
    void initTestCase()
    {
        // A script that does not exist is ignored: boxes would be shown as usual.
        m_application->commandLine =
            QStringList{"--script", m_dir.filePath("missing.js"), "--terminate-app=true"};
        // With --terminate-app=true the run is expected to end with AppInitTerminate, so only the
        // options themselves are taken in here.
        QCOMPARE(m_application->initialize(nullptr), AppInitTerminate);
        QVERIFY(!CScripting::getInstance()->isScriptingMode());

        // Unlike the missing file above, this script exists, and with it the same options must
        // switch scripting mode on.
        const QString script = m_dir.filePath("answers.js");
        QVERIFY(writeQuietScript(script));
        m_application->commandLine = QStringList{"--script", script, "--terminate-app=true"};
        QCOMPARE(m_application->initialize(nullptr), AppInitTerminate);
        QVERIFY(CScripting::getInstance()->isScriptingMode());
    }

    // One engine for the whole run, created on the first request and reached
    // by everyone through the application object.
    void oneProcessEnginePerRun()
    {
        // The first call creates the engine; the later calls, and getApplicationProcessEngine,
        // must hand back the same pointer.
        IProcessEngine* engine = m_application->getProcessEngine();
        QVERIFY(engine);
        QCOMPARE(m_application->getProcessEngine(), engine);
        QCOMPARE(getApplicationProcessEngine(), engine);
        QCOMPARE(engine->id(), QString("ProcessEngine"));
    }

    // Each row must fail to start: files the application does not take, or a plug-in launch with
    // more than one file or in batch mode. Batch mode is refused even with a single file, whether
    // its value is written in capitals or in lower case.
    void refusals_data()
    {
        const QString several = CApplication::tr("Sorry but this application doesn't support opening multiply images");
        QTest::addColumn<QStringList>("commandLine");
        QTest::addColumn<QString>("message");
        QTest::newRow("one file of another type") << QStringList{"x.png"} << g_globalStrings->notSupportString();
        QTest::newRow("two files of other types")
            << QStringList{"x.png", "y.gif"} << g_globalStrings->notSupportFilesString();
        QTest::newRow("lightroom with two files")
            << QStringList{"--plugin-name=lightroom", "a.jpg", "b.jpg"} << several;
        QTest::newRow("aperture with two files")
            << QStringList{"--plugin-name=aperture", "a.jpg", "b.tif"} << several;
        QTest::newRow("lightroom batch mode") << QStringList{"--plugin-name=lightroom", "--batch-mode=TRUE", "a.jpg"}
                                              << several;
        QTest::newRow("lightroom batch mode with preset selection")
            << QStringList{"--plugin-name=lightroom", "--batch-mode=true", "--select-preset=x", "a.jpg"} << several;
    }

    void refusals()
    {
        QFETCH(QStringList, commandLine);
        QFETCH(QString, message);
        m_application->commandLine = commandLine;
        // Taken before initialize, so the check below finds this launch's box at that index, and
        // the second check makes sure no second box followed it.
        const int box = nextBoxIndex();
        QCOMPARE(m_application->initialize(nullptr), AppInitFailed);
        QVERIFY(CScripting::getInstance()->isMessageBoxShown(message, box));
        QVERIFY(!CScripting::getInstance()->isMessageBoxShown(message, box + 1));
        // A refused launch leaves no main window behind.
        QVERIFY(!m_application->getMainWindow());
    }
};

int main(int argc, char** argv)
{
    // Built before the test object, which keeps a pointer to it for the whole run.
    RefusingApplication application;
    TestLaunchRefusals tests(&application);
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_launchRefusals.moc"
