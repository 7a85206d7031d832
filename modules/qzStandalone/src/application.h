#pragma once

#include "baseApplication.h"

class CProcessEngine;

// This product's application object: the process engine, the main window,
// state capture and the test-script option.
class CApplication : public CBaseApplication
{
    Q_OBJECT

public:
    CApplication(int& argc, char** argv);
    ~CApplication() override;

    IProcessEngine* getProcessEngine() override;
    QByteArray saveApplicationState() override;
    void restoreApplicationState(const QByteArray& state) override;
    AppInitCode startBatchWithPresetSelection(const QString& session) override;
    AppInitCode startBatch(const QStringList& files, const QString& session) override;
    // Refused like the base's, after "Session Started" was asked for.
    AppInitCode initLRwithMultipleSelection(const QStringList& files) override;
    // The picture needs nothing of this application before the window opens it.
    void setOpenedPluginImage(OrvoImagePtr picture) override;
    CBaseMainWindow* createMainWindow() override;
    // "script": the test harness runs that script file when it exists;
    // "mkcrm" "true" in any letter case offers the crash-test action.
    void handleApplicationOptions(const CommandLineOptions& options) override;

    // Read by test scripts; nothing changes it.
    Q_INVOKABLE int singleLaunchCountBeforeStatisticWillUpdate() const { return m_singleLaunchCount; }

signals:
    void appStateWasRestored();

private:
    // The option, or the settings key "crashForceRegisterKey" holding exactly "true".
    bool isMakeCrashEnabled() const;

    CProcessEngine* m_processEngine = nullptr;
    const int m_singleLaunchCount = 0;
    bool m_makeCrash = false;
};
