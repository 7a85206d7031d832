// Test scripts run by a real program (scriptRunner, which links the library
// and starts scripts as the application does): report file and exit code.

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// exitCode stays -1000 when the script could not be written or the runner did not finish normally,
// which keeps it apart from the 0 and 1 that the tests expect. report holds the raw bytes; lines
// holds the report split on CR LF.
struct ScriptRun
{
    int exitCode = -1000;
    QByteArray report;
    QStringList lines;
    QString errorOutput;
};

// Writes folder/testName.js, runs the scriptRunner next to this test program with --script, waits
// up to 60 seconds and reads folder/testNameReport.txt. For example, "open" is read back from
// openReport.txt.
ScriptRun runScript(const QString& folder, const QString& testName, const QByteArray& script)
{
    const QString scriptPath = folder + '/' + testName + ".js";
    QFile scriptFile(scriptPath);
    if (!scriptFile.open(QIODevice::WriteOnly) || scriptFile.write(script) != script.size())
        return ScriptRun();
    scriptFile.close();

    QProcess runner;
    // Standard output is forwarded to this program's own output. Standard error is still captured
    // for readAllStandardError.
    runner.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    runner.start(QCoreApplication::applicationDirPath() + "/scriptRunner", {"--script", scriptPath});
    ScriptRun run;
    // On a timeout or a crash, the run returns with exitCode -1000 and an empty report.
    if (!runner.waitForFinished(60000) || runner.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = runner.exitCode();
    run.errorOutput = QString::fromLocal8Bit(runner.readAllStandardError());
    QFile report(folder + '/' + testName + "Report.txt");
    if (report.open(QIODevice::ReadOnly))
        run.report = report.readAll();
    // split always yields at least one element, so last() is safe. The empty element after the
    // final CR LF is dropped, and a missing report gives an empty list.
    run.lines = QString::fromUtf8(run.report).split("\r\n");
    if (run.lines.last().isEmpty())
        run.lines.removeLast();
    return run;
}

// These are the first two lines of every report.
const QStringList kReportHeader = {"Build number: 2.5.37.0", "Product name: Orvo Lumaro 2"};

// Matches the test time line, whose number changes from run to run, so the failing rows replace it
// with "<test time>".
bool isTestTimeLine(const QString& line)
{
    return QRegularExpression("^Test time: [0-9.e+-]+$").match(line).hasMatch();
}

} // namespace

// m_folder holds the scripts and reports of every slot. Each run uses its own test name, so files
// do not collide.
class TestScriptedRuns : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

private slots:
    // Every startTest handler is framed by start and finish lines, and the report ends with PASS
    // and exit code 0.
    void passingScriptWritesPhaseFramesAndPass()
    {
        const ScriptRun run = runScript(m_folder.path(), "open",
                                        "scripting.startTest.connect(function() {\n"
                                        "    scripting.log('inside ' + scripting.testName());\n"
                                        "});\n");
        QCOMPARE(run.exitCode, 0);
        const QStringList expected = kReportHeader + QStringList{"[startTest] start of execute", "inside open",
                                                                 "[startTest] finish of execute", "PASS"};
        QCOMPARE(run.lines, expected);
        // Every line ends in CR LF, whatever the platform.
        QCOMPARE(run.report.count("\n"), run.report.count("\r\n"));
        QVERIFY(run.report.endsWith("PASS\r\n"));
    }

    // In each expected list, the line before FAIL is the failure reason. In the compare row, 'not
    // reached' is never logged, while cleanupTest handlers still run before the time line and the
    // reason. An unanswered prompt's reason names the dialog function and what the prompt shows.
    void failingScriptsEndWithReasonAndFail_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QStringList>("expectedAfterHeader");

        QTest::newRow("compare")
            << QByteArray("scripting.cleanupTest.connect(function() { scripting.log('cleaning up'); });\n"
                          "scripting.startTest.connect(function() {\n"
                          "    scripting.compare(1, 2);\n"
                          "    scripting.log('not reached');\n"
                          "});\n")
            << QStringList{"[startTest] start of execute", "[cleanupTest] start of execute", "cleaning up",
                           "[cleanupTest] finish of execute", "<test time>",
                           "fail reason: compare actual (1) != expected (2)", "FAIL"};
        QTest::newRow("thrown at top level")
            << QByteArray("scripting.exceptionInTest.connect(function() { scripting.log('exception seen'); });\n"
                          "var picture = 'a.jpg';\n"
                          "throw new Error('boom');\n")
            << QStringList{"[exceptionInTest] start of execute", "exception seen",
                           "[exceptionInTest] finish of execute", "uncaught exception at line 3 ( Error: boom )",
                           "FAIL"};
        QTest::newRow("thrown in a handler")
            << QByteArray("scripting.startTest.connect(function() {\n"
                          "    throw new Error('handler boom');\n"
                          "});\n")
            << QStringList{"[startTest] start of execute", "uncaught exception at line 2 ( Error: handler boom )",
                           "FAIL"};
        QTest::newRow("question without answer")
            << QByteArray("scripting.startTest.connect(function() { prompts.askYesNo(); });\n")
            << QStringList{"[startTest] start of execute", "yesNoMessage have't got predefined value: [Question] Keep going?", "FAIL"};
        QTest::newRow("rotate question without answer")
            << QByteArray("scripting.startTest.connect(function() {\n"
                          "    messageBoxes.setYesNoMessage(true);\n"
                          "    prompts.askRotate();\n"
                          "});\n")
            << QStringList{"[startTest] start of execute", "rotateQuestion have't got predefined value: [Rotate] Rotate the picture?", "FAIL"};
        // The single answer is used by the first ask, so the second ask fails.
        QTest::newRow("save question answered once, asked twice")
            << QByteArray("scripting.startTest.connect(function() {\n"
                          "    messageBoxes.setSaveDiscardCancelMessage(1);\n"
                          "    scripting.log(prompts.askSaveDiscardCancel() == 0x800000 ? 'discard' : 'other');\n"
                          "    prompts.askSaveDiscardCancel();\n"
                          "});\n")
            << QStringList{"[startTest] start of execute", "discard",
                           "saveDiscardCancelMessage have't got predefined value: [Unsaved changes] Save the picture?", "FAIL"};
        QTest::newRow("check-box question without answer")
            << QByteArray("scripting.startTest.connect(function() {\n"
                          "    messageBoxes.setYesNoMessage(true);\n"
                          "    prompts.askYesNoWithCheckBox(true);\n"
                          "});\n")
            << QStringList{"[startTest] start of execute", "yesNoMessageWithCheckBox have't got predefined value: [Question] Keep going?",
                           "FAIL"};
        QTest::newRow("file name used up")
            << QByteArray("scripting.startTest.connect(function() {\n"
                          "    nativeDialogs.setOpenFileName('a.jpg');\n"
                          "    scripting.log(prompts.askOpenFileName());\n"
                          "    prompts.askOpenFileName();\n"
                          "});\n")
            << QStringList{"[startTest] start of execute", "a.jpg", "getOpenFileName have't got predefined value: [Open]",
                           "FAIL"};
        QTest::newRow("save file name without answer")
            << QByteArray("scripting.startTest.connect(function() {\n"
                          "    nativeDialogs.setOpenFileName('a.jpg');\n"
                          "    prompts.askSaveFileName();\n"
                          "});\n")
            << QStringList{"[startTest] start of execute", "getSaveFileName have't got predefined value: [Save]", "FAIL"};
        QTest::newRow("file names used up")
            << QByteArray("scripting.startTest.connect(function() {\n"
                          "    nativeDialogs.setOpenFileNames(['a.jpg', 'b.tif']);\n"
                          "    scripting.log(prompts.askOpenFileNames().join('|'));\n"
                          "    prompts.askOpenFileNames();\n"
                          "});\n")
            << QStringList{"[startTest] start of execute", "a.jpg|b.tif",
                           "getOpenFileNames have't got predefined value: [Open]", "FAIL"};
        QTest::newRow("folder without answer")
            << QByteArray("scripting.startTest.connect(function() { prompts.askFolder(); });\n")
            << QStringList{"[startTest] start of execute", "getExistingDirectory have't got predefined value: [Folder]",
                           "FAIL"};
        // An answer value that is not accepted fails the test as soon as it is set.
        QTest::newRow("unknown save answer")
            << QByteArray("scripting.startTest.connect(function() { messageBoxes.setSaveDiscardCancelMessage(7); });\n")
            << QStringList{"[startTest] start of execute", "setSaveDiscardCancelMessage wrong predefined value",
                           "FAIL"};
        // Only a cleanupTest handler is connected, so no startTest frame appears.
        QTest::newRow("explicit fail in cleanup")
            << QByteArray("scripting.cleanupTest.connect(function() { scripting.fail('cleanup broke'); });\n")
            << QStringList{"[cleanupTest] start of execute", "cleanup broke", "FAIL"};
    }

    void failingScriptsEndWithReasonAndFail()
    {
        QFETCH(QByteArray, script);
        QFETCH(QStringList, expectedAfterHeader);

        // The data tag is the test name, so each row writes its own script and report file.
        const ScriptRun run = runScript(m_folder.path(), QTest::currentDataTag(), script);
        QCOMPARE(run.exitCode, 1);
        QStringList lines = run.lines;
        for (QString& line : lines) {
            if (isTestTimeLine(line))
                line = "<test time>";
        }
        const QStringList expected = kReportHeader + expectedAfterHeader;
        QCOMPARE(lines, expected);
        // The reason also reaches whoever runs the test, without the report.
        const QString reason = expectedAfterHeader.at(expectedAfterHeader.size() - 2);
        QVERIFY2(run.errorOutput.contains("Test failed: " + reason + '\n'), qPrintable(run.errorOutput));
    }

    // The answers are queued per kind and used first in, first out: the two yes/no answers and the
    // three save answers come back in the order they were set. The last steps expect the runner's
    // window to set nameEdit to 'applied' when applyButton is clicked.
    void scriptedAnswersAreConsumedInOrder()
    {
        const ScriptRun run = runScript(
            m_folder.path(), "answers",
            "scripting.startTest.connect(function() {\n"
            "    messageBoxes.setYesNoMessage(true);\n"
            "    messageBoxes.setYesNoMessage(false);\n"
            "    scripting.compare(prompts.askYesNo(), 0x4000);\n"
            "    scripting.compare(prompts.askYesNo(), 0x10000);\n"
            "    messageBoxes.setSaveDiscardCancelMessage(2);\n"
            "    messageBoxes.setSaveDiscardCancelMessage(0);\n"
            "    messageBoxes.setSaveDiscardCancelMessage(1);\n"
            "    scripting.compare(prompts.askSaveDiscardCancel(), 0x400000);\n"
            "    scripting.compare(prompts.askSaveDiscardCancel(), 0x800);\n"
            "    scripting.compare(prompts.askSaveDiscardCancel(), 0x800000);\n"
            "    messageBoxes.setYesNoMessageWithCheckBox(false, true);\n"
            "    var checked = prompts.askYesNoWithCheckBox(false);\n"
            "    scripting.compare(checked[0], 0x10000);\n"
            "    scripting.compare(checked[1], true);\n"
            "    messageBoxes.setRotateQuestion(true);\n"
            "    scripting.compare(prompts.askRotate(), true);\n"
            "    scripting.compare(prompts.showWarning('Disk is full'), 0x400000);\n"
            "    scripting.compare(scripting.isMessageBoxShown('Disk is full', 0), true);\n"
            "    nativeDialogs.setOpenFileName('a.jpg');\n"
            "    scripting.compare(prompts.askOpenFileName(), 'a.jpg');\n"
            "    nativeDialogs.setOpenFileNames(['a.jpg', 'b.tif']);\n"
            "    scripting.compare(prompts.askOpenFileNames().join('|'), 'a.jpg|b.tif');\n"
            "    nativeDialogs.setSaveFileName('out.tif');\n"
            "    scripting.compare(prompts.askSaveFileName(), 'out.tif');\n"
            "    nativeDialogs.setExistingDirectory('/pictures');\n"
            "    scripting.compare(prompts.askFolder(), '/pictures');\n"
            "    scripting.setLineEditText(mainWindow, 'nameEdit', 'typed');\n"
            "    scripting.clickButton(mainWindow, 'applyButton');\n"
            "    scripting.compare(scripting.getLineEditText(mainWindow, 'nameEdit'), 'applied');\n"
            "    scripting.log('all answered');\n"
            "});\n");
        QCOMPARE(run.exitCode, 0);
        // On failure the whole report is shown as the message.
        QVERIFY2(run.lines.contains("all answered"), run.report.constData());
        QCOMPARE(run.lines.last(), QString("PASS"));
    }
};

QTEST_GUILESS_MAIN(TestScriptedRuns)
#include "tst_scriptedRuns.moc"
