// The loader turns an installed module file into a loaded module, passing
// over files that cannot be trusted.

#include "caf/calibrationModuleLoader.h"
#include "cafTestSupport.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The module that one load reports; null when none. The caller releases it.
Orvo::CalibrationModule* loadedBy(const QSignalSpy& loaded)
{
    // Exactly one report counts; no report or more than one gives null.
    return loaded.count() == 1 ? loaded.first().at(0).value<Orvo::CalibrationModule*>() : nullptr;
}

} // namespace

// Each test builds its own loader. init leaves the user's folder empty, so the program's
// collection is used unless a test writes a file.
class TestCalibrationModuleLoader : public QObject
{
    Q_OBJECT

    QString userFile(const QString& cid) const { return getModulesFolderPath() + cid + ".caf"; }

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName("Orvo Labs");
        QCoreApplication::setApplicationName("Orvo Lumaro 2");
        // Registering the pointer type lets QSignalSpy store the module argument of the loaded
        // signal.
        qRegisterMetaType<Orvo::CalibrationModule*>();
    }

    void init()
    {
        // The folder is emptied and made again, so no user file from an earlier test takes
        // priority.
        QVERIFY(QDir(getModulesFolderPath()).removeRecursively());
        QVERIFY(QDir().mkpath(getModulesFolderPath()));
    }

    void aModuleOfTheProgramsCollectionLoads()
    {
        CalibrationModuleLoader loader;
        QSignalSpy loaded(&loader, &CalibrationModuleLoader::loaded);
        loader.loadModule(shotPicture(kWideZoomShot), kWideZoomModule);
        Orvo::CalibrationModule* module = loadedBy(loaded);
        QVERIFY(module);
        QCOMPARE(QString::fromStdString(module->GetModuleID()), QString(kWideZoomModule));
        // The user's folder is empty, so the file comes from the program's folder.
        QCOMPARE(QString::fromStdString(module->GetPath()), getProgramModulesFolderPath() + kWideZoomModule + ".caf");
        // The caller holds the only reference, so one Release frees the module.
        QCOMPARE(module->RetainCount(), 1);
        module->Release();
    }

    void theUsersFileComesFirst()
    {
        // The same bytes under the same id in the user's folder take priority over the collection.
        QVERIFY(writeFileBytes(userFile(kWideZoomModule), collectionModuleBytes(kWideZoomModule)));
        CalibrationModuleLoader loader;
        QSignalSpy loaded(&loader, &CalibrationModuleLoader::loaded);
        loader.loadModule(shotPicture(kWideZoomShot), kWideZoomModule);
        Orvo::CalibrationModule* module = loadedBy(loaded);
        QVERIFY(module);
        QCOMPARE(QString::fromStdString(module->GetPath()), userFile(kWideZoomModule));
        module->Release();
    }

    // A file of the user's folder that the framework refuses does not hide the
    // program's own file of the module.
    void anUntrustworthyFileOfTheUserGivesWayToTheCollections()
    {
        // Each untrustworthy variant is built from two collection modules and written in turn over
        // the user's file. Each one must still load the program's own file.
        for (const auto& [what, bytes] :
             untrustworthyModuleFiles(collectionModuleBytes(kWideZoomModule), collectionModuleBytes(kFisheyeModule))) {
            QVERIFY(writeFileBytes(userFile(kWideZoomModule), bytes));
            CalibrationModuleLoader loader;
            QSignalSpy loaded(&loader, &CalibrationModuleLoader::loaded);
            loader.loadModule(shotPicture(kWideZoomShot), kWideZoomModule);
            Orvo::CalibrationModule* module = loadedBy(loaded);
            QVERIFY2(module, what);
            QCOMPARE(QString::fromStdString(module->GetPath()), getProgramModulesFolderPath() + kWideZoomModule + ".caf");
            module->Release();
        }
    }

    // With no collection file for this id, a refused user file still produces one report, carrying
    // null.
    void filesThatCannotBeTrustedLoadNothing()
    {
        const QString cid = "C99999a_000";
        for (const auto& [what, bytes] :
             untrustworthyModuleFiles(collectionModuleBytes(kWideZoomModule), collectionModuleBytes(kFisheyeModule))) {
            QVERIFY(writeFileBytes(userFile(cid), bytes));
            CalibrationModuleLoader loader;
            QSignalSpy loaded(&loader, &CalibrationModuleLoader::loaded);
            loader.loadModule(shotPicture(kWideZoomShot), cid);
            QVERIFY2(loaded.count() == 1, what);
            QVERIFY2(!loadedBy(loaded), what);
        }
    }

    void missingModulesAndIdsThatNameNoFileLoadNothing_data()
    {
        QTest::addColumn<QString>("cid");
        QTest::newRow("not installed") << "C99999a_000";
        // A path that leaves the folder names no file, even though a valid fisheye file sits in
        // the user's folder.
        QTest::newRow("outside the folder") << "../Modules/" + QString(kFisheyeModule);
        QTest::newRow("empty") << QString();
    }

    void missingModulesAndIdsThatNameNoFileLoadNothing()
    {
        QFETCH(QString, cid);
        QVERIFY(writeFileBytes(userFile(kFisheyeModule), collectionModuleBytes(kFisheyeModule)));
        CalibrationModuleLoader loader;
        QSignalSpy loaded(&loader, &CalibrationModuleLoader::loaded);
        loader.loadModule(shotPicture(kWideZoomShot), cid);
        // A failed lookup still reports once, carrying null.
        QCOMPARE(loaded.count(), 1);
        QVERIFY(!loadedBy(loaded));
    }

    void withoutPictureNothingIsLoadedOrReported()
    {
        CalibrationModuleLoader loader;
        QSignalSpy loaded(&loader, &CalibrationModuleLoader::loaded);
        // With a null picture, nothing is loaded and nothing is reported.
        loader.loadModule(OrvoImagePtr(), kWideZoomModule);
        QCOMPARE(loaded.count(), 0);

        loader.loadModule(shotPicture(kWideZoomShot), kWideZoomModule);
        Orvo::CalibrationModule* module = loadedBy(loaded);
        QVERIFY(module);
        module->Release();
        // After clear, load reports nothing, so the count stays at the one earlier report.
        loader.clear();
        loader.load();
        QCOMPARE(loaded.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestCalibrationModuleLoader)
#include "tst_calibrationModuleLoader.moc"
