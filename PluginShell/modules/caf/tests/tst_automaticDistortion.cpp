// Automatic distortion correction through the program's own road: a picture
// file with the metadata of a real camera and lens is opened by the process
// engine, the manager matches it and loads its module from the program's
// collection, and the engine's corrected picture shows the grid the lens
// bent with straight lines again.

#include "caf/cafModulesManager.h"
#include "cafTestSupport.h"
#include "engineRenderWaits.h"
#include "processEngineSession.h"

#include "Orvo/CalibrationModule.h"
#include "processEngine/processEngine.h"
#include "support/LensGridPicture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every shot, the unknown-lens one included, is described with the wide-zoom module's collection
// file path and id next to its own camera, lens and focal length.
Orvo::Calibration::LensGridShot gridShot(const CameraShot& shot)
{
    return {shot.make, shot.model, shot.lensModel, shot.focalLength,
            (getProgramModulesFolderPath() + kWideZoomModule + ".caf").toStdString(), kWideZoomModule};
}

// How straight the grid's lines are in a picture file.
Orvo::Calibration::Straightness gridStraightnessIn(const QString& path)
{
    // The file is loaded whole in whatever format it has; a file that cannot be read yields a
    // value-initialized Straightness, which the callers' bounds then judge.
    Orvo::Dictionary options;
    Orvo::StatusTemplate status;
    Orvo::Image* image =
        Orvo::LoadFullImage(path.toUtf8().constData(), Orvo::kFileFormatUnknown, options, &status);
    if (!image)
        return {};
    // The spacing always comes from the wide-zoom shot's grid description, whichever picture is
    // measured.
    const Orvo::Calibration::Straightness straightness = Orvo::Calibration::measureGridStraightness(
        Orvo::Calibration::gridDarkness(*image->GetPixelData()), gridShot(kWideZoomShot).spacing);
    // Released only after measuring, because the pixel data read above belong to this image.
    image->Release();
    return straightness;
}

void turnAutomaticCorrectionOn(CProcessEngine& engine)
{
    // Turns correction on and chooses the automatic type, which works from the manager's current
    // module; with no module loaded the engine reports a processing error, as the cases below
    // expect.
    engine.onCEPropertyBoolChanged("DistortionActive", true);
    engine.onCEPropertyStringChanged("DistortionType", "Auto");
}

} // namespace

// Each case attaches a fresh process engine to the manager singleton and detaches it when the case
// reaches its end.
class TestAutomaticDistortion : public QObject
{
    Q_OBJECT

    ProcessEngineSession m_session;
    // Holds the grid pictures and the corrected outputs for the whole run.
    QTemporaryDir m_folder;
    // The manager is process-wide, so its module, matches and attached engine carry from one case
    // to the next unless they are reset.
    CAFModulesManager* m_manager = CAFModulesManager::instance();
    QString m_wideZoomPicture;
    QString m_unknownLensPicture;

    // The module choice for a picture whose one candidate is installed:
    // the best installed version of it is loaded.
    bool loadTheCandidate()
    {
        // Fails when no candidate or more than one matched the opened picture.
        const QStringList candidates = m_manager->candidateModuleIds();
        if (candidates.size() != 1)
            return false;
        // Takes the best installed version of the candidate's module from the user's folder and
        // the collection; success is judged by a module being current afterwards, not by the load
        // call.
        m_manager->loadCalibrationModule(getBestInstalledCafId(candidates.first(), getInstalledCafIds()));
        return m_manager->currentCalibrationModule() != nullptr;
    }

private slots:
    void initTestCase()
    {
        // Every case needs the process-engine session, so the run stops here if it did not start.
        QVERIFY(m_session.started);
        // The organization and application names decide where the user's modules folder and the
        // settings resolve, so they are set before the manager initializes.
        QCoreApplication::setOrganizationName("Orvo Labs");
        QCoreApplication::setApplicationName("Orvo Lumaro 2");
        QVERIFY(CAFModulesManager::initialize());

        std::string error;
        m_wideZoomPicture = m_folder.filePath("wide-zoom-grid.tif");
        // Both pictures are written once per run into the temporary folder; the error text is
        // shown if writing fails.
        QVERIFY2(writeLensGridPicture(m_wideZoomPicture.toStdString(), gridShot(kWideZoomShot), error), error.c_str());
        m_unknownLensPicture = m_folder.filePath("unknown-lens-grid.tif");
        QVERIFY2(writeLensGridPicture(m_unknownLensPicture.toStdString(), gridShot(kUnknownLensShot), error),
                 error.c_str());
        // The lens bends the grid visibly.
        const Orvo::Calibration::Straightness shot = gridStraightnessIn(m_wideZoomPicture);
        // With more than 2.0 here and less than 0.5 after correction, a passing case shows the
        // correction straightened the lines rather than finding them straight already.
        QVERIFY2(shot.worstDeviation > 2.0, qPrintable(QString::number(shot.worstDeviation)));
    }

    void cleanupTestCase()
    {
        // The engine is detached before the singleton is finalized.
        m_manager->setProcessEngine(nullptr);
        CAFModulesManager::finalize();
    }

    // Each case starts with no user folder, so modules can come only from the program's
    // collection; removing a missing folder also succeeds.
    void init() { QVERIFY(QDir(getModulesFolderPath()).removeRecursively() && CAFModulesManager::initialize()); }

    void aCalibratedLensComesOutStraight()
    {
        CProcessEngine engine;
        m_manager->setProcessEngine(&engine);
        // resetBeforeOpen drops the previous picture's module and matches, as
        // theNextPictureStartsWithoutModule checks, so it comes before each openFile.
        engine.resetBeforeOpen();
        QVERIFY(engine.openFile(m_wideZoomPicture));
        QVERIFY(m_manager->hasMatchingModules());
        QCOMPARE(m_manager->candidateModuleIds(), QStringList{kWideZoomModule});
        // The module has no copy in the user's folder, so the load below must take the
        // collection's file.
        QVERIFY(!QFile::exists(getModulesFolderPath() + kWideZoomModule + ".caf"));

        // Exactly one announcement of a loaded module is expected from the load.
        QSignalSpy announced(m_manager, &CAFModulesManager::arbitraryAvailableCalibrationModuleLoaded);
        QVERIFY(loadTheCandidate());
        QCOMPARE(announced.count(), 1);
        QCOMPARE(m_manager->currentLoadedCafId(), QString(kWideZoomModule));

        turnAutomaticCorrectionOn(engine);
        const QString corrected = m_folder.filePath("corrected.tif");
        // The synchronous save renders with correction; at least 40 lines must be found so that a
        // nearly blank picture cannot pass the deviation bound.
        QVERIFY(engine.saveOpenedFileSync(corrected, 100, false, true, Orvo::kFileFormatTIFF));
        const Orvo::Calibration::Straightness straightness = gridStraightnessIn(corrected);
        QVERIFY2(straightness.lines >= 40, qPrintable(QString::number(straightness.lines)));
        QVERIFY2(straightness.worstDeviation < 0.5, qPrintable(QString::number(straightness.worstDeviation)));
        // Waits for the engine's work from the save to end before the module is changed.
        QVERIFY(waitUntilIdle(engine));

        // Without the module the engine has nothing to correct with.
        QSignalSpy failed(&engine, &CProcessEngine::processingError);
        // Unloading while automatic correction stays on makes the engine report a processing
        // error, and the next save fails.
        m_manager->unloadCalibrationModule();
        QVERIFY(!m_manager->currentCalibrationModule());
        QVERIFY(failed.wait(kTimeout));
        QVERIFY(!engine.saveOpenedFileSync(m_folder.filePath("not-corrected.tif"), 100, false, true,
                                           Orvo::kFileFormatTIFF));
        QVERIFY(waitUntilIdle(engine));
        m_manager->setProcessEngine(nullptr);
    }

    void anUnknownLensMatchesNothingAndIsNotCorrected()
    {
        CProcessEngine engine;
        m_manager->setProcessEngine(&engine);
        engine.resetBeforeOpen();
        QVERIFY(engine.openFile(m_unknownLensPicture));
        // The unknown lens yields no candidate, so loadTheCandidate returns false before any load
        // is tried.
        QVERIFY(!m_manager->hasMatchingModules());
        QVERIFY(m_manager->candidateModuleIds().isEmpty());
        QVERIFY(!loadTheCandidate());

        QSignalSpy failed(&engine, &CProcessEngine::processingError);
        turnAutomaticCorrectionOn(engine);
        // Without a module, asking for automatic correction brings a processing error within
        // kTimeout.
        QVERIFY(failed.wait(kTimeout));
        QVERIFY(!m_manager->currentCalibrationModule());
        QVERIFY(waitUntilIdle(engine));
        m_manager->setProcessEngine(nullptr);
    }

    void theNextPictureStartsWithoutModule()
    {
        CProcessEngine engine;
        m_manager->setProcessEngine(&engine);
        engine.resetBeforeOpen();
        QVERIFY(engine.openFile(m_wideZoomPicture));
        QVERIFY(loadTheCandidate());

        // Resetting for the next picture must clear the loaded module, its id and the matches;
        // opening the unknown-lens picture afterwards must not bring a module back.
        engine.resetBeforeOpen();
        QVERIFY(!m_manager->currentCalibrationModule());
        QVERIFY(m_manager->currentLoadedCafId().isEmpty());
        QVERIFY(!m_manager->hasMatchingModules());
        QVERIFY(m_manager->candidateModuleIds().isEmpty());

        QVERIFY(engine.openFile(m_unknownLensPicture));
        QVERIFY(!m_manager->currentCalibrationModule());
        m_manager->setProcessEngine(nullptr);
    }

    // A file of the user's folder that the framework refuses is passed over:
    // the program's own file of the module corrects the picture.
    void anUntrustworthyModuleOfTheUserIsRefused()
    {
        // A file at this path would be listed ahead of the collection's file, since the user's
        // folder is searched first.
        const QString userModule = getModulesFolderPath() + kWideZoomModule + ".caf";
        CProcessEngine engine;
        m_manager->setProcessEngine(&engine);
        // Each refused kind overwrites the previous one at the same path, and the picture is
        // reopened so that matching and loading run again; the row name shows which kind failed.
        for (const auto& [what, bytes] :
             untrustworthyModuleFiles(collectionModuleBytes(kWideZoomModule), collectionModuleBytes(kFisheyeModule))) {
            QVERIFY(writeFileBytes(userModule, bytes));
            engine.resetBeforeOpen();
            QVERIFY(engine.openFile(m_wideZoomPicture));
            QVERIFY2(loadTheCandidate(), what);
            // The loaded module's path must be the collection's file, showing the user's file was
            // passed over rather than loaded.
            QCOMPARE(QString::fromStdString(m_manager->currentCalibrationModule()->GetPath()),
                     getProgramModulesFolderPath() + kWideZoomModule + ".caf");
        }
        // The correction is checked while the loop's last refused file, another module's file,
        // still lies in the user's folder.
        turnAutomaticCorrectionOn(engine);
        const QString corrected = m_folder.filePath("corrected.tif");
        QVERIFY(engine.saveOpenedFileSync(corrected, 100, false, true, Orvo::kFileFormatTIFF));
        QVERIFY(gridStraightnessIn(corrected).worstDeviation < 0.5);
        QVERIFY(waitUntilIdle(engine));
        m_manager->setProcessEngine(nullptr);
    }
};

// QTEST_MAIN supplies main, creating the application object and running every private slot as a
// case.
QTEST_MAIN(TestAutomaticDistortion)
#include "tst_automaticDistortion.moc"
