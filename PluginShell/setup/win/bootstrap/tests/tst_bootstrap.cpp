// The bootstrap program run as a child process on containers it packed from
// small setup scripts of ours, which record how they were started.

#include "containerFormat.h"
#include "programRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// QString::arg puts the bitness in both "%1" places. When run, the script writes the bitness, its
// own path ($0) and each argument on its own line to the file LMRV_SETUP_RECORD names, then exits
// with LMRV_SETUP_EXIT, or 0 when that is unset.
const char kSetupScript[] = "#!/bin/sh\n"
                            "# setup %1\n"
                            "printf '%s\\n' %1 \"$0\" \"$@\" > \"$LMRV_SETUP_RECORD\"\n"
                            "exit ${LMRV_SETUP_EXIT:-0}\n";

// A file that cannot be opened reads as "<missing>", so a comparison against expected content
// fails visibly, while an empty file still reads as empty.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Owner execute permission is set because the setups, containers and padded bootstraps written
// here are all run as programs.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size()
           && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Lays out each UTF-16 code unit with its low byte first, the way the container stores the
// reseller identifier; "ABC" becomes six bytes, each letter followed by a zero byte.
QByteArray utf16le(const QString& text)
{
    QByteArray bytes;
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// The exact text the bootstrap prints on the standard output for an error when "-c" is given.
QByteArray consoleError(const QString& message)
{
    return "\nBootstrapper: " + message.toUtf8() + "\n";
}

QStringList entriesOf(const QString& folder)
{
    // Hidden and system entries are included, so a leftover dot-file in the temporary folder still
    // makes the folder count as not empty.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

} // namespace

class TestBootstrap : public QObject
{
    Q_OBJECT

    QTemporaryDir m_work;
    // The canonical path of the built bootstrap. m_bareBytes holds its content, and the two setup
    // fields hold the script contents written in initTestCase.
    QString m_bare;
    QByteArray m_bareBytes;
    QByteArray m_setup32;
    QByteArray m_setup64;

    QString path(const QString& name) const { return m_work.filePath(name); }
    QString temporaryFolder() const { return path("tmp"); }
    QString setupRecord() const { return path("setup-record"); }
    // Matches the folder deleteDownloadCache removes for bitness 64, under the XDG_DATA_HOME that
    // environment() sets.
    QString downloadCache() const { return path("data/Downloaded Installations/lmrv2-64"); }

    // Points TMPDIR and both XDG folders into the work folder so that extraction, the installation
    // record and the cache stay inside it and can be checked. The locale variables are replaced so
    // the tester's own locale cannot pick the language. The record path and the exit code are
    // passed on to the setup script.
    QProcessEnvironment environment(int setupExit = 0) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TMPDIR", temporaryFolder());
        environment.insert("XDG_CONFIG_HOME", path("config"));
        environment.insert("XDG_DATA_HOME", path("data"));
        environment.insert("LMRV_SETUP_RECORD", setupRecord());
        environment.insert("LMRV_SETUP_EXIT", QString::number(setupExit));
        environment.remove("LC_ALL");
        environment.remove("LC_MESSAGES");
        environment.insert("LANG", "C");
        return environment;
    }

    ProgramResult run(const QString& program, const QStringList& arguments, const QByteArray& input = {},
                      int setupExit = 0) const
    {
        // Each run gets its own environment, built from the requested setup exit code.
        return runProgram(program, arguments, input, environment(setupExit));
    }

    // Packs the two test setups behind `bootstrap`.
    ProgramResult pack(const QString& output, const QString& reseller, const QString& bootstrap = QString(),
                       const QString& setup64 = QString()) const
    {
        // Giving "-i32", "-i64" or "-o" switches the bootstrap into pack mode and stops it from
        // running a setup. An empty reseller gives a bare "-r", which leaves the identifier empty.
        // "-c" sends errors to the standard output so the tests can compare them.
        return run(bootstrap.isEmpty() ? m_bare : bootstrap,
                   {"-i32" + path("setup32"), "-i64" + (setup64.isEmpty() ? path("setup64") : setup64), "-o" + output,
                    "-r" + reseller, "-c"});
    }

    // Writes installer.conf under the test's XDG_CONFIG_HOME. In setupStart its presence makes the
    // bootstrap ask the upgrade question, and the optional OrvoAppLanguage line chooses the
    // question's language and the "/L" argument.
    void writeInstallationRecord(const QString& language)
    {
        // QVERIFY inside a helper only returns from the helper, so a failure here is reported and
        // the slot goes on.
        QVERIFY(QDir().mkpath(path("config/Orvo Labs/lmrv2")));
        QByteArray record = "{A84E0C53-1F6B-47D9-B2E3-5C9187D4F620}.LocalPackage=/opt/orvo-lumaro-2\n";
        if (!language.isEmpty())
            record += "OrvoAppLanguage=" + language.toUtf8() + "\n";
        QVERIFY(writeFile(path("config/Orvo Labs/lmrv2/installer.conf"), record));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        // Canonical, so that it compares equal to the path in the bootstrap's own error messages.
        m_bare = QFileInfo(QStringLiteral(LMRV_BIN_DIR) + "/bootstrap").canonicalFilePath();
        m_bareBytes = readFile(m_bare);
        // The 88-byte header and a three-character reseller (6 bytes in UTF-16) must fit with the
        // bootstrap in one MiB, the limit bootstrapSizeLimit probes.
        QVERIFY2(m_bareBytes.size() + 88 + 6 < 1048576, "the bootstrap no longer fits a container");
        m_setup32 = QString(kSetupScript).arg(32).toUtf8();
        // The 5000 '#' bytes come after the "exit" line, so the shell never reads them. They make
        // the 64-bit setup clearly larger than the 32-bit one, so swapped sizes or parts in the
        // header would be caught.
        m_setup64 = QString(kSetupScript).arg(64).toUtf8() + QByteArray(5000, '#');
        QVERIFY(writeFile(path("setup32"), m_setup32));
        QVERIFY(writeFile(path("setup64"), m_setup64));
    }

    void init()
    {
        // Every test starts with empty tmp, config and data folders and no setup record, so
        // leftovers from an earlier row cannot pass a check.
        for (const char* folder : {"tmp", "config", "data"}) {
            QDir(path(folder)).removeRecursively();
            QVERIFY(QDir().mkpath(path(folder)));
        }
        QFile::remove(setupRecord());
    }

    void packedLayout_data()
    {
        QTest::addColumn<QString>("reseller");
        QTest::newRow("no reseller") << "";
        QTest::newRow("three characters") << "ABC";
        QTest::newRow("letters, digits, '-' and '_'") << "Reseller_01-x";
    }

    // Checks the container layout byte by byte: the bootstrap, an 88-byte header that starts with
    // the 42-byte marker, the reseller in UTF-16, the 32-bit setup, then the 64-bit setup. The
    // header holds the reseller byte count at 64, a zero at 68 and the two setup sizes at 72 and
    // 80, all little-endian.
    void packedLayout()
    {
        QFETCH(QString, reseller);
        const ProgramResult packing = pack(path("container"), reseller);
        QVERIFY2(packing.finished && packing.exitCode == 0, packing.output + packing.errors);

        const QByteArray container = readFile(path("container"));
        const int b = m_bareBytes.size();
        // A byte count, two per character: "Reseller_01-x" gives 26.
        const int r = 2 * reseller.size();
        QCOMPARE(container.size(), b + 88 + r + m_setup32.size() + m_setup64.size());
        QCOMPARE(container.left(b), m_bareBytes);
        const bootstrap::MarkerPattern pattern = bootstrap::markerPattern();
        QCOMPARE(container.mid(b, 42), QByteArray(reinterpret_cast<const char*>(pattern.data()), 42));
        const auto* header = reinterpret_cast<const uchar*>(container.constData() + b);
        QCOMPARE(qFromLittleEndian<quint32>(header + 64), quint32(r));
        QCOMPARE(qFromLittleEndian<quint32>(header + 68), quint32(0));
        QCOMPARE(qFromLittleEndian<quint64>(header + 72), quint64(m_setup32.size()));
        QCOMPARE(qFromLittleEndian<quint64>(header + 80), quint64(m_setup64.size()));
        QCOMPARE(container.mid(b + 88, r), utf16le(reseller));
        QCOMPARE(container.mid(b + 88 + r, m_setup32.size()), m_setup32);
        QCOMPARE(container.mid(b + 88 + r + m_setup32.size()), m_setup64);
    }

    void extractedPartsAreByteIdentical_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("part");
        QTest::newRow("32-bit setup") << "-f32" << "setup32";
        QTest::newRow("64-bit setup") << "-f64" << "setup64";
        QTest::newRow("bare bootstrap") << "-fu" << "bare";
    }

    // For each part option, extracting from a container with trailing bytes must give exactly the
    // packed bytes. The bare bootstrap must come back without its header, reseller, setups or the
    // appended tail.
    void extractedPartsAreByteIdentical()
    {
        QFETCH(QString, option);
        QFETCH(QString, part);
        QCOMPARE(pack(path("container"), "ABC").exitCode, 0);
        // A signature added after packing is never read.
        QFile container(path("container"));
        QVERIFY(container.open(QIODevice::Append));
        container.write(QByteArray(4096, '\x5A'));
        container.close();

        // "-n" stops the setup from being started; "-p" names the file to extract to.
        const ProgramResult extraction = run(path("container"), {option, "-n", "-p" + path("part")});
        QVERIFY2(extraction.finished && extraction.exitCode == 0, extraction.output + extraction.errors);
        const QByteArray expected = part == "bare" ? m_bareBytes : readFile(path(part));
        QCOMPARE(readFile(path("part")), expected);
        // No setup ran, because "-n" (or "-fu", which implies it) disables running.
        QVERIFY(!QFile::exists(setupRecord()));
    }

    // "-fu" needs no "-n" because it already turns off running. Identical containers show that
    // extraction gives back exactly the bootstrap and that packing depends only on its inputs.
    void repackedBareBootstrapGivesTheSameContainer()
    {
        QCOMPARE(pack(path("first"), "ABC").exitCode, 0);
        QCOMPARE(run(path("first"), {"-fu", "-p" + path("bare")}).exitCode, 0);
        QCOMPARE(pack(path("second"), "ABC", path("bare")).exitCode, 0);
        QCOMPARE(readFile(path("second")), readFile(path("first")));
    }

    void bareBootstrapHoldsNoSignature()
    {
        const bootstrap::MarkerPattern pattern = bootstrap::markerPattern();
        // The marker must not appear literally in the bare binary, or the bootstrap could mistake
        // its own code for a container signature.
        QCOMPARE(m_bareBytes.indexOf(QByteArray(reinterpret_cast<const char*>(pattern.data()), 42)), -1);

        // Run without a container, the bootstrap fails with exit code 1 and leaves nothing in the
        // temporary folder.
        const ProgramResult extraction = run(m_bare, {"-n", "-c"});
        QVERIFY(extraction.finished);
        QCOMPARE(extraction.exitCode, 1);
        QCOMPARE(extraction.output, consoleError("Unable to find the container signature in the file: " + m_bare));
        QVERIFY(entriesOf(temporaryFolder()).isEmpty());
    }

    void packModeChecks_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // With every path empty, the output path error is the one reported, so the output check
        // comes before the setup checks.
        QTest::newRow("no paths") << QStringList{"-i32", "-i64", "-o", "-c"}
                                  << "Path to output installer must be specified in the pack mode";
        // An argument of just "-i64" sets an empty 64-bit path, and that is refused even when the
        // other paths are given.
        QTest::newRow("no 64-bit setup") << QStringList{"-i32/a", "-i64", "-o/b", "-c"}
                                         << "Path to 64-bit installer must be specified in the pack mode";
        QTest::newRow("output is the bootstrap")
            << QStringList{"-i32/a", "-i64/b", "-o" + QString(LMRV_BIN_DIR) + "/bootstrap", "-c"}
            << "Path to output installer must not be equal to the original one in the pack mode";
        // A path spelled differently that names the same file is still refused, so the comparison
        // goes by the file and not by the text.
        QTest::newRow("output is the bootstrap by another name")
            << QStringList{"-i32/a", "-i64/b", "-o" + QString(LMRV_BIN_DIR) + "/../bin/bootstrap", "-c"}
            << "Path to output installer must not be equal to the original one in the pack mode";
    }

    void packModeChecks()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const ProgramResult packing = run(m_bare, arguments);
        QVERIFY(packing.finished);
        QCOMPARE(packing.exitCode, 1);
        QCOMPARE(packing.output, consoleError(message));
        // The checks refuse before any work starts, so nothing is written to the standard error.
        QCOMPARE(packing.errors, QByteArray()); // no progress: it never started
    }

    void packingRefusals_data()
    {
        QTest::addColumn<QString>("reseller");
        QTest::addColumn<QString>("setup64");
        QTest::addColumn<QString>("message");
        QTest::newRow("quotation mark in the reseller identifier")
            << "A\"B" << "setup64" << "The reseller identifier may hold only letters, digits, '-' and '_': A\"B";
        // "missing" names a file that is never written; "empty" is the zero-byte file made in
        // packingRefusals, so a setup of size zero is refused.
        QTest::newRow("missing setup") << "" << "missing" << "Error opening file: %1";
        QTest::newRow("empty setup") << "" << "empty" << "Error getting size of file: %1";
    }

    void packingRefusals()
    {
        QFETCH(QString, reseller);
        QFETCH(QString, setup64);
        QFETCH(QString, message);
        // Written for every row; only the "empty" row passes it as the 64-bit setup.
        QVERIFY(writeFile(path("empty"), QByteArray()));
        const ProgramResult packing = pack(path("container"), reseller, QString(), path(setup64));
        QCOMPARE(packing.exitCode, 1);
        // %1 becomes the full path of the 64-bit setup the row used.
        QCOMPARE(packing.output, consoleError(message.arg(path(setup64))));
    }

    void bootstrapSizeLimit_data()
    {
        QTest::addColumn<int>("overLimit");
        QTest::newRow("exactly one MiB with the header and reseller") << 0;
        QTest::newRow("one byte more") << 1;
    }

    void bootstrapSizeLimit()
    {
        QFETCH(int, overLimit);
        // The bootstrap with padding behind it still runs, and packs itself whole.
        const QByteArray padded = m_bareBytes + QByteArray(1048576 - 88 - 6 - m_bareBytes.size() + overLimit, '\0');
        QVERIFY(writeFile(path("padded"), padded));
        const ProgramResult packing = pack(path("container"), "ABC", path("padded"));
        if (overLimit) {
            QCOMPARE(packing.exitCode, 1);
            QCOMPARE(packing.output, consoleError("Too big size of the file: " + path("padded")));
        } else {
            QVERIFY2(packing.exitCode == 0, packing.output);
            // Accepted at exactly the limit: the container is one MiB followed by the two setups.
            QCOMPARE(QFileInfo(path("container")).size(), qint64(1048576 + m_setup32.size() + m_setup64.size()));
        }
    }

    void lyingHeaderIsRefused_data()
    {
        QTest::addColumn<int>("offset"); // into the header; -1 cuts the file inside it
        QTest::addColumn<QByteArray>("bytes");
        const auto number = [](quint64 value, int size) {
            QByteArray bytes(size, '\0');
            size == 4 ? qToLittleEndian<quint32>(quint32(value), bytes.data())
                      : qToLittleEndian<quint64>(value, bytes.data());
            return bytes;
        };
        // Each row rewrites one header field of a valid container so that it points outside the
        // file or past what was read. The reseller byte count is rewritten at offset 64.
        QTest::newRow("reseller identifier past the bytes read") << 64 << number(0x7FFFFFF0, 4);
        QTest::newRow("32-bit setup past the end") << 72 << number(1u << 30, 8);
        // Only one byte too many, to check the end bound exactly.
        QTest::newRow("64-bit setup one byte too long") << 80 << number(quint64(m_setup64.size()) + 1, 8);
        // Sixteen bytes starting at 72: a maximal 32-bit setup size and a 64-bit size of 2, whose
        // sum wraps to 1 in 64 bits, so the check must not rely on adding the two sizes.
        QTest::newRow("sizes that wrap around") << 72 << number(~quint64(0), 8) + number(2, 8);
        // Offset 90 is the second UTF-16 unit of the reseller "ABC", so the stored identifier
        // becomes A"C.
        QTest::newRow("quotation mark in the reseller identifier") << 90 << QByteArray("\"\0", 2);
        // Cut at 60 bytes past the bootstrap: the 42-byte marker is whole, but the 88-byte header
        // is not.
        QTest::newRow("header cut short") << -1 << QByteArray();
    }

    void lyingHeaderIsRefused()
    {
        QFETCH(int, offset);
        QFETCH(QByteArray, bytes);
        QCOMPARE(pack(path("container"), "ABC").exitCode, 0);
        QByteArray container = readFile(path("container"));
        const int b = m_bareBytes.size();
        if (offset < 0)
            container.truncate(b + 60);
        else
            container.replace(b + offset, bytes.size(), bytes);
        QVERIFY(writeFile(path("lying"), container));

        // Every row gets the same message, and the run must neither start a setup nor leave
        // extracted files behind.
        const ProgramResult run = this->run(path("lying"), {"-c"});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.output, consoleError("The container header does not fit the file: " + path("lying")));
        QVERIFY(!QFile::exists(setupRecord()));
        QVERIFY(entriesOf(temporaryFolder()).isEmpty());
    }

    void setupStart_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("setupExit");
        // An empty list means the setup must not have been started.
        QTest::addColumn<QStringList>("record"); // the bitness, then the arguments; empty: not started
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("cacheRemoved");

        const QString french = "Cette installation mettra 'Orvo Lumaro 2' à jour. Souhaitez-vous continuer?";
        const QString english = "This setup will perform an upgrade of 'Orvo Lumaro 2'. Do you want to continue?";
        // No installation record, so no question is asked. The "-a" text is split into words, and
        // no "/L" argument is added without a stored language. The 64-bit setup runs when no part
        // is chosen.
        QTest::newRow("first installation") << QStringList{"-a--quiet   --log=x"} << false << "" << QByteArray() << 0
                                            << QStringList{"64", "--quiet", "--log=x", "/VORVO_RESELLER_ID=ABC"}
                                            << "" << false;
        QTest::newRow("32-bit setup asked for") << QStringList{"-f32"} << false << "" << QByteArray() << 0
                                                << QStringList{"32", "/VORVO_RESELLER_ID=ABC"} << "" << false;
        // Declining the upgrade starts nothing, and the bootstrap still exits with 0.
        QTest::newRow("upgrade declined") << QStringList{} << true << "1036" << QByteArray("n\n") << 0
                                          << QStringList{} << french << false;
        // A setup exit code of 3 still leaves the bootstrap at 0. Only this row expects the
        // download cache to be removed.
        QTest::newRow("upgrade whose setup fails")
            << QStringList{"-a--quiet"} << true << "1036" << QByteArray("y\n") << 3
            << QStringList{"64", "--quiet", "/L1036", "/VORVO_RESELLER_ID=ABC"} << french << true;
        // Without a stored language, the question is in English, "yes" counts as consent, and no
        // "/L" argument is passed.
        QTest::newRow("upgrade without a stored language") << QStringList{} << true << "" << QByteArray("yes\n") << 0
                                                           << QStringList{"64", "/VORVO_RESELLER_ID=ABC"} << english
                                                           << false;
    }

    void setupStart()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, installed);
        QFETCH(QString, language);
        QFETCH(QByteArray, answer);
        QFETCH(int, setupExit);
        QFETCH(QStringList, record);
        QFETCH(QString, question);
        QFETCH(bool, cacheRemoved);

        QCOMPARE(pack(path("container"), "ABC").exitCode, 0);
        if (installed)
            writeInstallationRecord(language);
        QVERIFY(QDir().mkpath(downloadCache()));
        QVERIFY(writeFile(downloadCache() + "/leftover", "x"));

        const ProgramResult run = this->run(path("container"), options, answer, setupExit);
        QVERIFY2(run.finished && run.exitCode == 0, run.output + run.errors);
        // An empty expected question is contained in any output, so this checks the text only in
        // the rows that have one.
        QCOMPARE(run.output.contains(question.toUtf8()), true);
        QCOMPARE(run.output.contains("[y/N]"), !question.isEmpty());

        if (record.isEmpty()) {
            QVERIFY(!QFile::exists(setupRecord()));
        } else {
            QStringList started = QString::fromUtf8(readFile(setupRecord())).split('\n', Qt::SkipEmptyParts);
            QVERIFY(started.size() >= 2);
            // The second line is the script's $0, the extracted setup's path, which must lie in
            // TMPDIR under the "lmrv2-setup." prefix. takeAt removes it so the remaining lines can
            // be compared with `record`.
            QVERIFY2(started.takeAt(1).startsWith(temporaryFolder() + "/lmrv2-setup."), "extracted in private");
            QCOMPARE(started, record);
        }
        QCOMPARE(QFile::exists(downloadCache()), !cacheRemoved);
        // The extracted setup and any folder made for it are gone after the run.
        QVERIFY(entriesOf(temporaryFolder()).isEmpty());
    }

    void cancelStopsTheCopy()
    {
        // A 64-bit setup of several blocks, copied into a pipe that the test
        // stops reading: the copy is certainly under way when Ctrl+C comes.
        const QByteArray bigSetup = m_setup64 + QByteArray(3 * 1048576, '#');
        QVERIFY(writeFile(path("big"), bigSetup));
        QCOMPARE(pack(path("container"), "", QString(), path("big")).exitCode, 0);
        // A FIFO as the extraction target lets the test control how fast the bootstrap can write.
        QVERIFY(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600) == 0);

        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(path("container"), {"-f64", "-p" + path("fifo")});
        QVERIFY(process.waitForStarted());
        // Opening the FIFO for reading blocks until the bootstrap opens it for writing, so the
        // copy has started once this returns.
        const int pipe = ::open(QFile::encodeName(path("fifo")).constData(), O_RDONLY);
        QVERIFY(pipe >= 0);
        char block[4096];
        qint64 received = ::read(pipe, block, sizeof block);
        QVERIFY(received > 0);
        // SIGINT is sent after the first block is received. The pipe is then drained to end of
        // file, so a blocked write cannot keep the bootstrap from noticing the cancel.
        QCOMPARE(::kill(process.processId(), SIGINT), 0);
        for (ssize_t count; (count = ::read(pipe, block, sizeof block)) > 0;)
            received += count;
        ::close(pipe);

        // The bootstrap exits normally with code 0 instead of being killed by the signal. It stops
        // short of the full setup, removes the partly written target, starts no setup and prints
        // nothing on the standard output.
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(received < bigSetup.size());
        QVERIFY(!QFileInfo::exists(path("fifo")));
        QVERIFY(!QFile::exists(setupRecord()));
        QCOMPARE(process.readAllStandardOutput(), QByteArray());
    }
};

// Needs no GUI application object; the tests only start processes and read files.
QTEST_GUILESS_MAIN(TestBootstrap)
#include "tst_bootstrap.moc"
