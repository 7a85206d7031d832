// Zip archives, trash, file-name checks, folder emptying and process names,
// on real files.

#include "utilsDll/fileUtilities.h"
#include "utilsDll/processUtilities.h"
#include "utilsDll/settings.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace ORVO_lmrv2;

namespace {

bool writeFile(const QString& path, const QByteArray& content)
{
    // Parent folders are made first, so fixtures can name nested paths directly.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A missing file reads as "<missing>", so it never compares equal to empty content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

struct ZipEntry
{
    QString name;
    QByteArray content;
    // Defaults to a regular file readable by all and writable by the owner.
    quint32 unixMode = S_IFREG | 0644;
};

// An archive written entry by entry, names taken as given.
bool writeArchive(const QString& path, const QList<ZipEntry>& entries)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const ZipEntry& entry : entries) {
        // The name goes into the archive unchanged, so entries may hold "..", absolute paths or
        // trailing slashes.
        QuaZipNewInfo info(entry.name);
        // Zip keeps Unix file type and mode bits in the upper 16 bits of the external attributes.
        info.externalAttr = entry.unixMode << 16;
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, info) || file.write(entry.content) != entry.content.size())
            return false;
        file.close();
    }
    zip.close();
    // Closing writes the archive's directory, so errors from that step only show after close.
    return zip.getZipError() == ZIP_OK;
}

} // namespace

// Needed so QList<ZipEntry> can be used as a test data column.
Q_DECLARE_METATYPE(ZipEntry)

class TestFileUtilities : public QObject
{
    Q_OBJECT

private slots:
    void compressAndExtractRoundTrip()
    {
        QTemporaryDir folder;
        const QString first = folder.filePath("in/a.txt");
        const QString second = folder.filePath("in/b.bin");
        QVERIFY(writeFile(first, "alpha"));
        QVERIFY(writeFile(second, QByteArray(70000, '\x7f')));
        const QString archive = folder.filePath("pack.zip");
        // Both files are extracted below straight into the target, by their file names alone.
        QVERIFY(CompressFiles({first, second}, archive));

        const QString target = folder.filePath("out/deeper");
        // The target does not exist yet, so extraction must make both levels of folders.
        QVERIFY(DecompressFiles(archive, target));
        QCOMPARE(readFile(target + "/a.txt"), QByteArray("alpha"));
        QCOMPARE(readFile(target + "/b.bin"), QByteArray(70000, '\x7f'));

        const QString wideTarget = folder.filePath("wide");
        // The wide-string overload must extract the same archive just as well.
        QVERIFY(DecompressFiles(archive.toStdWString(), wideTarget.toStdWString()));
        QCOMPARE(readFile(wideTarget + "/a.txt"), QByteArray("alpha"));
    }

    void extractionNeverLeavesTheTarget()
    {
        QTemporaryDir folder;
        const QString archive = folder.filePath("evil.zip");
        const QString absoluteVictim = folder.filePath("absolute-victim");
        // Besides one good entry: two that climb out of the target with "..", one with an absolute
        // path, a symbolic link whose content is the link target, and a set-user-id script.
        QVERIFY(writeArchive(archive, {{"good/kept.txt", "fine"},
                                       {"../evil", "escaped"},
                                       {"good/../../evil2", "escaped"},
                                       {absoluteVictim, "escaped"},
                                       {"link", folder.path().toUtf8(), S_IFLNK | 0777},
                                       {"tool.sh", "#!/bin/sh\n", S_IFREG | S_ISUID | 0755}}));

        for (int form = 0; form < 2; ++form) {
            const QString target = folder.filePath(QString("target%1/inner").arg(form));
            QDir().mkpath(target);
            // Both overloads must behave the same, each into a target of its own.
            const bool extracted = form == 0 ? DecompressFiles(archive, target)
                                             : DecompressFiles(archive.toStdWString(), target.toStdWString());
            // Any refused entry makes the whole call fail, yet the good entries are still written.
            QVERIFY2(!extracted, "refused entries are failures");
            QCOMPARE(readFile(target + "/good/kept.txt"), QByteArray("fine"));
            // "../evil" and "good/../../evil2" would both land in the target's parent folder,
            // which is checked here.
            QVERIFY(!QFile::exists(QFileInfo(target).path() + "/evil"));
            QVERIFY(!QFile::exists(QFileInfo(target).path() + "/evil2"));
            QVERIFY(!QFileInfo::exists(target + "/link"));
            // exists follows the link, so isSymLink also catches a link left dangling.
            QVERIFY(!QFileInfo(target + "/link").isSymLink());
            // Set-id bits never come over.
            struct stat status {};
            QCOMPARE(::stat(QFile::encodeName(target + "/tool.sh").constData(), &status), 0);
            // The script itself is extracted, only without its set-id bits.
            QCOMPARE(status.st_mode & (S_ISUID | S_ISGID), 0u);
        }
        // Checked once after both forms, as both would write to the same absolute path.
        QVERIFY(!QFile::exists(absoluteVictim));
    }

    void extractionDoesNotFollowALinkedFolder()
    {
        QTemporaryDir folder;
        const QString outside = folder.filePath("outside");
        QVERIFY(QDir().mkpath(outside));
        const QString target = folder.filePath("target");
        QVERIFY(QDir().mkpath(target));
        // A link already inside the target points outside; entries below "sub" would pass through
        // it.
        QVERIFY(QFile::link(outside, target + "/sub"));
        const QString archive = folder.filePath("through-link.zip");
        QVERIFY(writeArchive(archive, {{"sub/planted.txt", "escaped"},
                                       {"sub/deeper/planted.txt", "escaped"},
                                       {"sub/made/", ""}}));
        QVERIFY(!DecompressFiles(archive, target));
        QVERIFY(!QFile::exists(outside + "/planted.txt"));
        // Not even a folder is made through the link.
        QVERIFY(!QFileInfo::exists(outside + "/deeper"));
        QVERIFY(!QFileInfo::exists(outside + "/made"));
    }

    // Archives come from outside: their permission bits give no one but the owner write access.
    void extractedFilesAreOnlyTheOwnersToWrite()
    {
        QTemporaryDir folder;
        const QString archive = folder.filePath("modes.zip");
        QVERIFY(writeArchive(archive, {{"open.txt", "all", S_IFREG | 0777},
                                       {"shared.txt", "group", S_IFREG | 0664},
                                       {"private.txt", "mine", S_IFREG | 0600}}));
        const QString target = folder.filePath("target");
        QVERIFY(DecompressFiles(archive, target));
        for (const QString& name : {QStringLiteral("open.txt"), QStringLiteral("shared.txt"),
                                    QStringLiteral("private.txt")}) {
            struct stat status {};
            QCOMPARE(::stat(QFile::encodeName(target + "/" + name).constData(), &status), 0);
            // Write access for group and others is always removed, whatever the archive asked for.
            QVERIFY2((status.st_mode & (S_IWGRP | S_IWOTH)) == 0, qPrintable(name));
            QVERIFY2((status.st_mode & S_IRWXU) != 0, qPrintable(name));
        }
        struct stat open {};
        QCOMPARE(::stat(QFile::encodeName(target + "/open.txt").constData(), &open), 0);
        // The owner keeps every bit the archive gave: 0777 still extracts as owner read, write and
        // execute.
        QCOMPARE(open.st_mode & S_IRWXU, quint32(S_IRWXU));
    }

    // An archive that would write more than the limit in all, or an entry that expands more
    // than a thousand times, stops the extraction as a failure.
    void extractionStopsPastItsLimits_data()
    {
        QTest::addColumn<QList<ZipEntry>>("entries");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("extracted");
        // Bytes from a running product so the data packs poorly and stays far from the expansion
        // ratio; two entries make 120000 bytes, under a 200000 limit and over a 100000 one.
        QByteArray varied(60000, '\0');
        for (int i = 0; i < varied.size(); ++i)
            varied[i] = char((i * 7919) >> 3);
        QTest::newRow("within the limit") << QList<ZipEntry>{{"a.bin", varied}, {"b.bin", varied}} << qint64(200000)
                                          << true;
        QTest::newRow("past the limit") << QList<ZipEntry>{{"a.bin", varied}, {"b.bin", varied}} << qint64(100000)
                                        << false;
        // Four megabytes of zeros pack into about four kilobytes.
        QTest::newRow("expanding too far") << QList<ZipEntry>{{"zeros.bin", QByteArray(4 << 20, '\0')}}
                                           << kZipExtractMaxBytesDefault << false;
        QTest::newRow("expanding within the ratio") << QList<ZipEntry>{{"zeros.bin", QByteArray(4000, '\0')}}
                                                    << kZipExtractMaxBytesDefault << true;
    }

    void extractionStopsPastItsLimits()
    {
        QFETCH(QList<ZipEntry>, entries);
        QFETCH(qint64, limit);
        QFETCH(bool, extracted);
        QTemporaryDir folder;
        const QString archive = folder.filePath("archive.zip");
        QVERIFY(writeArchive(archive, entries));
        // The limit is read from settings at extraction time and reset right after, before any
        // check that could end the test early and leave it changed for later tests.
        setSettingsValue(kZipExtractMaxBytesKey, limit);
        const QString target = folder.filePath("target");
        const bool result = DecompressFiles(archive, target);
        setSettingsValue(kZipExtractMaxBytesKey, kZipExtractMaxBytesDefault);
        QCOMPARE(result, extracted);
        qint64 written = 0;
        // Only files at the target's top level are counted, which is where every entry here lands.
        for (const QFileInfo& file : QDir(target).entryInfoList(QDir::Files))
            written += file.size();
        // Even a stopped extraction must not have written past the limit.
        QVERIFY2(written <= limit, qPrintable(QString::number(written)));
        if (extracted) {
            for (const ZipEntry& entry : entries)
                QCOMPARE(readFile(target + "/" + entry.name), entry.content);
        }
    }

    void extractionFailures()
    {
        QTemporaryDir folder;
        // A missing archive, a file that is not a zip archive, and an archive with no entries all
        // count as failures.
        QVERIFY(!DecompressFiles(folder.filePath("missing.zip"), folder.filePath("t1")));
        const QString notZip = folder.filePath("not.zip");
        QVERIFY(writeFile(notZip, "plain text"));
        QVERIFY(!DecompressFiles(notZip, folder.filePath("t2")));
        const QString empty = folder.filePath("empty.zip");
        QVERIFY(writeArchive(empty, {}));
        QVERIFY(!DecompressFiles(empty.toStdWString(), folder.filePath("t3").toStdWString()));
    }

    void trash()
    {
        // The folder lies under the home folder, so the file goes to the trash under the data
        // location checked below.
        QTemporaryDir folder(QDir::homePath() + "/trash-test-XXXXXX");
        // Trashing a file that does not exist is a failure.
        QCOMPARE(moveFileToTrash(folder.filePath("missing.jpg")), FileManagement::Failure);
        const QString picture = folder.filePath("picture.jpg");
        QVERIFY(writeFile(picture, "pixels"));
        QCOMPARE(moveFileToTrash(picture), FileManagement::Success);
        QVERIFY(!QFile::exists(picture));
        const QString trashed = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                                + "/Trash/files/picture.jpg";
        QCOMPARE(readFile(trashed), QByteArray("pixels"));
    }

    void validateFileName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isPath");
        QTest::addColumn<bool>("valid");
        // As a plain name, ':', '\\', '/' and '?' are refused, as are device names in any case
        // unless they carry an extension.
        QTest::newRow("name") << "photo.jpg" << false << true;
        QTest::newRow("colon in name") << "a:b" << false << false;
        QTest::newRow("backslash in name") << "folder\\photo.jpg" << false << false;
        QTest::newRow("slash in name") << "folder/photo.jpg" << false << false;
        QTest::newRow("device name") << "prn" << false << false;
        QTest::newRow("device name with extension") << "prn.jpg" << false << true;
        QTest::newRow("device name, other case") << "Com7" << false << false;
        QTest::newRow("question mark") << "what?.jpg" << false << false;
        QTest::newRow("empty") << "" << false << false;
        // As a path, ".." is refused, as are '*' and a device name as the last part; one part may
        // have 260 characters but not 261.
        QTest::newRow("leading dots") << "../photo.jpg" << true << false;
        QTest::newRow("windows path") << "C:\\pictures\\photo.jpg" << true << true;
        QTest::newRow("device at the end of a path") << "C:\\pictures\\NUL" << true << false;
        QTest::newRow("device at the end, slash") << "/home/me/aux" << true << false;
        QTest::newRow("unix path") << "/home/me/photo.jpg" << true << true;
        QTest::newRow("star in path") << "/home/me/*.jpg" << true << false;
        QTest::newRow("long component") << "/home/" + QString(261, 'a') << true << false;
        QTest::newRow("longest component") << "/home/" + QString(260, 'a') << true << true;
        // 253 parts of 131 characters each, far too long as a whole even though each part is
        // allowed.
        QTest::newRow("too long in all") << QString(130, 'a').append('/').repeated(253) << true << false;
    }

    void validateFileName()
    {
        QFETCH(QString, text);
        QFETCH(bool, isPath);
        QFETCH(bool, valid);
        QCOMPARE(ORVO_lmrv2::validateFileName(text, isPath), valid);
    }

    void compareNames_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("condition");
        QTest::addColumn<bool>("equal");
        // Condition 2 compares base names up to the first dot, 1 whole file names, 0 cleaned whole
        // paths, all ignoring case; an unknown condition counts as equal.
        QTest::newRow("base names") << "C:/a/Photo.JPG" << "D:/b/photo.tif" << 2 << true;
        QTest::newRow("base name up to the first dot") << "/a/photo.v2.jpg" << "/b/photo.jpg" << 2 << true;
        QTest::newRow("file names") << "/a/Photo.JPG" << "/b/photo.jpg" << 1 << true;
        QTest::newRow("file names differ") << "/a/photo.jpg" << "/a/photo.tif" << 1 << false;
        QTest::newRow("whole paths, cleaned") << "/a/./b/../Photo.jpg" << "/A/photo.JPG" << 0 << true;
        QTest::newRow("whole paths differ") << "/a/photo.jpg" << "/b/photo.jpg" << 0 << false;
        QTest::newRow("unknown condition") << "/a/x" << "/b/y" << 9 << true;
    }

    void compareNames()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, condition);
        QFETCH(bool, equal);
        // The int is cast straight to the enum, so the unknown value 9 reaches the function as it
        // is.
        QCOMPARE(isEqualFileOrDirNames(QFileInfo(first), QFileInfo(second),
                                       FileManagement::CompareCondition(condition)),
                 equal);
    }

    void emptyingAFolder()
    {
        QTemporaryDir folder;
        const QString root = folder.filePath("root");
        QVERIFY(writeFile(root + "/one.jpg", "1"));
        QVERIFY(writeFile(root + "/.hidden", "2"));
        QVERIFY(writeFile(root + "/sub/three.jpg", "3"));
        const QString outside = folder.filePath("outside");
        QVERIFY(writeFile(outside + "/keep.jpg", "kept"));
        QVERIFY(QFile::link(outside, root + "/sub/linked-folder"));
        QVERIFY(QFile::link(outside + "/keep.jpg", root + "/linked-file"));

        // Files, hidden files and links are removed while folders stay, and the links are removed
        // without following them.
        QVERIFY(removeDirectoryContent(root));
        QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{"sub"});
        QVERIFY(QDir(root + "/sub").isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        // The linked file and the linked folder both point here, and this content must survive.
        QCOMPARE(readFile(outside + "/keep.jpg"), QByteArray("kept"));
    }

    void emptyingFailures()
    {
        QTemporaryDir folder;
        // A missing folder and an empty one both report failure.
        QVERIFY(!removeDirectoryContent(folder.filePath("missing")));
        QVERIFY(QDir().mkpath(folder.filePath("empty")));
        QVERIFY(!removeDirectoryContent(folder.filePath("empty")));
        QVERIFY(writeFile(folder.filePath("mixed/file.jpg"), "x"));
        QVERIFY(QDir().mkpath(folder.filePath("mixed/a-empty")));
        // A folder holding a file and an empty subfolder also reports failure.
        QVERIFY(!removeDirectoryContent(folder.filePath("mixed")));
    }

    void processNames()
    {
        // The process name is the executable's name without its path.
        QCOMPARE(UtilsDll::currentProcessName(), QString("tst_fileUtilities"));
        for (const QString& name : {QString(), QString("tst_fileUtilities"), QString("no-such-process")}) {
            // An empty name, this process's own name and an unknown name all give an empty version
            // text and all-zero numbers.
            const UtilsDll::BinaryVersion version = UtilsDll::binaryFileVersionByProcessName(name);
            QVERIFY(version.text.isEmpty());
            QCOMPARE(version.majorNumber + version.minorNumber + version.buildNumber + version.revisionNumber, 0);
        }
    }
};

// A core application without a GUI, which these file tests need.
QTEST_GUILESS_MAIN(TestFileUtilities)
#include "tst_fileUtilities.moc"
