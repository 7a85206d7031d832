#pragma once

#include "applicationTypes.h"

#include <QApplication>
#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QTime>

class CCrashWatcherHolder;

using CommandLineOptions = QHash<QString, QString>;

// The generic application shell: command line, launch mode, run loop.
class CBaseApplication : public QApplication
{
    Q_OBJECT

public:
    CBaseApplication(int& argc, char** argv);
    ~CBaseApplication() override;

    // Reads the command line, chooses the launch mode and prepares it.
    virtual AppInitCode initialize(CCrashWatcherHolder* crashWatchHolder);
    // The process's own command line, the program path first.
    virtual QStringList getArguments() const;
    // Splits arguments (without the program path) into options and file arguments.
    static bool parseCmdParams(CommandLineOptions& options, const QStringList& arguments, QStringList& files);

    // Runs the event loop; the exit code tells whether the picture was saved or handed back.
    virtual int run();

    ApplicationMode getAppMode() const;
    bool isPluginMode() const { return getAppMode() != Standalone; }
    QString getCrashFlagName() const;
    QString getPreviousRunState() const { return m_previousRunState; }
    bool isStartedWithFiles() const { return m_startedWithFiles; }
    QDateTime getStartDateTime() const { return m_startDateTime; }
    QTime getStartTime() const { return m_startTime; }

    QString getExitCodeFilePath() const { return m_exitCodeFilePath; }
    QString getResultXmlFilePath() const { return m_resultXmlFilePath; }
    void setResultXmlFilePath(const QString& path);

    static void setImageSaved(bool saved) { s_imageSaved = saved; }
    static bool isImageSaved() { return s_imageSaved; }

protected:
    virtual void handleApplicationOptions(const CommandLineOptions& options);
    // The launch modes' own preparation.
    virtual AppInitCode initializeStandalone(const QStringList& files);
    virtual AppInitCode initializePS(const CommandLineOptions& options);
    virtual AppInitCode initializeLightroom(const CommandLineOptions& options, QStringList& files);

    void setExitCodeFilePath(const QString& path);

private:
    ApplicationMode m_mode = Undefined;
    QString m_previousRunState;
    QString m_resultXmlFilePath;
    QString m_exitCodeFilePath;
    QDateTime m_startDateTime;
    bool m_startedWithFiles = false;
    QTime m_startTime;

    static bool s_imageSaved;
};
