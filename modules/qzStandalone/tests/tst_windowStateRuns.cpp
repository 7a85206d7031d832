// The window's arrangement across two runs of the real program with one
// settings folder: the first run floats the settings dock and hides the
// controls, the second starts with that dock floating where it was and the
// controls hidden, "&Show Controls" offered.

#include "programRun.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

bool writeScript(const QString& path, const QByteArray& text)
{
    QFile script(path);
    return script.open(QIODevice::WriteOnly) && script.write(text) == text.size();
}

// The report a script run leaves beside its script.
QString report(const QString& scriptPath)
{
    return QString::fromUtf8(fileContent(scriptPath.left(scriptPath.size() - 3) + "Report.txt"));
}

const QByteArray kFirstRun = R"(
scripting.startTest.connect(function () {
    var dock = scripting.getSubObject(mainWindow, "dockWidgetSettings");
    if (dock.floating)
        scripting.fail("the settings dock floats at the first start");
    scripting.clickButton(dock, "float_button");
    if (!dock.floating)
        scripting.fail("the pin did not float the settings dock");
    scripting.setSettingValue("testDockX", dock.x);
    scripting.setSettingValue("testDockY", dock.y);
    scripting.triggerAction(mainWindow, "actionHide_Controls");
    if (scripting.isItemVisible(mainWindow, "dockWidgetSettings") || scripting.isItemVisible(mainWindow, "dockWidgetLoupe"))
        scripting.fail("P left a dock shown");
});
)";

const QByteArray kSecondRun = R"(
scripting.startTest.connect(function () {
    var dock = scripting.getSubObject(mainWindow, "dockWidgetSettings");
    if (!dock.floating)
        scripting.fail("the settings dock no longer floats");
    if (dock.x != scripting.getSettingValue("testDockX") || dock.y != scripting.getSettingValue("testDockY"))
        scripting.fail("the settings dock moved to " + dock.x + ", " + dock.y);
    if (scripting.isItemVisible(mainWindow, "dockWidgetSettings") || scripting.isItemVisible(mainWindow, "dockWidgetLoupe"))
        scripting.fail("a hidden dock came back");
    var controls = scripting.getSubObject(mainWindow, "actionHide_Controls");
    if (controls.text != "&Show Controls")
        scripting.fail("the controls command reads " + controls.text);
    scripting.triggerAction(mainWindow, "actionHide_Controls");
    if (!scripting.isItemVisible(mainWindow, "dockWidgetSettings") || !scripting.isItemVisible(mainWindow, "dockWidgetLoupe"))
        scripting.fail("P did not show both docks");
});
)";

} // namespace

class TestWindowStateRuns : public QObject
{
    Q_OBJECT

private slots:
    void theArrangementSurvivesARestart()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString first = folder.filePath("firstRun.js");
        const QString second = folder.filePath("secondRun.js");
        QVERIFY(writeScript(first, kFirstRun));
        QVERIFY(writeScript(second, kSecondRun));

        const ProgramRun firstRun = runProgram({"--script", first});
        QVERIFY2(report(first).trimmed().endsWith("PASS"), qPrintable(report(first)));
        // A standalone run that saved no picture ends with 3.
        QCOMPARE(firstRun.status, 3);
        const ProgramRun secondRun = runProgram({"--script", second});
        QVERIFY2(report(second).trimmed().endsWith("PASS"), qPrintable(report(second)));
        QCOMPARE(secondRun.status, 3);
    }
};

QTEST_GUILESS_MAIN(TestWindowStateRuns)

#include "tst_windowStateRuns.moc"
