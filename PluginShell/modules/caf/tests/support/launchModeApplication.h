/*
 * Stands in for the application object in the manager's tests. A test sets the public mode field,
 * and getAppMode reports it. Every other interface query answers with null, an empty value or
 * false, so code that asks it for an engine, a window or saved state gets nothing back.
 */
#pragma once

#include "baseStandaloneApplication/applicationInterface.h"

#include <QDateTime>

// The application object as the manager sees it, in the launch mode a test
// sets.
class LaunchModeApplication : public IApplicationInterface
{
    Q_OBJECT
    Q_INTERFACES(IApplicationInterface)

public:
    using IApplicationInterface::IApplicationInterface;

    // Read on every getAppMode call, so a test may change it between manager calls; Standalone
    // unless set.
    ApplicationMode mode = Standalone;

    ApplicationMode getAppMode() const override { return mode; }
    IProcessEngine* getProcessEngine() override { return nullptr; }
    IMainWindowInterface* getMainWindow() const override { return nullptr; }
    QByteArray saveApplicationState() override { return QByteArray(); }
    void restoreApplicationState(const QByteArray&) override {}
    QString getHostApplicationName() override { return QString(); }
    ORVO_lmrv2::PluginDataStructure* getPluginDataStructure() override { return nullptr; }
    QDateTime getStartDateTime() const override { return QDateTime(); }
    bool isStartedWithFiles() const override { return false; }
    QString getPreviousRunState() const override { return QString(); }
};
