// Splitting the command line into options and file arguments.

#include "baseApplication.h"
#include "recordingLogger.h"

#include "utilsDll/logging.h"

#include <QtTest>

using Options = CommandLineOptions;

// Tests of CBaseApplication::parseCmdParams. The recording logger lets a test read back what
// parsing wrote to the log.
class TestCommandLine : public QObject
{
    Q_OBJECT

    RecordingLogger m_logger;

private slots:
    // Installs m_logger as the logger before any test runs, so fileArgumentsAreNotedInTheLog can
    // read the parser's debug lines with takeLines.
    void initTestCase() { initLogger(&m_logger, "test"); }

    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Options>("options");
        QTest::addColumn<QStringList>("files");

        // A known name with no "=" takes the next argument as its value. The key is stored without
        // the leading "--".
        QTest::newRow("name then value")
            << QStringList{"--plugin-name", "photoshop", "--process-image", "/tmp/x.map"}
            << Options{{"plugin-name", "photoshop"}, {"process-image", "/tmp/x.map"}} << QStringList{};
        QTest::newRow("name=value and two files")
            << QStringList{"--plugin-name=lightroom", "/p/a.jpg", "/p/b.tif"}
            << Options{{"plugin-name", "lightroom"}} << QStringList{"/p/a.jpg", "/p/b.tif"};
        // A known name that is the last argument records nothing at all, not even an empty value.
        QTest::newRow("known name at the end has no value")
            << QStringList{"--process-image"} << Options{} << QStringList{};
        // The argument after "--session" is itself an option, so it is parsed in its own right and
        // is not taken as the value of "--session".
        QTest::newRow("name followed by another option")
            << QStringList{"--session", "--batch-mode=true"} << Options{{"batch-mode", "true"}} << QStringList{};
        // The lone "--" acts as an option with the empty name: it takes "swallowed" as its value
        // under the key "", and only "file.jpg" is left as a file.
        QTest::newRow("lone double dash swallows the next argument")
            << QStringList{"--", "swallowed", "file.jpg"} << Options{{"", "swallowed"}} << QStringList{"file.jpg"};
        // Unknown names are not dropped: each goes to the file list as the whole original text,
        // "=red" included.
        QTest::newRow("unknown option becomes a file argument")
            << QStringList{"--colour=red", "--verbose"} << Options{} << QStringList{"--colour=red", "--verbose"};
        // A later occurrence overwrites an earlier one, whether it is written "=a" or as a
        // separate argument.
        QTest::newRow("last value wins")
            << QStringList{"--exit-code-file=a", "--exit-code-file", "b"} << Options{{"exit-code-file", "b"}}
            << QStringList{};
        QTest::newRow("capitalised value is kept as given")
            << QStringList{"--plugin-name=Lightroom", "--terminate-app=TRUE"}
            << Options{{"plugin-name", "Lightroom"}, {"terminate-app", "TRUE"}} << QStringList{};
        // "--script=" stores the key with an empty string. This differs from a known name at the
        // end, which stores no key.
        QTest::newRow("empty value")
            << QStringList{"--script="} << Options{{"script", ""}} << QStringList{};
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Options, options);
        QFETCH(QStringList, files);
        Options parsedOptions;
        QStringList parsedFiles;
        // Every row expects parseCmdParams to return true. Its results come back only through the
        // two reference parameters.
        QVERIFY(CBaseApplication::parseCmdParams(parsedOptions, arguments, parsedFiles));
        QCOMPARE(parsedOptions, options);
        QCOMPARE(parsedFiles, files);
    }

    // Only "--" introduces an option: a file named like an option stays a file.
    void plainArgumentsAreNeverOptions()
    {
        Options options;
        QStringList files;
        // "xxsession" contains a known name but lacks the "--" prefix, so it stays a file. The
        // return value is not checked here.
        CBaseApplication::parseCmdParams(options, {"./script", "xxsession", "value.jpg"}, files);
        QVERIFY(options.isEmpty());
        QCOMPARE(files, QStringList({"./script", "xxsession", "value.jpg"}));
    }

    // Each file argument is noted once in the log; options and their values are not.
    void fileArgumentsAreNotedInTheLog()
    {
        // Drains lines left by earlier tests, so the comparison sees only this call's output.
        m_logger.takeLines();
        Options options;
        QStringList files;
        CBaseApplication::parseCmdParams(options, {"--plugin-name=lightroom", "/p/a.jpg", "--session", "s1",
                                                   "--colour=red", "/p/b.tif"},
                                         files);
        // "s1" is consumed as the value of "--session" and is not logged. "--colour=red" is logged
        // whole, as an unknown argument, in command-line order.
        QCOMPARE(m_logger.takeLines(), QStringList({"D Unknown argument name: /p/a.jpg",
                                                    "D Unknown argument name: --colour=red",
                                                    "D Unknown argument name: /p/b.tif"}));
    }

    // The value is everything after the first "=": a path holding "=" stays whole.
    void valueKeepsLaterEqualSigns()
    {
        Options options;
        QStringList files;
        // The split happens at the first "=" only, giving the key "exit-code-file" and the value
        // "/tmp/a=b/c=d.txt".
        CBaseApplication::parseCmdParams(options, {"--exit-code-file=/tmp/a=b/c=d.txt"}, files);
        QCOMPARE(options.value("exit-code-file"), QString("/tmp/a=b/c=d.txt"));
        QVERIFY(files.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandLine.moc"
