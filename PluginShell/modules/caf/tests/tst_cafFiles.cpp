// Installed module files in the user's folder and the program's collection,
// the version taken among installed ones, and the backup of a module file
// while it is replaced.

#include "caf/cafBackuper.h"
#include "caf/cafFiles.h"
#include "cafTestSupport.h"

#include "utilsDll/appFolders.h"

#include <QCoreApplication>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

QSet<QString> asSet(const QStringList& list)
{
    return QSet<QString>(list.begin(), list.end());
}

// Dates the folder's last change an hour back, as an installed folder's is.
bool settleFolder(const QString& folder)
{
    // Putting the folder's time an hour back means a later add or remove, even within the same
    // second, leaves the folder with a time different from the one last seen.
    const timespec anHourAgo{time(nullptr) - 3600, 0};
    const timespec times[2] = {anHourAgo, anHourAgo};
    // Sets access and modification times of the folder itself; returns false when the call fails,
    // for example on a missing folder.
    return ::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0) == 0;
}

} // namespace

// Works on the real user modules folder and the program's collection; init empties the user's
// folder before each case.
class TestCafFiles : public QObject
{
    Q_OBJECT

    QString userFolder() const { return getModulesFolderPath(); }

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName("Orvo Labs");
        QCoreApplication::setApplicationName("Orvo Lumaro 2");
        // The whole suite needs the program's collection in place; the message shows where it was
        // looked for.
        QVERIFY2(QFile::exists(getProgramModulesFolderPath() + kWideZoomModule + ".caf"),
                 qPrintable(getProgramModulesFolderPath()));
    }

    void init()
    {
        // Removing a missing folder also succeeds, so a first run passes; the folder is then made
        // again, empty.
        QVERIFY(QDir(userFolder()).removeRecursively());
        QVERIFY(QDir().mkpath(userFolder()));
    }

    void theFoldersLieWhereTheUserAndTheProgramKeepThem()
    {
        QVERIFY(QDir::isAbsolutePath(userFolder()));
        QVERIFY(!userFolder().contains(".."));
        // Built from the organization and application names set above, with the space in the
        // organization name turned into an underscore.
        QVERIFY2(userFolder().endsWith("/Orvo_Labs/Orvo Lumaro 2/Modules/"), qPrintable(userFolder()));
        // The list database lies inside the user's modules folder.
        QCOMPARE(getListDatabasePath(), userFolder() + "CAFList100.db");
        QCOMPARE(getProgramModulesFolderPath(), ORVO_lmrv2::getOrvoDataDir() + "calibration/Modules/");
    }

    void installedModulesComeFromBothFoldersTheUsersFirst()
    {
        const QStringList collection = QDir(getProgramModulesFolderPath()).entryList({"*.caf"}, QDir::Files);
        QVERIFY(collection.size() > 1000);
        // Only names matter here, so the files hold arbitrary bytes; C1576a_001 has no collection
        // file, kWideZoomModule has one, and the .db file is not a module file.
        QVERIFY(writeFileBytes(userFolder() + "C1576a_001.caf", "newer"));
        QVERIFY(writeFileBytes(userFolder() + QString(kWideZoomModule) + ".caf", "downloaded"));
        QVERIFY(writeFileBytes(userFolder() + "CAFList100.db", "list"));

        const QStringList installed = getInstalledCafFiles();
        // The user's two module files come first, in either order, and the database file is left
        // out.
        QCOMPARE(asSet(installed.mid(0, 2)), QSet<QString>({"C1576a_001.caf", QString(kWideZoomModule) + ".caf"}));
        // kWideZoomModule lies in both folders yet counts once, so the total is the collection
        // plus the one new file.
        QCOMPARE(installed.size(), collection.size() + 1);
        QCOMPARE(asSet(installed), asSet(collection + QStringList{"C1576a_001.caf"}));
        // One id per listed file: the name without its .caf ending.
        QCOMPARE(getInstalledCafIds().size(), installed.size());
        QVERIFY(getInstalledCafIds().contains("C1576a_001"));
        QVERIFY(getInstalledCafIds().contains(kWideZoomModule));
    }

    // The listing of a folder that has not changed is not read again; a
    // module added or removed is listed at the next question all the same.
    void theInstalledModulesFollowTheFoldersChanges()
    {
        const QString module = "C1576a_001";
        // Settling between steps keeps each folder time far from the time of the write or removal
        // that follows it.
        QVERIFY(settleFolder(userFolder()));
        QVERIFY(!getInstalledCafIds().contains(module));
        QVERIFY(writeFileBytes(userFolder() + module + ".caf", "newer"));
        QVERIFY(getInstalledCafIds().contains(module));
        QVERIFY(settleFolder(userFolder()));
        QVERIFY(getInstalledCafIds().contains(module));
        QVERIFY(QFile::remove(userFolder() + module + ".caf"));
        QVERIFY(!getInstalledCafIds().contains(module));
        QVERIFY(settleFolder(userFolder()));
        QVERIFY(!getInstalledCafIds().contains(module));
    }

    void aModulesFilesAreTakenTheUsersFirst()
    {
        const QString collectionFile = getProgramModulesFolderPath() + kWideZoomModule + ".caf";
        // Without a user copy, only the collection's file comes back.
        QCOMPARE(getInstalledCafFilePaths(kWideZoomModule), QStringList({collectionFile}));
        QVERIFY(writeFileBytes(userFolder() + kWideZoomModule + ".caf", "downloaded"));
        // With a user copy, both paths come back, the user's folder first; contents are not
        // checked.
        QCOMPARE(getInstalledCafFilePaths(kWideZoomModule),
                 QStringList({userFolder() + kWideZoomModule + ".caf", collectionFile}));
        // An id with no file in either folder gives an empty list.
        QVERIFY(getInstalledCafFilePaths("C99999a_000").isEmpty());
    }

    void idsThatCannotNameAFileInTheFolderNameNone_data()
    {
        // Each row either steps out of the folder, adds an ending or extra text, or breaks the
        // shape of a module id; every one must be rejected.
        QTest::addColumn<QString>("cid");
        QTest::newRow("empty") << QString();
        QTest::newRow("parent folder") << "../C1576a_000";
        QTest::newRow("absolute path") << "/etc/C1576a_000";
        QTest::newRow("sub-folder") << "Modules/C1576a_000";
        QTest::newRow("with an ending") << "C1576a_000.caf";
        QTest::newRow("body qualifier") << "C1576a_000@12";
        QTest::newRow("no version") << "C1576a";
        QTest::newRow("no module number") << "Ca_000";
        QTest::newRow("lower-case prefix") << "c1576a_000";
        QTest::newRow("query") << "C1576a_000?x=1";
    }

    void idsThatCannotNameAFileInTheFolderNameNone()
    {
        QFETCH(QString, cid);
        QVERIFY(!isValidCafFileId(cid));
        // The path lookup returns empty for every such id, the path-like ones included.
        QVERIFY(getInstalledCafFilePaths(cid).isEmpty());
    }

    void theBestInstalledVersionIsTaken_data()
    {
        // The rows show that ids with the same number part count as one module, a greater version
        // or a greater letter part wins, the installed order does not matter, and ids of other
        // numbers or of other shapes are skipped.
        QTest::addColumn<QString>("cid");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("best");
        QTest::newRow("greater version") << "C1576a_001" << QStringList{"C1576a_000", "C1576a_001"} << "C1576a_001";
        QTest::newRow("greater version listed first") << "C1576a_000" << QStringList{"C1576a_001", "C1576a_000"}
                                                      << "C1576a_001";
        QTest::newRow("greater text part") << "C1576a_000" << QStringList{"C1576a_000", "C1576b_000"} << "C1576b_000";
        QTest::newRow("other modules are passed over") << "C1576a_000"
                                                       << QStringList{"C15515a_000", "C1576a_000", "C157a_009"}
                                                       << "C1576a_000";
        // No installed id of the module gives an empty string, not the asked cid.
        QTest::newRow("no installed id of the module") << "C1576a_000" << QStringList{"C15515a_000"} << QString();
        QTest::newRow("nothing installed") << "C1576a_000" << QStringList() << QString();
        // An invalid cid gives an empty string even when a valid id is installed.
        QTest::newRow("not a module id") << "garbage" << QStringList{"junk", "C1576a_000"} << QString();
        QTest::newRow("names that are no module ids are passed over")
            << "C1576a_000" << QStringList{"junk", "C1576a_000", "notes"} << "C1576a_000";
    }

    void theBestInstalledVersionIsTaken()
    {
        QFETCH(QString, cid);
        QFETCH(QStringList, installed);
        QFETCH(QString, best);
        QCOMPARE(getBestInstalledCafId(cid, installed), best);
    }

    void aBackupPutsTheOldModuleBackUnlessTheNewOneIsGood_data()
    {
        // existed says whether an old file lay there before the backup; left is the content
        // expected at the end, empty meaning no file at all.
        QTest::addColumn<bool>("existed");
        QTest::addColumn<bool>("newOneIsGood");
        QTest::addColumn<QByteArray>("left");
        QTest::newRow("failed update") << true << false << QByteArray("old module");
        QTest::newRow("good update") << true << true << QByteArray("new module");
        QTest::newRow("failed first download") << false << false << QByteArray();
        QTest::newRow("good first download") << false << true << QByteArray("new module");
    }

    void aBackupPutsTheOldModuleBackUnlessTheNewOneIsGood()
    {
        QFETCH(bool, existed);
        QFETCH(bool, newOneIsGood);
        QFETCH(QByteArray, left);
        const QString module = userFolder() + kFisheyeModule + ".caf";
        if (existed)
            QVERIFY(writeFileBytes(module, "old module"));
        {
            QObject owner;
            // A backup file named with "backUp" appended appears at construction only when the
            // module existed; the backuper is owned by owner and destroyed with it at the block's
            // end.
            CCafBackuper* backuper = new CCafBackuper(&owner, module);
            QCOMPARE(QFile::exists(module + "backUp"), existed);
            QVERIFY(writeFileBytes(module, "new module"));
            // Leaves the owner only read permission on the new file, so a restore on destruction
            // must cope with a file that cannot be written in place.
            QFile::setPermissions(module, QFile::ReadOwner);
            // Restoring is asked for only when the new file is bad; a failed first download has
            // nothing to restore and must leave no file, as its empty row shows.
            backuper->setRestoreOnDestroy(!newOneIsGood);
        }
        // After the owner is gone, the module exists exactly when content is expected, and the
        // backup file never remains.
        QCOMPARE(QFile::exists(module), !left.isEmpty());
        QCOMPARE(fileBytes(module), left);
        QVERIFY(!QFile::exists(module + "backUp"));
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, enough for the file and settings work here.
QTEST_GUILESS_MAIN(TestCafFiles)
#include "tst_cafFiles.moc"
