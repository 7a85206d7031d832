#pragma once

#include "interfaces/serializableLockImpl.h"
#include "standalone/orvoImageProxy.h"

#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct CafLists;
class ICalibrationChooser;
class IProcessEngine;

namespace Orvo {
class CalibrationModule;
} // namespace Orvo

// The process-wide keeper of the calibration modules: the module folders and
// the list database that says which module fits which camera and lens, the
// open picture, the modules that match it and the module loaded for it. A
// module is changed only while the process engine renders nothing, so that no
// render sees it change.
class CAFModulesManager : public QObject, public SerializableLockImpl
{
    Q_OBJECT
    Q_INTERFACES(ISerializableInterface)

public:
    static CAFModulesManager* instance();
    // Prepares the folder, the built-in list database and modules, and loads
    // the list; false when the list cannot be had.
    static bool initialize();
    // The same, with the folder and the list set up on a thread of their own,
    // so that the program's start waits for neither: whatever needs the list
    // first waits for it (opening a picture does not).
    static void initializeInBackground();
    // Unloads the list and forgets everything.
    static bool finalize();

    // The engine that holds its renders off while the module changes; not owned. The
    // application stores its engine once, after initialize.
    void setProcessEngine(IProcessEngine* engine);

    // Who asks the user for a module or for the camera's original file; not
    // owned. The application shell hands its own over at start.
    void setChooser(ICalibrationChooser* chooser);

    // Forgets the previous picture, keeps this one and works out whether
    // modules match it. Loads no module.
    void setImage(OrvoImagePtr picture);
    // Forgets the picture, the loaded module, the matches and the candidates.
    // Neither takes the render lock nor tells the engine: the engine calls it
    // while it drops its own picture.
    void reset();
    // Ids of the modules of the list that match the picture's camera and lens
    // ("<cid>@<body>"), best first; empty without picture.
    QStringList matchingModuleIds() const;
    // The module files ("cid") of the matching modules without repeats; kept
    // until the next reset.
    QStringList candidateModuleIds();
    bool hasMatchingModules() const;
    // Whether the picture's EXIF data come from a camera and not from the
    // maker's software.
    bool isCurrentImageOriginal() const;
    // Asks the user for the camera's original file until its EXIF data are a
    // camera original that matches a module; false when the user cancels.
    bool selectOriginalImageFile();
    // Outside the Photoshop launch mode, drops EXIF data taken from another
    // file and works out the matches again.
    void resetOriginalImageExif();

    // Loads an installed module for the current picture while the engine
    // renders nothing; nothing without a picture or with an empty id.
    void loadCalibrationModule(const QString& cid);
    // Takes the module out of the engine and forgets it while the engine
    // renders nothing; nothing while no engine is stored.
    void unloadCalibrationModule();
    // The module loaded for the current picture, or null.
    Orvo::CalibrationModule* currentCalibrationModule() const;
    QString currentLoadedCafId() const;

    // Whether a newer version of the module than the installed one exists,
    // or another version of it is installed when it is not.
    bool isModuleUpdateAvailable(const QString& cid) const;
    QString moduleDescription(const QString& cid) const;
    // Body ("<maker> <model>") and lens names of a module id.
    QPair<QString, QString> bodyAndLensNames(const QString& cid) const;
    // The names of a loaded module, for the body of the current picture when
    // a matching module is that module.
    QPair<QString, QString> bodyAndLensNamesForModule(Orvo::CalibrationModule* module) const;
    // Whether the user's folder holds the module's file: only that file can be
    // deleted; a module of the program's collection cannot.
    bool isCafModuleRemovable(const QString& cid) const;
    // Deletes the module file of the user's folder; false when there is none.
    bool removeCafModule(const QString& cid);
    // The picture has no module to offer; until the next reset or unload.
    void setNoModuleAvailable();
    bool isNoModuleAvailable() const;

    // State blobs: the file whose EXIF data the picture uses and the loaded
    // module id. Restoring loads or unloads the module.
    void deserialize(const QByteArray& state, bool imageProcessingNeeded, const QString& undoText) override;
    bool isEqual(const QByteArray& first, const QByteArray& second) override;
    QString id() override;
    QByteArray doSerialize() override;

    // Test-script operations on the user's folder.
    Q_INVOKABLE bool removeCafModules();
    Q_INVOKABLE bool addCafModule(const QString& path, const QString& name);
    Q_INVOKABLE bool addCafModules(const QString& folder);

public slots:
    // Lets the user choose among the candidate modules, downloading one when
    // needed, and loads the best installed version of the chosen one; 1 when
    // a choice was made, 0 without picture or when the user declined.
    int showCalibrationModulesDialog();
    // The list download has ended: the list is replaced now, or with the next
    // picture or start while a picture is open.
    void onDownloadManagerFinished(const QString& id);
    // The service's answer to the daily list check.
    void onCheckNewCafDbVersionFinished();
    // Makes the module (or null) the current one.
    void onCalibrationModuleLoaded(Orvo::CalibrationModule* module);

signals:
    // The list service knows a newer list than the loaded one.
    void detectedNewCafListVersion(const QString& currentVersion, const QString& newVersion);
    // Emitted with true after a module has been loaded; never with false.
    void arbitraryAvailableCalibrationModuleLoaded(bool loaded);

private:
    CAFModulesManager();
    ~CAFModulesManager() override;

    void createPrivateData();
    // Prepares the user's folder (the built-in list and modules, a downloaded
    // list waiting to take the list's place) and loads the lists; null when
    // the list cannot be had. Uses nothing of the manager: runs on any thread.
    static std::shared_ptr<CafLists> setUpLists();
    // The lists, waiting for their set-up when it still runs.
    const CafLists& lists() const;
    // The background set-up has ended: the lists are taken and the daily list
    // check made.
    void onListsSetUp();
    void releaseCurrentModule();
    // Whether a downloaded list waits to take the list's place.
    static bool isListReplacementPending();
    // Asks the list service for a newer list, at most once a day.
    void checkForListUpdate();
    // Puts the downloaded list in place of the list; only while no list is
    // loaded.
    static void replaceListDatabase();
    // The downloaded list replaces the list now, or with the next picture or
    // start while a picture is open.
    void takeDownloadedList();
    // Closes the list, replaces it and starts again with the new one.
    void replaceLoadedListDatabase();
    // Drops a pending load without hearing of it, then the current module.
    void dropModule();
    // Runs a change of module while the engine renders nothing (at once without an engine).
    void changeModule(const std::function<void()>& change);

    struct PrivateData;
    IProcessEngine* m_processEngine = nullptr;
    ICalibrationChooser* m_chooser = nullptr;
    PrivateData* m_private = nullptr;
};
