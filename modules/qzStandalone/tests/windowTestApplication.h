#pragma once

// The program's own application object as the in-process window tests start
// it: no file arguments, the correction engine and the calibration modules
// ready, as the program's entry brings them up.

#include "testArguments.h"

#include "application.h"
#include "mainWindow.h"

#include "caf/cafModulesManager.h"
#include "qzCafDialog/cafDialogChooser.h"
#include "processEngine/processEngine.h"

#include <QtTest>

class WindowTestApplication : public CApplication
{
public:
    WindowTestApplication() : CApplication(g_testArgc, g_testArgv)
    {
        CBaseApplication::initializeEngine();
        CAFModulesManager::initialize();
        CAFModulesManager::instance()->setProcessEngine(getProcessEngine());
        CAFModulesManager::instance()->setChooser(&m_calibrationChooser);
    }
    ~WindowTestApplication() override
    {
        CAFModulesManager::instance()->setProcessEngine(nullptr);
        CAFModulesManager::instance()->setChooser(nullptr);
    }

    QStringList getArguments() const override { return {QStringLiteral("lmrv2")}; }

    // Prepares the launch and shows the main window; null when either failed.
    CMainWindow* showWindow()
    {
        if (initialize(nullptr) != AppInitRunEventLoop)
            return nullptr;
        auto* window = dynamic_cast<CMainWindow*>(getMainWindow());
        return window && QTest::qWaitForWindowExposed(window) ? window : nullptr;
    }

    CProcessEngine* processEngine() { return qobject_cast<CProcessEngine*>(getProcessEngine()->getQObject()); }

private:
    CCafDialogChooser m_calibrationChooser;
};
