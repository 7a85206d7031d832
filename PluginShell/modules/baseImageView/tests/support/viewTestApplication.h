#pragma once

// The application object of the view tests: a real process engine (our
// engine underneath), a launch mode the test chooses and an optional main
// window; the rest of the application interface answers nothing.

#include "baseStandaloneApplication/applicationInterface.h"
#include "baseStandaloneApplication/mainWindowInterface.h"

#include <QPointer>

class CProcessEngine;

class ViewTestApplication : public IApplicationInterface
{
    Q_OBJECT
    Q_INTERFACES(IApplicationInterface)

public:
    ViewTestApplication(int& argc, char** argv);
    ~ViewTestApplication() override;

    CProcessEngine* engine();
    void setAppMode(ApplicationMode mode) { m_mode = mode; }
    void setMainWindow(IMainWindowInterface* window) { m_mainWindow = window; }

    ApplicationMode getAppMode() const override { return m_mode; }
    IProcessEngine* getProcessEngine() override;
    IMainWindowInterface* getMainWindow() const override { return m_mainWindow; }
    QByteArray saveApplicationState() override { return QByteArray(); }
    void restoreApplicationState(const QByteArray&) override {}
    QString getHostApplicationName() override { return QString(); }
    ORVO_lmrv2::PluginDataStructure* getPluginDataStructure() override { return nullptr; }
    QDateTime getStartDateTime() const override { return QDateTime(); }
    bool isStartedWithFiles() const override { return false; }
    QString getPreviousRunState() const override { return QString(); }

private:
    CProcessEngine* m_engine = nullptr;
    ApplicationMode m_mode = Standalone;
    QPointer<IMainWindowInterface> m_mainWindow;
};

inline ViewTestApplication* testApplication()
{
    return static_cast<ViewTestApplication*>(QCoreApplication::instance());
}
