#pragma once

#include "baseStandaloneApplication/applicationInterface.h"
#include "baseStandaloneApplication/linePointPixmaps.h"
#include "standalone/orvoImageProxy.h"
#include "standalone/pixelDataPtr.h"
#include "utilsDll/photoshopDataStructure.h"

#include <QHash>
#include <QMap>
#include <QStringList>
#include <QTime>
#include <QVariant>

class CBaseMainWindow;
class CCrashWatcherHolder;
class MixpanelStatisticHandler;

using CommandLineOptions = QHash<QString, QString>;

// The generic application shell: command line, launch modes, engine start-up
// and the run loop. Only CApplication is ever instantiated.
class CBaseApplication : public IApplicationInterface
{
    Q_OBJECT
    Q_INTERFACES(IApplicationInterface)

public:
    CBaseApplication(int& argc, char** argv);
    ~CBaseApplication() override;

    // Reads the command line, chooses the launch mode and prepares it.
    virtual AppInitCode initialize(CCrashWatcherHolder* crashWatchHolder);
    // ".jpg", ".jpeg", ".tif" or ".tiff", in any letter case.
    virtual bool isSupportedImageFileType(const QString& path);
    // Lightroom or Aperture with several files: refused.
    virtual AppInitCode initLRwithMultipleSelection(const QStringList& files);
    virtual AppInitCode startBatchWithPresetSelection(const QString& session) = 0;
    virtual AppInitCode startBatch(const QStringList& files, const QString& session) = 0;
    // The host's picture of a Photoshop launch, before the window opens it.
    virtual void setOpenedPluginImage(OrvoImagePtr picture) = 0;
    virtual CBaseMainWindow* createMainWindow() = 0;
    virtual void handleApplicationOptions(const CommandLineOptions& options);
    // The process's own command line, the program path first; file names keep every byte
    // (ORVO_lmrv2::pathFromNative).
    virtual QStringList getArguments() const;

    // Splits arguments (without the program path) into options and file arguments.
    static bool parseCmdParams(CommandLineOptions& options, const QStringList& arguments, QStringList& files);

    // Runs the event loop and turns its outcome into the exit code.
    int run();
    // Usage events the run asked for go out before the application ends.
    void deliverPendingStatistics();

    // The correction engine, started once per process and stopped once.
    static void initializeEngine();
    static void releaseEngine();

    ApplicationMode getAppMode() const override;
    IMainWindowInterface* getMainWindow() const override;
    QString getHostApplicationName() override;
    ORVO_lmrv2::PluginDataStructure* getPluginDataStructure() override;
    QDateTime getStartDateTime() const override { return m_startDateTime; }
    bool isStartedWithFiles() const override { return m_startedWithFiles; }
    QString getPreviousRunState() const override { return m_previousRunState; }

    bool isPluginMode() const { return getAppMode() != Standalone; }
    bool isSaveDialogEnabled() const { return !m_noSaveDialog; }
    QString getCrashFlagName() const;
    QTime getStartTime() const { return m_startTime; }
    const LinePointPixmaps* linePointPixmaps() const { return &m_linePointPixmaps; }

    QString getExitCodeFilePath() const { return m_exitCodeFilePath; }
    QString getResultXmlFilePath() const { return m_resultXmlFilePath; }
    void setResultXmlFilePath(const QString& path) { m_resultXmlFilePath = path; }

    // The filter settings recorded with a Photoshop run, kept Base64-encoded
    // as the exchange record's plug-in data; outside that mode nothing is kept.
    void setRecordedFilterSettings(const QByteArray& settings);
    QByteArray recordedFilterSettings();
    // The corrected pixels the window hands back to Photoshop.
    void setResultPixelData(const PixelDataPtr& pixels) { m_resultPixelData = pixels; }
    PixelDataPtr getResultPixelData() const { return m_resultPixelData; }

    // Whether the picture was saved or handed back during the run.
    static void setImageSaved(bool saved) { s_imageSaved = saved; }
    static bool isImageSaved() { return s_imageSaved; }

protected:
    CBaseMainWindow* mainWindow() const { return m_mainWindow; }
    // The usage-statistics handler; none before the launch mode is chosen.
    MixpanelStatisticHandler* statisticHandler() const { return m_statisticHandler; }
    // Builds the main window unless it exists.
    CBaseMainWindow* ensureMainWindow();
    // A warning box without parent, titled with the application's title.
    static void showWarning(const QString& text);
    static void showWarning(const QString& title, const QString& text);
    static QString multipleImagesRefusal();

private:
    AppInitCode initializeStandalone(const QStringList& files);
    AppInitCode initializeLightroom(const CommandLineOptions& options, const QStringList& files);
    AppInitCode initializePS(const CommandLineOptions& options);
    // The host's picture from the exchange record; null when it cannot be read.
    OrvoImagePtr openPluginImage();
    // Hands the window's result to the plug-in library; the record's exit code says how it went.
    void handBackToPhotoshop();
    void setExitCodeFilePath(const QString& path);
    void setMode(ApplicationMode mode);

    // The command line as the application object left it: without the arguments Qt took.
    int& m_argumentCount;
    char** m_arguments;
    LinePointPixmaps m_linePointPixmaps;
    bool m_noSaveDialog = false;
    ORVO_lmrv2::PluginDataStructure m_pluginDataStructure;
    QString m_previousRunState;
    QString m_resultXmlFilePath;
    CBaseMainWindow* m_mainWindow = nullptr;
    MixpanelStatisticHandler* m_statisticHandler = nullptr;
    ApplicationMode m_mode = Undefined;
    OrvoImagePtr m_openedPluginImage;
    QMap<QString, QVariant> m_recordedFilterSettings;
    PixelDataPtr m_resultPixelData;
    QString m_exitCodeFilePath;
    QDateTime m_startDateTime;
    bool m_startedWithFiles = false;
    QTime m_startTime;

    static bool s_imageSaved;
};
