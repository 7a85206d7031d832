#pragma once

#include "baseStandaloneApplication/applicationTypes.h"

#include <QApplication>
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtPlugin>

class IMainWindowInterface;
class IProcessEngine;

namespace ORVO_lmrv2 {
class PluginDataStructure;
}

// The application object as the other subsystems see it: the launch mode,
// the process engine, the main window and the whole correction state.
// Reached with qobject_cast<IApplicationInterface*>(QCoreApplication::instance()).
class IApplicationInterface : public QApplication
{
public:
    IApplicationInterface(int& argc, char** argv) : QApplication(argc, argv) {}

    // Throws while the mode is still Undefined, that is before initialisation.
    virtual ApplicationMode getAppMode() const = 0;
    // Created on the first call; owned by the application.
    virtual IProcessEngine* getProcessEngine() = 0;
    // Null until a launch mode has built the window.
    virtual IMainWindowInterface* getMainWindow() const = 0;
    virtual QByteArray saveApplicationState() = 0;
    virtual void restoreApplicationState(const QByteArray& state) = 0;
    virtual QString getHostApplicationName() = 0;
    // The Photoshop exchange record of this run.
    virtual ORVO_lmrv2::PluginDataStructure* getPluginDataStructure() = 0;
    virtual QDateTime getStartDateTime() const = 0;
    virtual bool isStartedWithFiles() const = 0;
    // What the crash flag of this launch mode held when the run started.
    virtual QString getPreviousRunState() const = 0;
};

Q_DECLARE_INTERFACE(IApplicationInterface, "F0C3DC83-9335-44A1-BE5A-53DD5DBA1711")

// The running application's process engine; null when the application object
// is not ours.
IProcessEngine* getApplicationProcessEngine();
