// The build installed with `cmake --install`, the program started from that
// tree, and an installer container made from the tree installing it again
// through the bootstrap and our setup script.

#include "programRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// As in tst_bootstrap.cpp: an unopened file reads as "<missing>".
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// The tests build on each other: initTestCase installs the tree that installedTreeRuns and
// hostPluginsAndLauncherAreInstalled inspect and that containerInstallsTheTree packs.
class TestInstallation : public QObject
{
    Q_OBJECT

    QTemporaryDir m_work;

    QString path(const QString& name) const { return m_work.filePath(name); }

    QProcessEnvironment environment() const
    {
        // Only TMPDIR is redirected. The XDG folders come from the test's own environment, and
        // initTestCase requires both to be set.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TMPDIR", path("tmp"));
        return environment;
    }

    static QString dataFolder() { return QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME"); }
    static QString configFolder() { return QProcessEnvironment::systemEnvironment().value("XDG_CONFIG_HOME"); }

    // The program started from a tree ends at once with the exit code of that request.
    static void verifyProgramStarts(const QString& prefix)
    {
        // The expected exit code 5 shows that the program, with its libraries, loaded and handled
        // "--terminate-app" instead of failing to start.
        const ProgramResult run = runProgram(prefix + "/bin/lmrv2", {"--terminate-app", "true"});
        QVERIFY2(run.finished, run.errors);
        QCOMPARE(run.exitCode, 5);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        QVERIFY(QDir().mkpath(path("tmp")));
        // The container test writes the installation record and desktop entry into these folders,
        // so both must be set explicitly.
        QVERIFY(!dataFolder().isEmpty() && !configFolder().isEmpty());
        // Installs the build tree into the work folder with the CMake the build used.
        const ProgramResult install = runProgram(LMRV_CMAKE_COMMAND, {"--install", LMRV_BUILD_DIR, "--prefix",
                                                                      path("installed")});
        QVERIFY2(install.finished && install.exitCode == 0, install.output + install.errors);
    }

    void installedTreeRuns()
    {
        const QString prefix = path("installed");
        // bin/lmrv2 must be a symbolic link to the real program in lib/lmrv2, next to which its
        // libraries are checked.
        QCOMPARE(QFileInfo(prefix + "/bin/lmrv2").symLinkTarget(), prefix + "/lib/lmrv2/lmrv2");
        for (const char* name : {"CrashSender", "libUtilsDlllmrv2.so", "libLoggerDlllmrv2.so",
                                    "libOrvoFramework.so", "libOrvoCorrectionEngine.so"})
            QVERIFY2(QFile::exists(prefix + "/lib/lmrv2/" + name), name);
        QVERIFY(!QDir(prefix + "/lib/lmrv2/calibration/Modules").entryList({"*.caf"}).isEmpty());
        const QByteArray entry = readFile(prefix + "/share/applications/lmrv2.desktop");
        QVERIFY(entry.contains("\nExec=lmrv2 %F\n"));
        QVERIFY(entry.contains("\nMimeType=image/jpeg;image/tiff;\n"));
        QVERIFY(entry.contains("\nIcon=lmrv2\n"));
        // The four bytes every PNG file starts with.
        QVERIFY(readFile(prefix + "/share/icons/hicolor/256x256/apps/lmrv2.png").startsWith("\x89PNG"));
        verifyProgramStarts(prefix);
    }

    // The image host's plug-ins in a folder of the program's folder, their
    // library finding its own libraries there, and the Lightroom launcher
    // beside the program.
    void hostPluginsAndLauncherAreInstalled()
    {
        const QString programFolder = path("installed") + "/lib/lmrv2";
        for (const char* name : {"libPhotoshopPlugin-qtlmrv2.so", "PhotoshopPlugin-filterlmrv2.8bf",
                                 "PhotoshopPlugin-automationlmrv2.8li"})
            QVERIFY2(QFile::exists(programFolder + "/plugins/" + name), name);
        // ldd lists each dependency as "name => path (address)". Any "not found" means a library
        // cannot be resolved from where the plug-in is installed.
        const ProgramResult libraries = runProgram("ldd", {programFolder + "/plugins/libPhotoshopPlugin-qtlmrv2.so"});
        QVERIFY2(libraries.finished && libraries.exitCode == 0, libraries.output + libraries.errors);
        QVERIFY2(!libraries.output.contains("not found"), libraries.output);
        // Found one folder up, beside the program.
        const QByteArray utilities = "libUtilsDlllmrv2.so => ";
        const int found = libraries.output.indexOf(utilities);
        QVERIFY2(found >= 0, libraries.output);
        const int start = found + utilities.size();
        // The path runs from after "=> " to the next space. Its canonical folder must be the
        // program folder, one level above plugins.
        const QString foundPath = QString::fromUtf8(libraries.output.mid(start, libraries.output.indexOf(' ', start) - start));
        QCOMPARE(QFileInfo(foundPath).canonicalPath(), QFileInfo(programFolder).canonicalFilePath());

        const ProgramResult launcher = runProgram(programFolder + "/LightroomLauncher", {});
        QVERIFY2(launcher.finished, launcher.errors);
        // Run with no arguments, the launcher is expected to end with 255 and name itself on the
        // standard error.
        QCOMPARE(launcher.exitCode, 255);
        QVERIFY2(launcher.errors.contains("Lumaro Lightroom Launcher"), launcher.errors);
    }

    void containerInstallsTheTree()
    {
        // Packs the installed tree, the two setup scripts and the built bootstrap into an
        // installer with the reseller ABC.
        const ProgramResult packing =
            runProgram("sh", {LMRV_MAKE_CONTAINER, LMRV_SETUP_SCRIPT, LMRV_SETUP32_SCRIPT, path("installed"),
                              LMRV_BIN_DIR "/bootstrap", path("installer"), "ABC"});
        QVERIFY2(packing.finished && packing.exitCode == 0, packing.output + packing.errors);

        // An earlier installation in French: the question comes, and is answered yes.
        const QString record = configFolder() + "/Orvo Labs/lmrv2/installer.conf";
        QVERIFY(QDir().mkpath(QFileInfo(record).path()));
        QFile earlier(record);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        // A French installation record, so the bootstrap asks its question in French and passes
        // that language on.
        earlier.write("{A84E0C53-1F6B-47D9-B2E3-5C9187D4F620}.LocalPackage=/opt/orvo-lumaro-2\nOrvoAppLanguage=1036\n");
        earlier.close();

        const QString prefix = path("second");
        const ProgramResult setup =
            runProgram(path("installer"), {"-a--prefix=" + prefix}, "y\n", environment());
        QVERIFY2(setup.finished && setup.exitCode == 0, setup.output + setup.errors);
        QVERIFY(setup.output.contains("Cette installation mettra 'Orvo Lumaro 2' à jour."));
        QVERIFY(setup.output.contains("Orvo Lumaro 2 is installed in " + prefix.toUtf8()));

        verifyProgramStarts(prefix);
        const QByteArray entry = readFile(dataFolder() + "/applications/lmrv2.desktop");
        // After reinstalling, the desktop entry in the data folder must point at the new prefix,
        // with the program path in quotes.
        QVERIFY2(entry.contains("\nExec=\"" + prefix.toUtf8() + "/bin/lmrv2\" %F\n"), entry);
        QVERIFY(entry.contains("\nIcon=" + prefix.toUtf8() + "/share/icons/hicolor/256x256/apps/lmrv2.png\n"));
        const QByteArray installed = readFile(record);
        QVERIFY2(installed.contains("{A84E0C53-1F6B-47D9-B2E3-5C9187D4F620}.LocalPackage=" + prefix.toUtf8() + "\n"),
                 installed);
        // The stored language is kept and the reseller is written to the record.
        QVERIFY(installed.contains("\nOrvoAppLanguage=1036\n"));
        QVERIFY(installed.contains("\nOrvoResellerId=ABC\n"));
        // After a successful setup the download cache is absent and the temporary folder is empty.
        QVERIFY(!QFile::exists(dataFolder() + "/Downloaded Installations/lmrv2-64"));
        QVERIFY(QDir(path("tmp")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestInstallation)
#include "tst_installation.moc"
