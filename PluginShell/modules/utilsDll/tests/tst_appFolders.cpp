// Folders and files that the deliverables agree on.

#include "utilsDll/appFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <dlfcn.h>

// Checks each folder helper against the location the platform reports. Some slots expect a fresh
// profile, where the recall folder is not there yet.
class TestAppFolders : public QObject
{
    Q_OBJECT

private slots:
    void programFolderIsWhereTheExecutableLies()
    {
        const QString folder = ORVO_lmrv2::getOrvoDataDir();
        QCOMPARE(folder, QCoreApplication::applicationDirPath() + '/');
        // The returned folder ends in a slash, so a file name can be appended directly.
        QVERIFY(QFile::exists(folder + "tst_appFolders"));
    }

    void recallFileFolderIsCreated()
    {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString expected = documents + "/Orvo Lumaro 2/recall/recall.bin";
        QVERIFY(!QDir(documents + "/Orvo Lumaro 2/recall").exists());
        // Asking for the path creates the recall folder but leaves the file itself uncreated.
        QCOMPARE(ORVO_lmrv2::recallFilePath(), expected);
        QVERIFY(QDir(documents + "/Orvo Lumaro 2/recall").exists());
        QVERIFY(!QFile::exists(expected));
    }

    void samplePicturesBelowThePicturesFolder()
    {
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        QCOMPARE(ORVO_lmrv2::getSamplePicturesLocation(), pictures + "/Orvo Lumaro 2 Samples/");
        // Only the parent Pictures folder has to exist; the samples folder itself is not checked.
        QVERIFY(QDir(pictures).exists());
    }

    void pluginFolderInsideTheHost()
    {
        // Not loaded yet: nothing found, and the next call looks again.
        QCOMPARE(ORVO_lmrv2::getQtPluginsDir(true), QString());

        QTemporaryDir host;
        QVERIFY(QDir(host.path()).mkpath("Plug-ins/Filters"));
        const QString module = host.filePath("Plug-ins/Filters/PhotoshopPlugin-filterlmrv2.8bf");
        // A copy of the logger library is named and placed like the filter module under
        // Plug-ins/Filters, and loaded, so it is present when the folder is asked for again.
        QVERIFY(QFile::copy(QStringLiteral(LMRV_BIN_DIR) + "/libLoggerDlllmrv2.so", module));
        void* handle = dlopen(QFile::encodeName(module).constData(), RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(handle, dlerror());

        // The canonical path is used, so links in the temporary path do not break the comparison.
        // The expected folder lies two levels above the module.
        const QString expected = QDir(host.filePath("Plug-ins")).canonicalPath() + '/';
        QCOMPARE(ORVO_lmrv2::getQtPluginsDir(true), expected);
        dlclose(handle);
        // Kept for the rest of the run, whichever flag later calls give.
        QCOMPARE(ORVO_lmrv2::getQtPluginsDir(false), expected);
    }

    void systemVersionNamesTheSystem()
    {
        QVERIFY(!ORVO_lmrv2::systemVersion().isEmpty());
        // Any system name that is not empty and does not start with Windows passes.
        QVERIFY(!ORVO_lmrv2::systemVersion().startsWith("Windows"));
    }
};

// No widget is made, so a QCoreApplication is enough for applicationDirPath.
QTEST_GUILESS_MAIN(TestAppFolders)
#include "tst_appFolders.moc"
