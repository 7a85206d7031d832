// The calibration-module manager's files and its picture.

#include "caf/cafFiles.h"
#include "caf/cafModulesManager.h"

#include "Orvo/Image.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtTest>

class TestCafModulesManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName("Orvo Labs");
        QCoreApplication::setApplicationName("Orvo Lumaro 2");
    }

    void cleanupTestCase() { CAFModulesManager::finalize(); }

    void theModulesFolderSitsBesideTheOrganisationFolder()
    {
        const QString folder = getModulesFolderPath();
        QVERIFY(QDir::isAbsolutePath(folder));
        QVERIFY(!folder.contains(".."));
        QVERIFY2(folder.endsWith("/Orvo_Labs/Orvo Lumaro 2/Modules/"), qPrintable(folder));
        QCOMPARE(getListDatabasePath(), folder + "CAFList100.db");
    }

    void withoutInitialisationThereIsNothingToMatch()
    {
        CAFModulesManager* manager = CAFModulesManager::instance();
        QCOMPARE(CAFModulesManager::instance(), manager);
        manager->setImage(std::make_shared<COrvoImageProxy>(nullptr, false, QString()));
        QVERIFY(!manager->hasMatchingModules());
        QVERIFY(!manager->currentCalibrationModule());
        manager->reset();
    }

    void initialisationInstallsTheBuiltInListAndModules()
    {
        QVERIFY(CAFModulesManager::initialize());
        const QString folder = getModulesFolderPath();
        QVERIFY(QFile::exists(getListDatabasePath()));
        QVERIFY(QFile::exists(folder + "C15515a_000.caf"));
        QVERIFY(QFile::exists(folder + "C1576a_000.caf"));

        // An installed module is never overwritten.
        QFile::remove(folder + "C1576a_000.caf");
        QFile module(folder + "C1576a_000.caf");
        QVERIFY(module.open(QIODevice::WriteOnly));
        module.write("installed");
        module.close();
        QVERIFY(CAFModulesManager::initialize());
        QVERIFY(module.open(QIODevice::ReadOnly));
        QCOMPARE(module.readAll(), QByteArray("installed"));
    }

    void aPictureWithoutCameraDataMatchesNothing()
    {
        QVERIFY(CAFModulesManager::initialize());
        CAFModulesManager* manager = CAFModulesManager::instance();
        Orvo::Image* image = new Orvo::Image(nullptr, Orvo::PixelFormat(Orvo::kPixelTypeRGB, 3, 8), 64, 48, 64, 48);
        manager->setImage(std::make_shared<COrvoImageProxy>(image, true, QString()));
        QVERIFY(!manager->hasMatchingModules());
        QVERIFY(!manager->currentCalibrationModule());
        manager->reset();
    }

    void originalFileCandidates_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("stem");
        QTest::newRow("edited copy") << "/p/IMG_1234-Edit.tif" << "/p/IMG_1234";
        QTest::newRow("dash before a dot in the stem") << "/p/a-b.c.tif" << "/p/a";
        QTest::newRow("dash only after the last dot") << "/p/foo.bar-x" << "/p/foo";
        QTest::newRow("no dash") << "/p/IMG_1234.tif" << QString();
        QTest::newRow("no dot") << "/p/IMG_1234-Edit" << QString();
    }

    void originalFileCandidates()
    {
        QFETCH(QString, path);
        QFETCH(QString, stem);
        const QStringList candidates = getOriginalFileCandidates(path);
        if (stem.isEmpty()) {
            QVERIFY(candidates.isEmpty());
            return;
        }
        QCOMPARE(candidates.size(), 14);
        QCOMPARE(candidates.first(), stem + ".DNG");
        QCOMPARE(candidates.at(3), stem + ".TIFF");
        QCOMPARE(candidates.last(), stem + ".JPG");
    }

    void withoutAnOriginalNothingIsLoaded()
    {
        auto picture = std::make_shared<COrvoImageProxy>(
            new Orvo::Image(nullptr, Orvo::PixelFormat(Orvo::kPixelTypeRGB, 3, 8), 64, 48, 64, 48), true, QString());
        QVERIFY(!loadOriginalImageExif(picture, QDir::temp().filePath("IMG_1-Edit.tif")));
        QVERIFY(picture->exifFilePath().isEmpty());
        QVERIFY(!isProcessedByOrvoSoftware(picture));
        QVERIFY(!isProcessedByOrvoSoftware(OrvoImagePtr()));
    }
};

QTEST_GUILESS_MAIN(TestCafModulesManager)
#include "tst_cafModulesManager.moc"
