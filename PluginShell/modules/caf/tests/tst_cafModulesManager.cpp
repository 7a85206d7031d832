// The calibration-module manager: its folder and list, the picture and the
// modules that match it, loading and unloading under the engine's render
// lock, module names, the module files of the user's folder and the state
// blobs of undo and snapshots.

#include "caf/cafModulesManager.h"
#include "cafTestSupport.h"
#include "launchModeApplication.h"
#include "modalDialogWatcher.h"
#include "processEngineSession.h"
#include "scriptedAnswers.h"

#include "interfaces/stateBlob.h"
#include "Orvo/CalibrationModule.h"
#include "processEngine/processEngine.h"
#include "qzCafDialog/cafDialogChooser.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestCafModulesManager : public QObject
{
    Q_OBJECT

    LaunchModeApplication& m_application;
    // The session must have started before any test runs; initTestCase checks its started flag and
    // stops the whole run if it is false.
    ProcessEngineSession m_session;
    // The engine is given to the manager in init before every test. Unloading does nothing without
    // it, and the unloading test takes and releases its render lock.
    CProcessEngine m_engine;
    CCafDialogChooser m_chooser;
    // The manager is one object for the whole process, so its picture, loaded module and matches
    // carry from one test to the next. Only init's reset clears them. Slots run in the order they
    // are declared, and later tests rely on the list and modules that earlier tests install.
    CAFModulesManager* m_manager = CAFModulesManager::instance();
    // Holds pictures written by the tests and a file outside the modules folder, which the path
    // checks try to reach.
    QTemporaryDir m_folder;
    QTemporaryDir m_scriptFolder;
    // Owned here; answerModalDialogs replaces it and cleanup deletes it after each test, so one
    // test's answers never reach the next.
    ModalDialogWatcher* m_dialogWatcher = nullptr;

    // The folder path and the id are joined with no separator added; for example, "C71018b_000"
    // gives the folder path followed by "C71018b_000.caf".
    QString userFile(const QString& cid) const { return getModulesFolderPath() + cid + ".caf"; }

    // The picture set in the manager, with the module of the shot loaded.
    void setPictureWithModule(const OrvoImagePtr& picture, const QString& cid)
    {
        m_manager->setImage(picture);
        // The order matters: the manager loads nothing when no picture is set, as
        // aLoadedModuleIsAnnouncedAndKept shows.
        m_manager->loadCalibrationModule(cid);
    }

    QString currentModuleId() const
    {
        // Returns an empty string when no module is loaded, so a test can compare an id even when
        // nothing is loaded.
        Orvo::CalibrationModule* module = m_manager->currentCalibrationModule();
        return module ? QString::fromStdString(module->GetModuleID()) : QString();
    }

public:
    // The application is held by reference so that tests can switch its mode; main creates it
    // first, so it outlives this object.
    explicit TestCafModulesManager(LaunchModeApplication& application) : m_application(application) {}

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.started);
        QCoreApplication::setOrganizationName("Orvo Labs");
        QCoreApplication::setApplicationName("Orvo Lumaro 2");
        // Prompts are answered from the test through the script folder; if this fails,
        // initTestCase fails and no test runs.
        QVERIFY(answerPromptsFromTheTest(m_scriptFolder.path()));
    }

    void cleanupTestCase()
    {
        // The engine is detached before finalize, so finalize runs with no pointer to m_engine, a
        // member that is destroyed with this object.
        m_manager->setProcessEngine(nullptr);
        CAFModulesManager::finalize();
    }

    // Every modal dialog that opens before the next test is handed to `answer`
    // once its event loop turns.
    void answerModalDialogs(const std::function<void(QWidget*)>& answer)
    {
        // The old watcher is deleted first, so only the latest answer handles dialogs.
        delete m_dialogWatcher;
        m_dialogWatcher = new ModalDialogWatcher(answer);
    }

    void cleanup()
    {
        delete m_dialogWatcher;
        m_dialogWatcher = nullptr;
    }

    void init()
    {
        // Standalone is restored because the data-driven state test switches the mode.
        m_application.mode = Standalone;
        m_manager->setProcessEngine(&m_engine);
        m_manager->setChooser(&m_chooser);
        // reset clears the picture, the loaded module and the matches. unlock undoes a lock that a
        // test could leave in place if it stopped early between lock and unlock.
        m_manager->reset();
        m_manager->unlock();
    }

    // Runs before any initialize call: a picture can be set, but without the list nothing matches,
    // nothing loads and the state is empty.
    void withoutInitialisationThereIsNothingToMatch()
    {
        // instance gives the same object every time it is called.
        QCOMPARE(CAFModulesManager::instance(), m_manager);
        m_manager->setImage(shotPicture(kWideZoomShot));
        QVERIFY(!m_manager->hasMatchingModules());
        QVERIFY(m_manager->matchingModuleIds().isEmpty());
        QVERIFY(m_manager->candidateModuleIds().isEmpty());
        m_manager->loadCalibrationModule(kWideZoomModule);
        QVERIFY(!m_manager->currentCalibrationModule());
        QVERIFY(m_manager->serialize().isEmpty());
    }

    void initialisationInstallsTheBuiltInListAndModules()
    {
        QVERIFY(CAFModulesManager::initialize());
        const QString folder = getModulesFolderPath();
        // The list database is installed as a byte-for-byte copy of the built-in resource.
        QCOMPARE(fileBytes(getListDatabasePath()), fileBytes(":/caf/CAFList100.db"));
        for (const char* module : {"C15515a_000.caf", "C1576a_000.caf"})
            QCOMPARE(fileBytes(folder + module), fileBytes(QString(":/caf/") + module));

        // An installed module is never overwritten.
        QVERIFY(writeFileBytes(folder + "C1576a_000.caf", "installed"));
        QVERIFY(CAFModulesManager::initialize());
        QCOMPARE(fileBytes(folder + "C1576a_000.caf"), QByteArray("installed"));
        // Removing the changed module and initializing again reinstalls the built-in copy for the
        // tests that follow.
        QVERIFY(QFile::remove(folder + "C1576a_000.caf"));
        QVERIFY(CAFModulesManager::initialize());
    }

    void aListDatabaseThatDoesNotLoadFailsTheInitialisation()
    {
        // The good list is kept so it can be compared with the reinstalled one below.
        const QByteArray list = fileBytes(getListDatabasePath());
        // The file begins with the database header text and holds nothing more, so the list cannot
        // load.
        QVERIFY(writeFileBytes(getListDatabasePath(), "SQLite format 3 but no more"));
        // A list that is present but broken is not replaced, so initialize returns false and
        // nothing matches after it.
        QVERIFY(!CAFModulesManager::initialize());
        m_manager->setImage(shotPicture(kWideZoomShot));
        QVERIFY(!m_manager->hasMatchingModules());

        // Once the list file is gone, initialize installs the built-in list again, equal to the
        // bytes saved above.
        QVERIFY(QFile::remove(getListDatabasePath()));
        QVERIFY(CAFModulesManager::initialize());
        QCOMPARE(fileBytes(getListDatabasePath()), list);
    }

    // The program starts the manager in the background: a picture set before the
    // set-up has ended matches as it would after a start at once.
    void aStartInTheBackgroundEndsAsAStartAtOnce_data()
    {
        QTest::addColumn<bool>("freshFolder");
        QTest::addColumn<bool>("listLoads");
        QTest::newRow("first start: the built-in files are installed") << true << true;
        QTest::newRow("later start") << false << true;
        QTest::newRow("a list that does not load") << false << false;
    }

    void aStartInTheBackgroundEndsAsAStartAtOnce()
    {
        QFETCH(bool, freshFolder);
        QFETCH(bool, listLoads);
        // The test starts from a good set-up, and the list bytes are kept so they can be restored
        // at the end.
        QVERIFY(CAFModulesManager::initialize());
        const QByteArray list = fileBytes(getListDatabasePath());
        // Removing the whole folder makes the background start install the built-in files, as on a
        // first run.
        if (freshFolder)
            QVERIFY(QDir(getModulesFolderPath()).removeRecursively());
        if (!listLoads)
            QVERIFY(writeFileBytes(getListDatabasePath(), "SQLite format 3 but no more"));

        // The checks run without turning the event loop, so the manager must give the same answers
        // as after initialize. The built-in module is present even in the row where the list
        // fails.
        CAFModulesManager::initializeInBackground();
        m_manager->setImage(shotPicture(kWideZoomShot));
        QCOMPARE(m_manager->hasMatchingModules(), listLoads);
        QCOMPARE(m_manager->candidateModuleIds(), listLoads ? QStringList{kWideZoomModule} : QStringList());
        QCOMPARE(fileBytes(getModulesFolderPath() + "C1576a_000.caf"), fileBytes(":/caf/C1576a_000.caf"));
        // The end of the set-up, told on the GUI thread, changes nothing.
        QCoreApplication::processEvents();
        QCOMPARE(m_manager->hasMatchingModules(), listLoads);

        // A manager finalized while its set-up runs waits for it, and the news of its end is ignored.
        CAFModulesManager::initializeInBackground();
        // finalize right after the background start must leave no list behind. A later report of
        // the set-up's end must not bring the matches back.
        CAFModulesManager::finalize();
        QCoreApplication::processEvents();
        QVERIFY(!m_manager->hasMatchingModules());

        // The good list is restored and initialize runs again, so later tests start from a working
        // set-up.
        QVERIFY(writeFileBytes(getListDatabasePath(), list));
        QVERIFY(CAFModulesManager::initialize());
    }

    void picturesMatchTheModulesOfTheirCameraAndLens_data()
    {
        QTest::addColumn<OrvoImagePtr>("picture");
        QTest::addColumn<QStringList>("candidates");
        QTest::newRow("a calibrated lens") << shotPicture(kWideZoomShot) << QStringList{kWideZoomModule};
        QTest::newRow("an unknown lens") << shotPicture(kUnknownLensShot) << QStringList();
        // A picture with a known camera and lens but a zero focal length matches nothing.
        QTest::newRow("no focal length") << shotPicture({"Canon", "Canon EOS 5D Mark II", "EF17-40mm f/4L USM", 0.0})
                                         << QStringList();
        // A bare image built straight from pixels carries no camera data at all.
        QTest::newRow("no camera data") << std::make_shared<COrvoImageProxy>(
            new Orvo::Image(nullptr, Orvo::PixelFormat(Orvo::kPixelTypeRGB, 3, 8), 64, 48, 64, 48), true, QString())
                                        << QStringList();
    }

    void picturesMatchTheModulesOfTheirCameraAndLens()
    {
        QFETCH(OrvoImagePtr, picture);
        QFETCH(QStringList, candidates);
        // Matches and candidates agree on being empty. Setting a picture never loads a module by
        // itself.
        m_manager->setImage(picture);
        QCOMPARE(m_manager->hasMatchingModules(), !candidates.isEmpty());
        QCOMPARE(m_manager->matchingModuleIds().isEmpty(), candidates.isEmpty());
        QCOMPARE(m_manager->candidateModuleIds(), candidates);
        QVERIFY(!m_manager->currentCalibrationModule());
    }

    void modulesAreDescribedFromTheList_data()
    {
        QTest::addColumn<QString>("cid");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("lens");
        // The description is the lens name followed by the module id in parentheses.
        const QString wideZoom = QString(kWideZoomLens) + " (" + kWideZoomModule + ")";
        QTest::newRow("module id") << kWideZoomModule << wideZoom << "Canon EOS M" << kWideZoomLens;
        // A differently spelled id, such as "c71018A_0", finds the same module and the same
        // description.
        QTest::newRow("other spelling") << "c71018A_0" << wideZoom << "Canon EOS M" << kWideZoomLens;
        // Unknown and malformed ids give an empty description and a body name of a single space.
        // An empty id gives empty strings for both.
        QTest::newRow("unknown module") << "C99999a_000" << QString() << " " << QString();
        QTest::newRow("no module id") << "garbage" << QString() << " " << QString();
        QTest::newRow("empty") << QString() << QString() << QString() << QString();
    }

    void modulesAreDescribedFromTheList()
    {
        QFETCH(QString, cid);
        QFETCH(QString, description);
        QFETCH(QString, body);
        QFETCH(QString, lens);
        QCOMPARE(m_manager->moduleDescription(cid), description);
        QCOMPARE(m_manager->bodyAndLensNames(cid), qMakePair(body, lens));
    }

    void aLoadedModuleIsNamedForTheCameraOfThePicture()
    {
        // A null module is named with a pair of empty strings.
        QCOMPARE(m_manager->bodyAndLensNamesForModule(nullptr), qMakePair(QString(), QString()));
        setPictureWithModule(shotPicture(kWideZoomShot), kWideZoomModule);
        QVERIFY(m_manager->currentCalibrationModule());
        // The loaded module is named for the picture's own camera body, not for a body taken from
        // the list.
        QCOMPARE(m_manager->bodyAndLensNamesForModule(m_manager->currentCalibrationModule()),
                 qMakePair(QString("Canon EOS 5D Mark II"), QString(kWideZoomLens)));

        // A module that does not match the picture is named for its first body.
        m_manager->loadCalibrationModule(kFisheyeModule);
        QCOMPARE(m_manager->bodyAndLensNamesForModule(m_manager->currentCalibrationModule()),
                 m_manager->bodyAndLensNames(kFisheyeModule));
    }

    void aLoadedModuleIsAnnouncedAndKept()
    {
        QSignalSpy announced(m_manager, &CAFModulesManager::arbitraryAvailableCalibrationModuleLoaded);
        // With no picture set, the load does nothing.
        m_manager->loadCalibrationModule(kWideZoomModule);
        QVERIFY(!m_manager->currentCalibrationModule());

        m_manager->setImage(shotPicture(kWideZoomShot));
        // An empty id loads nothing and emits no signal.
        m_manager->loadCalibrationModule(QString());
        QVERIFY(!m_manager->currentCalibrationModule());
        QCOMPARE(announced.count(), 0);

        // A successful load emits the signal once, and its first argument is true.
        m_manager->loadCalibrationModule(kWideZoomModule);
        QCOMPARE(currentModuleId(), QString(kWideZoomModule));
        QCOMPARE(m_manager->currentLoadedCafId(), QString(kWideZoomModule));
        QCOMPARE(announced.count(), 1);
        QCOMPARE(announced.first().at(0).toBool(), true);

        // Loading another module replaces the current one and emits the signal again, even though
        // this module does not match the picture.
        m_manager->loadCalibrationModule(kFisheyeModule);
        QCOMPARE(currentModuleId(), QString(kFisheyeModule));
        QCOMPARE(m_manager->currentLoadedCafId(), QString(kFisheyeModule));
        QCOMPARE(announced.count(), 2);
    }

    void aModuleThatDoesNotLoadLeavesNoneLoaded()
    {
        setPictureWithModule(shotPicture(kWideZoomShot), kWideZoomModule);
        QVERIFY(m_manager->hasMatchingModules());
        QSignalSpy announced(m_manager, &CAFModulesManager::arbitraryAvailableCalibrationModuleLoaded);
        // The user's file carries the bytes of kWideZoomModule under a different id.
        QVERIFY(writeFileBytes(userFile("C71018b_000"), collectionModuleBytes(kWideZoomModule)));

        // The failed load also drops the module that was loaded before and the picture's matches,
        // and it emits no signal.
        m_manager->loadCalibrationModule("C71018b_000");
        QVERIFY(!m_manager->currentCalibrationModule());
        QVERIFY(m_manager->currentLoadedCafId().isEmpty());
        QVERIFY(!m_manager->hasMatchingModules());
        QCOMPARE(announced.count(), 0);
        QVERIFY(QFile::remove(userFile("C71018b_000")));
    }

    void unloadingNeedsTheEngineAndReleasesItsLock()
    {
        setPictureWithModule(shotPicture(kWideZoomShot), kWideZoomModule);
        // Without an engine, unloading does nothing and the module stays loaded.
        m_manager->setProcessEngine(nullptr);
        m_manager->unloadCalibrationModule();
        QCOMPARE(currentModuleId(), QString(kWideZoomModule));

        m_manager->setProcessEngine(&m_engine);
        // With the engine, unloading clears the module but keeps the picture's matches.
        m_manager->unloadCalibrationModule();
        QVERIFY(!m_manager->currentCalibrationModule());
        QVERIFY(m_manager->currentLoadedCafId().isEmpty());
        QVERIFY(m_manager->hasMatchingModules());
        // Loading and unloading gave the render lock back.
        m_engine.lockImageProcessing();
        m_engine.unLockImageProcessing();
    }

    void resetForgetsPictureModuleAndMatches()
    {
        setPictureWithModule(shotPicture(kWideZoomShot), kWideZoomModule);
        QCOMPARE(m_manager->candidateModuleIds(), QStringList{kWideZoomModule});
        m_manager->reset();
        QVERIFY(!m_manager->currentCalibrationModule());
        QVERIFY(m_manager->currentLoadedCafId().isEmpty());
        QVERIFY(!m_manager->hasMatchingModules());
        QVERIFY(m_manager->matchingModuleIds().isEmpty());
        QVERIFY(m_manager->candidateModuleIds().isEmpty());
        QVERIFY(m_manager->serialize().isEmpty());
        // After reset there is no picture, so loading a module does nothing.
        m_manager->loadCalibrationModule(kWideZoomModule);
        QVERIFY(!m_manager->currentCalibrationModule());
    }

    void updatesAreKnownFromTheListAndTheInstalledVersions_data()
    {
        QTest::addColumn<QString>("cid");
        QTest::addColumn<bool>("available");
        QTest::newRow("installed and current") << kWideZoomModule << false;
        QTest::newRow("built-in and current") << kFisheyeModule << false;
        // Only this row reports an update: the list knows this id, and another version of it is
        // installed.
        QTest::newRow("another version installed") << "C71018b_000" << true;
        QTest::newRow("no version installed") << "C99999a_000" << false;
        QTest::newRow("empty") << QString() << false;
    }

    void updatesAreKnownFromTheListAndTheInstalledVersions()
    {
        QFETCH(QString, cid);
        QFETCH(bool, available);
        QCOMPARE(m_manager->isModuleUpdateAvailable(cid), available);
    }

    void aModuleOfTheUsersFolderIsRemovedEvenWhenReadOnly()
    {
        QVERIFY(writeFileBytes(userFile("C71018b_000"), "module"));
        // The file is readable by its owner only, and removal still succeeds.
        QVERIFY(QFile::setPermissions(userFile("C71018b_000"), QFile::ReadOwner));
        QVERIFY(m_manager->removeCafModule("C71018b_000"));
        QVERIFY(!QFile::exists(userFile("C71018b_000")));
        // Removing a file that is already gone returns false.
        QVERIFY(!m_manager->removeCafModule("C71018b_000"));

        // The program's collection is not the user's to delete, nor anything
        // outside the folder.
        QVERIFY(!m_manager->removeCafModule(kWideZoomModule));
        QVERIFY(QFile::exists(getProgramModulesFolderPath() + kWideZoomModule + ".caf"));
        const QString outside = m_folder.filePath("C1.caf");
        QVERIFY(writeFileBytes(outside, "mine"));
        // An id that climbs out of the user's folder to reach m_folder's C1.caf is refused, and
        // that file stays.
        QVERIFY(!m_manager->removeCafModule("../../../../../../../../../.." + m_folder.path() + "/C1"));
        QVERIFY(QFile::exists(outside));
    }

    void testScriptsAddAndRemoveTheUsersModules()
    {
        QTemporaryDir source;
        QVERIFY(writeFileBytes(source.filePath("C1a_000.caf"), "one"));
        QVERIFY(writeFileBytes(source.filePath("C2a_000.caf"), "two"));
        QVERIFY(writeFileBytes(source.filePath("notes.txt"), "notes"));
        // Only the .caf files are copied; notes.txt is skipped and the call still returns true.
        QVERIFY(m_manager->addCafModules(source.path()));
        QCOMPARE(fileBytes(userFile("C1a_000")), QByteArray("one"));
        QCOMPARE(fileBytes(userFile("C2a_000")), QByteArray("two"));
        QVERIFY(!QFile::exists(getModulesFolderPath() + "notes.txt"));

        // Copies never overwrite, and stay in the folder.
        QVERIFY(!m_manager->addCafModule(source.filePath("C2a_000.caf"), "C1a_000.caf"));
        QCOMPARE(fileBytes(userFile("C1a_000")), QByteArray("one"));
        // A target name that starts with "../" is refused, so nothing is written above the folder.
        QVERIFY(!m_manager->addCafModule(source.filePath("C2a_000.caf"), "../C3a_000.caf"));
        QVERIFY(!QFile::exists(getModulesFolderPath() + "../C3a_000.caf"));
        // A directory whose name looks like a module makes the whole bulk add fail.
        QVERIFY(QDir(source.path()).mkdir("C4a_000.caf"));
        QVERIFY(!m_manager->addCafModules(source.path()));

        // removeCafModules deletes every .caf file in the user's folder, the read-only one
        // included. The list and the program's collection stay.
        QVERIFY(QFile::setPermissions(userFile("C1a_000"), QFile::ReadOwner));
        QVERIFY(m_manager->removeCafModules());
        QVERIFY(QDir(getModulesFolderPath()).entryList({"*.caf"}, QDir::Files).isEmpty());
        QVERIFY(QFile::exists(getListDatabasePath()));
        QVERIFY(QFile::exists(getProgramModulesFolderPath() + kWideZoomModule + ".caf"));
        // Initializing again reinstalls the built-in modules that the bulk removal deleted, for
        // the tests that follow.
        QVERIFY(CAFModulesManager::initialize());
    }

    void theStateNamesTheForeignExifFileAndTheLoadedModule()
    {
        QCOMPARE(m_manager->id(), QString("CAFModulesManager_ID"));
        const QString original = m_folder.filePath("original.jpg");
        // A picture of an unknown lens borrows the EXIF data of a wide-zoom file, so it matches
        // and the module loads. The state records that file's name.
        QVERIFY(writeShotPicture(original, kWideZoomShot));
        const OrvoImagePtr picture = shotPicture(kUnknownLensShot);
        QVERIFY(picture->loadExif(original));
        setPictureWithModule(picture, kWideZoomModule);

        const QByteArray state = m_manager->serialize();
        const StateMap map = readStateBlob(state);
        QCOMPARE(map.value("image_exifFileName").toString(), original);
        QCOMPARE(map.value("image_currentLoadedCId").toString(), QString(kWideZoomModule));
        // Two serializations of the same state compare as equal.
        QVERIFY(m_manager->isEqual(state, m_manager->serialize()));

        // While the manager is locked, it serializes to an empty blob.
        m_manager->lock();
        QVERIFY(m_manager->serialize().isEmpty());
        m_manager->unlock();

        // Restoring on the picture without its foreign data takes them back
        // and loads the module again.
        m_manager->unloadCalibrationModule();
        // Once the borrowed data is released and the picture is set again, nothing matches.
        QVERIFY(picture->release());
        m_manager->setImage(picture);
        QVERIFY(!m_manager->hasMatchingModules());
        QSignalSpy announced(m_manager, &CAFModulesManager::arbitraryAvailableCalibrationModuleLoaded);
        // The state brings back the EXIF file and the module, and the announcement is emitted
        // once.
        m_manager->deserialize(state, false, QString());
        QCOMPARE(picture->filePath(), original);
        QVERIFY(m_manager->hasMatchingModules());
        QCOMPARE(currentModuleId(), QString(kWideZoomModule));
        QCOMPARE(announced.count(), 1);
    }

    void aStateWithoutForeignExifDropsThemOutsidePhotoshop_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("standalone") << int(Standalone) << true;
        QTest::newRow("Lightroom") << int(Lightroom) << true;
        QTest::newRow("Photoshop") << int(Photoshop) << false;
    }

    void aStateWithoutForeignExifDropsThemOutsidePhotoshop()
    {
        QFETCH(int, mode);
        QFETCH(bool, dropped);
        m_application.mode = ApplicationMode(mode);
        const QString original = m_folder.filePath("original.jpg");
        QVERIFY(writeShotPicture(original, kWideZoomShot));
        const OrvoImagePtr picture = shotPicture(kUnknownLensShot);
        QVERIFY(picture->loadExif(original));
        setPictureWithModule(picture, kWideZoomModule);

        // A state with an empty EXIF file name and an empty module id.
        m_manager->deserialize(writeStateBlob({{"image_exifFileName", QString()},
                                               {"image_currentLoadedCId", QString()}}),
                               false, QString());
        // In the Standalone and Lightroom modes the borrowed data and its matches are dropped; in
        // the remaining mode they stay. In every mode no module is left loaded.
        QCOMPARE(picture->filePath().isEmpty(), dropped);
        QCOMPARE(m_manager->hasMatchingModules(), !dropped);
        QVERIFY(!m_manager->currentCalibrationModule());

        // The EXIF data is read again only where it was dropped; the || skips the reload
        // otherwise.
        QVERIFY(picture->filePath() == original || picture->loadExif(original));
        setPictureWithModule(picture, kWideZoomModule);
        // resetOriginalImageExif follows the same mode rule, and where it drops the data it also
        // unloads the module.
        m_manager->resetOriginalImageExif();
        QCOMPARE(picture->filePath().isEmpty(), dropped);
        QCOMPARE(m_manager->currentCalibrationModule() == nullptr, dropped);
    }

    void aStateWhoseModuleIsMissingLoadsNothing()
    {
        m_manager->setImage(shotPicture(kWideZoomShot));
        QSignalSpy announced(m_manager, &CAFModulesManager::arbitraryAvailableCalibrationModuleLoaded);
        // One id is not installed and the other points outside the folder.
        for (const QString& cid : {QString("C99999a_000"), "../Modules/" + QString(kFisheyeModule)}) {
            m_manager->deserialize(writeStateBlob({{"image_exifFileName", QString()}, {"image_currentLoadedCId", cid}}),
                                   false, QString());
            QVERIFY(!m_manager->currentCalibrationModule());
            QVERIFY(m_manager->currentLoadedCafId().isEmpty());
        }
        QCOMPARE(announced.count(), 0);
    }

    void originalPicturesComeFromACamera_data()
    {
        QTest::addColumn<OrvoImagePtr>("picture");
        QTest::addColumn<bool>("original");
        QTest::newRow("camera file") << shotPicture(kWideZoomShot) << true;
        // The second argument marks the file as written by the application named in initTestCase.
        QTest::newRow("written by this program") << shotPicture(kWideZoomShot, "Orvo Lumaro 2") << false;
        QTest::newRow("no focal length") << shotPicture({"Canon", "Canon EOS 5D Mark II", nullptr, 0.0}) << false;
        QTest::newRow("no camera") << shotPicture({"", "", nullptr, 17.0}) << false;
    }

    // An original needs no question; for any other picture the user is
    // asked for the original file, and cancelling answers false.
    void originalPicturesComeFromACamera()
    {
        QFETCH(OrvoImagePtr, picture);
        QFETCH(bool, original);
        // The watcher cancels each dialog and counts it. An original answers true with no dialog;
        // any other picture gets exactly one dialog and then false.
        m_manager->setImage(picture);
        QCOMPARE(m_manager->isCurrentImageOriginal(), original);
        int questions = 0;
        answerModalDialogs([&](QWidget* dialog) {
            ++questions;
            QMetaObject::invokeMethod(dialog, "clickOnCancel");
        });
        QCOMPARE(m_manager->selectOriginalImageFile(), original);
        QCOMPARE(questions, original ? 0 : 1);
    }

    // The question comes back, with a warning, until the file is a camera
    // original that a module matches.
    void theOriginalFileIsAskedForUntilItFits()
    {
        const QString unknownLens = m_folder.filePath("unknown-lens.jpg");
        const QString wideZoom = m_folder.filePath("wide-zoom.jpg");
        QVERIFY(writeShotPicture(unknownLens, kUnknownLensShot));
        QVERIFY(writeShotPicture(wideZoom, kWideZoomShot));
        // A file written by this program is not an original, so the dialog opens.
        const OrvoImagePtr picture = shotPicture(kWideZoomShot, "Orvo Lumaro 2");
        m_manager->setImage(picture);
        // Each dialog is answered with the next file: the unknown lens is rejected with a warning,
        // and the wide-zoom file is accepted.
        QStringList answers{unknownLens, wideZoom};
        answerModalDialogs([&](QWidget* dialog) {
            QMetaObject::invokeMethod(dialog, "openFile", Q_ARG(QString, answers.takeFirst()));
        });
        // The box index is taken before the call, so the check below finds the warning shown
        // during this call.
        const int box = nextBoxIndex();
        QVERIFY(m_manager->selectOriginalImageFile());
        // Both answers were used up, so the dialog opened exactly twice, and the picture now has
        // the accepted file as its path.
        QVERIFY(answers.isEmpty());
        QCOMPARE(picture->filePath(), wideZoom);
        QVERIFY(m_manager->hasMatchingModules());
        QVERIFY(ORVO_lmrv2::CScripting::getInstance()->isMessageBoxShown("File does not contain any valid EXIF data", box));
    }

    void withoutPictureNothingIsChosen()
    {
        // With no picture set, the image is not an original, the dialog count is 0 and nothing
        // loads.
        QVERIFY(!m_manager->isCurrentImageOriginal());
        QCOMPARE(m_manager->showCalibrationModulesDialog(), 0);
        QVERIFY(!m_manager->currentCalibrationModule());
    }

    // One installed, current candidate is loaded without a window.
    void theOneInstalledCandidateIsLoadedWithoutAWindow()
    {
        m_manager->setImage(shotPicture(kWideZoomShot));
        QSignalSpy announced(m_manager, &CAFModulesManager::arbitraryAvailableCalibrationModuleLoaded);
        int questions = 0;
        answerModalDialogs([&](QWidget*) { ++questions; });
        // showCalibrationModulesDialog returns 1, no dialog opens, and the module is loaded and
        // announced.
        QCOMPARE(m_manager->showCalibrationModulesDialog(), 1);
        QCOMPARE(questions, 0);
        QCOMPARE(m_manager->currentLoadedCafId(), QString(kWideZoomModule));
        QCOMPARE(announced.count(), 1);
    }

    void noModuleAvailableLastsUntilTheNextResetOrUnload()
    {
        m_manager->setImage(shotPicture(kUnknownLensShot));
        // setNoModuleAvailable lasts until an unload or a reset clears it.
        m_manager->setNoModuleAvailable();
        QVERIFY(m_manager->isNoModuleAvailable());
        m_manager->unloadCalibrationModule();
        QVERIFY(!m_manager->isNoModuleAvailable());
        m_manager->setNoModuleAvailable();
        m_manager->reset();
        QVERIFY(!m_manager->isNoModuleAvailable());
    }
};

int main(int argc, char** argv)
{
    // The application is created first and passed by reference to the test object, which must not
    // outlive it.
    LaunchModeApplication application(argc, argv);
    TestCafModulesManager test(application);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cafModulesManager.moc"
