#pragma once

// The application object of the framework's tests: it hands out a real
// process engine, with our correction engine started underneath, and opens
// small pattern pictures in it.

#include "baseStandaloneApplication/applicationInterface.h"
#include "engineSession.h"
#include "processEngine/processEngine.h"

#include <QSize>
#include <QTemporaryDir>

#include <initializer_list>
#include <memory>

class EngineApplication : public IApplicationInterface
{
    Q_OBJECT
    Q_INTERFACES(IApplicationInterface)

public:
    EngineApplication(int& argc, char** argv);
    ~EngineApplication() override;

    ApplicationMode getAppMode() const override { return Standalone; }
    IProcessEngine* getProcessEngine() override { return engine(); }
    IMainWindowInterface* getMainWindow() const override { return nullptr; }
    QByteArray saveApplicationState() override { return QByteArray(); }
    void restoreApplicationState(const QByteArray&) override {}
    QString getHostApplicationName() override { return QString(); }
    ORVO_lmrv2::PluginDataStructure* getPluginDataStructure() override { return nullptr; }
    QDateTime getStartDateTime() const override { return QDateTime(); }
    bool isStartedWithFiles() const override { return false; }
    QString getPreviousRunState() const override { return QString(); }

    CProcessEngine* engine();
    // Opens a pattern picture of that size and waits until its first preview
    // is rendered and nothing else is queued.
    bool openPicture(const QSize& size);
    // A new engine without picture takes the place of the current one.
    void closePicture();

private:
    EngineSession m_session;
    std::unique_ptr<CProcessEngine> m_engine;
    QTemporaryDir m_folder;
};

// Runs test classes one after the other with an EngineApplication as the
// application object; the number of failed tests.
using TestFactory = QObject* (*)();
int runEngineTests(int argc, char** argv, std::initializer_list<TestFactory> factories);

// Runs one test class with an EngineApplication as the application object.
#define LMRV_ENGINE_TEST_MAIN(TestClass)                                                           \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        EngineApplication application(argc, argv);                                                 \
        TestClass tests;                                                                           \
        return QTest::qExec(&tests, argc, argv);                                                   \
    }
