#pragma once

// The application object of the framework's tests: it hands out a real
// process engine, with our correction engine started underneath, and opens
// small pattern pictures in it.

#include "engineSession.h"
#include "launchModeApplication.h"
#include "processEngine/processEngine.h"

#include <QSize>
#include <QTemporaryDir>

#include <initializer_list>
#include <memory>

class EngineApplication : public LaunchModeApplication
{
    Q_OBJECT

public:
    EngineApplication(int& argc, char** argv);
    ~EngineApplication() override;

    IProcessEngine* getProcessEngine() override { return engine(); }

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

// The application object of the running test program.
inline EngineApplication* engineApplication()
{
    return static_cast<EngineApplication*>(QCoreApplication::instance());
}

// The engine's current result parameter of that name; invalid when it is absent
// or holds its default.
Orvo::Value engineResultParameter(const std::string& key);
// The same as the engine holds it, defaults included, in the type it was given.
Orvo::Value engineStoredParameter(const std::string& key);

// Runs test classes one after the other with an EngineApplication as the
// application object; the number of failed tests. "-class Name" (taken off
// before QtTest sees the arguments) runs that class alone, so CTest can run
// the classes of one program in parallel.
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
