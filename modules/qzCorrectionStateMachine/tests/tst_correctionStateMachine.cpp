// The correction state machine, answering from the description the program
// ships and from small descriptions written for the rules of the format.

#include "qzCorrectionStateMachine/correctionStateMachine.h"

#include "interfaces/userActivities.h"
#include "recordingLogger.h"
#include "utilsDll/logging.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every state the tests build lists these five modules, so a condition on any of them finds a
// value in checkConditions.
const QStringList kModules{CorrectionId::Anamorphosis, CorrectionId::Crop, CorrectionId::Distortion,
                           CorrectionId::Horizon, CorrectionId::Keystoning};
const QString& kNone = CorrectionId::Empty;

// Every module, on exactly when it is listed.
QMap<QString, bool> activities(const QStringList& on)
{
    QMap<QString, bool> result;
    // Modules not listed are inserted as off rather than left out of the map.
    for (const QString& module : kModules)
        result.insert(module, on.contains(module));
    return result;
}

// moduleApply keeps its default, so an answer matches such a state only when the rule set nothing
// to apply.
SCorrectionsState stateWith(const QStringList& on, const QString& current)
{
    SCorrectionsState state;
    state.moduleActivities = activities(on);
    state.currentCorrection = current;
    return state;
}

// Used only in failure messages; modules come out in the map's key order.
QString describe(const SCorrectionsState& state)
{
    QStringList on;
    for (auto it = state.moduleActivities.cbegin(); it != state.moduleActivities.cend(); ++it)
        on.append(it.key() + (it.value() ? "=on" : "=off"));
    return QString("{%1} current %2 apply %3").arg(on.join(' '), state.currentCorrection, state.moduleApply);
}

} // namespace

// Lets addColumn and QFETCH carry whole states in the data rows.
Q_DECLARE_METATYPE(SCorrectionsState)

class TestCorrectionStateMachine : public QObject
{
    Q_OBJECT

    RecordingLogger m_logger;
    // Holds every description a test writes; writing the same name again overwrites the earlier
    // file.
    QTemporaryDir m_folder;

    // A write failure returns a null path, so the machine's constructor fails to open it and the
    // test sees an unexpected assertion count.
    QString writeDescription(const QString& name, const QByteArray& xml)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size())
            return QString();
        return path;
    }

    // takeLines empties the logger, so each call counts only the assertions logged since the
    // previous call; this is why tests call it after construction and again after each query.
    int assertLines() { return m_logger.takeLines().filter(QRegularExpression("^E ASSERT in ")).size(); }

private slots:
    void init()
    {
        // Installing the recorder and dropping earlier lines makes every test start its count at
        // zero, including lines a previous test left untaken.
        g_logger = &m_logger;
        m_logger.takeLines();
    }
    // Resets the global logger before m_logger's owner goes away at the end of the run.
    void cleanup() { g_logger = nullptr; }

    void shippedRules_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("activity");
        QTest::addColumn<SCorrectionsState>("given");
        QTest::addColumn<SCorrectionsState>("expected");
        QTest::addColumn<bool>("asserts");

        using namespace CorrectionId;
        using namespace UserActivity;
        // An expected answer: the on modules, the new current correction and the module to apply.
        auto answer = [](const QStringList& on, const QString& current, const QString& apply) {
            SCorrectionsState state = stateWith(on, current);
            state.moduleApply = apply;
            return state;
        };
        // The default state, which findNewState returns when no single rule wins; every row
        // expecting it also expects one assertion.
        const SCorrectionsState noAnswer;

        // Apply Horizon comes from the marker resolving to the correction current before the
        // activity, while the current correction becomes Keystoning.
        QTest::newRow("perspective tool opened while the horizon tool is current")
            << Keystoning << SpecificCorrectionActivated << stateWith({Horizon}, Horizon)
            << answer({Horizon, Keystoning}, Keystoning, Horizon) << false;
        QTest::newRow("perspective tool opened with no tool current")
            << Keystoning << SpecificCorrectionActivated << stateWith({}, kNone)
            << answer({Keystoning}, Keystoning, kNone) << false;
        QTest::newRow("horizon slider, no tool, crop off")
            << Horizon << AdditionalControlTouched << stateWith({}, kNone) << answer({Horizon}, kNone, kNone) << false;
        QTest::newRow("horizon slider, no tool, crop on")
            << Horizon << AdditionalControlTouched << stateWith({Crop}, kNone)
            << answer({Crop, Horizon}, Crop, kNone) << false;
        QTest::newRow("horizon slider while the perspective tool is current")
            << Horizon << AdditionalControlTouched << stateWith({Crop, Keystoning}, Keystoning)
            << answer({Crop, Horizon, Keystoning}, Keystoning, kNone) << false;
        // The shipped file writes this condition "True", others "true".
        QTest::newRow("distortion slider, no tool, crop on (\"True\")")
            << Distortion << AdditionalControlTouched << stateWith({Crop, Distortion}, kNone)
            << answer({Crop, Distortion}, Crop, kNone) << false;
        QTest::newRow("crop switched off while its tool is current")
            << Crop << ModuleDeactivate << stateWith({Crop}, Crop) << answer({}, kNone, Crop) << false;
        QTest::newRow("crop switched off while another tool is current")
            << Crop << ModuleDeactivate << stateWith({Crop, Horizon}, Horizon) << answer({Horizon}, Horizon, kNone)
            << false;
        QTest::newRow("crop tool opened from the horizon tool")
            << Crop << SpecificCorrectionActivated << stateWith({Horizon}, Horizon)
            << answer({Crop, Horizon}, Crop, Horizon) << false;
        // No rule for this activity holds with crop not current, so the final assertion in
        // findNewState fires once.
        QTest::newRow("crop applied while not current") << Crop << CorrectionApplyed << stateWith({Crop}, kNone)
                                                         << noAnswer << true;
        QTest::newRow("horizon applied while not current")
            << Horizon << CorrectionApplyed << stateWith({Horizon}, Keystoning) << noAnswer << true;
        QTest::newRow("perspective applied while current")
            << Keystoning << CorrectionApplyed << stateWith({Keystoning}, Keystoning)
            << answer({Keystoning}, kNone, Keystoning) << false;
        QTest::newRow("volume has no tool to reset")
            << Anamorphosis << CorrectionReset << stateWith({Anamorphosis}, kNone) << noAnswer << true;
        // Activities for the whole picture are asked with CorrectionId::Empty as the module id.
        QTest::newRow("reset and close all tools")
            << Empty << ResetAndCloseAllTools << stateWith({Crop, Horizon}, Horizon)
            << answer({Crop, Horizon}, kNone, kNone) << false;
        QTest::newRow("reset all changes nothing")
            << Empty << ResetAll << stateWith({Crop, Horizon}, Horizon) << answer({Crop, Horizon}, Horizon, kNone)
            << false;
        QTest::newRow("whole-picture module, another activity")
            << Empty << ModuleActivate << stateWith({}, kNone) << noAnswer << true;
        // A name with no module in the table yields no actions, so the default is answered with
        // one assertion.
        QTest::newRow("unknown module") << QString("Sharpen") << ModuleActivate << stateWith({}, kNone) << noAnswer
                                        << true;
    }

    void shippedRules()
    {
        QFETCH(QString, module);
        QFETCH(QString, activity);
        QFETCH(SCorrectionsState, given);
        QFETCH(SCorrectionsState, expected);
        QFETCH(bool, asserts);

        // Built for each row from kDescriptionPath; zero assertion lines right after construction
        // shows the description loaded with no fault.
        const CCorrectionStateMachine machine;
        QCOMPARE(assertLines(), 0);
        const SCorrectionsState answer = machine.findNewState(given, module, activity);
        QVERIFY2(answer == expected, qPrintable(describe(answer) + " instead of " + describe(expected)));
        // Construction lines were already taken, so only the query's own assertions are counted
        // here.
        QCOMPARE(assertLines(), asserts ? 1 : 0);
    }

    // Element names in any case, "true" in any case, an empty moduleApply for
    // the current correction, "none" for no correction, later conditions
    // replacing earlier ones.
    void formatRules()
    {
        // First query: current none matches the "NONE" condition, Keystoning goes on, "yes" turns
        // Horizon off, current becomes Keystoning and the empty moduleApply gives the previous
        // current, none. Second query: current Crop fails the first action and satisfies the
        // second, which only sets apply to Distortion.
        const QString path = writeDescription("rules.xml", R"(<?xml version="1.0"?>
<modules>
  <MODULE name="Keystoning">
    <Actions>
      <ACTION>
        <UserActivities><userActivity> ModuleActivate </userActivity></UserActivities>
        <Conditions><CurrentCorrection>NONE</CurrentCorrection></Conditions>
        <CHANGES>
          <ModuleApply/>
          <moduleActivity name="Keystoning">tRuE</moduleActivity>
          <moduleActivity name="Horizon">yes</moduleActivity>
          <currentCorrection>Keystoning</currentCorrection>
        </CHANGES>
      </ACTION>
      <action>
        <userActivities><userActivity>ModuleActivate</userActivity></userActivities>
        <conditions><currentCorrection>Crop</currentCorrection></conditions>
        <changes><moduleApply>Distortion</moduleApply></changes>
      </action>
    </Actions>
  </MODULE>
</modules>)");
        const CCorrectionStateMachine machine(path);
        // Mixed-case names, "tRuE", "yes" and the empty moduleApply are all accepted without
        // assertion.
        QCOMPARE(assertLines(), 0);

        SCorrectionsState expected = stateWith({CorrectionId::Keystoning}, CorrectionId::Keystoning);
        expected.moduleApply = kNone;
        SCorrectionsState answer = machine.findNewState(stateWith({CorrectionId::Horizon}, kNone),
                                                        CorrectionId::Keystoning, UserActivity::ModuleActivate);
        QVERIFY2(answer == expected, qPrintable(describe(answer)));

        expected = stateWith({}, CorrectionId::Crop);
        expected.moduleApply = CorrectionId::Distortion;
        answer = machine.findNewState(stateWith({}, CorrectionId::Crop), CorrectionId::Keystoning,
                                      UserActivity::ModuleActivate);
        QVERIFY2(answer == expected, qPrintable(describe(answer)));
    }

    // Faults in a description cost only the part they are in, each with an
    // assertion line.
    void faultyDescriptions()
    {
        // Horizon is dropped for its leading comment; Crop keeps five actions: one without
        // activities, one with an unknown child, one with a condition on an unlisted module and
        // two unconditional ones for the same activity.
        const QString path = writeDescription("faulty.xml", R"(<?xml version="1.0"?>
<modules>
  <module name="Horizon"><!-- a comment first --><actions><action>
    <userActivities><userActivity>ModuleActivate</userActivity></userActivities>
  </action></actions></module>
  <module name="Crop"><actions>
    <action><conditions/><changes><moduleActivity name="Crop">true</moduleActivity></changes></action>
    <action>
      <userActivities><userActivity>ModuleActivate</userActivity></userActivities>
      <remark>unknown child</remark>
      <changes><moduleActivity name="Crop">true</moduleActivity></changes>
    </action>
    <action>
      <userActivities><userActivity>ModuleReset</userActivity></userActivities>
      <conditions><moduleActivity name="Sharpen">true</moduleActivity></conditions>
    </action>
    <action><userActivities><userActivity>CorrectionReset</userActivity></userActivities></action>
    <action><userActivities><userActivity>CorrectionReset</userActivity></userActivities></action>
  </actions></module>
</modules>)");
        const CCorrectionStateMachine machine(path);
        // The module with a comment first, the action without activities, the unknown child.
        QCOMPARE(assertLines(), 3);

        const SCorrectionsState given = stateWith({}, kNone);
        // Horizon was never stored, so the query finds no actions and answers the default.
        QVERIFY(machine.findNewState(given, CorrectionId::Horizon, UserActivity::ModuleActivate) ==
                SCorrectionsState());
        QCOMPARE(assertLines(), 1);

        SCorrectionsState expected = stateWith({CorrectionId::Crop}, kNone);
        // The action with the unknown child still answers ModuleActivate; it has no conditions, so
        // as the only unconditional one it switches Crop on.
        QVERIFY(machine.findNewState(given, CorrectionId::Crop, UserActivity::ModuleActivate) == expected);
        QCOMPARE(assertLines(), 0);

        // A condition on a module the state does not list fails, with an assertion line.
        QVERIFY(machine.findNewState(given, CorrectionId::Crop, UserActivity::ModuleReset) == SCorrectionsState());
        // One line from checkConditions for the missing module and one from findNewState for
        // finding no winner.
        QCOMPARE(assertLines(), 2);

        // Two unconditional answers: none wins.
        QVERIFY(machine.findNewState(given, CorrectionId::Crop, UserActivity::CorrectionReset) == SCorrectionsState());
        // Only findNewState asserts here, as both actions rate Unconditional without any condition
        // checks failing.
        QCOMPARE(assertLines(), 1);
    }

    void unreadableDescriptionsAnswerTheDefault_data()
    {
        QTest::addColumn<QByteArray>("xml");
        // An empty value stands for no file at all; the test then points at a path it never
        // writes.
        QTest::newRow("missing file") << QByteArray();
        // Unclosed elements make setContent fail.
        QTest::newRow("not XML") << QByteArray("<modules><module name=\"Crop\">");
        // Everything below the root is valid; only the root's capital letter makes it fail.
        QTest::newRow("another root") << QByteArray("<Modules><module name=\"Crop\"><actions><action>"
                                                     "<userActivities><userActivity>ModuleActivate</userActivity>"
                                                     "</userActivities></action></actions></module></Modules>");
    }

    void unreadableDescriptionsAnswerTheDefault()
    {
        QFETCH(QByteArray, xml);
        const QString path = xml.isEmpty() ? m_folder.filePath("absent.xml") : writeDescription("bad.xml", xml);
        const CCorrectionStateMachine machine(path);
        // Exactly one assertion from loading; the one from the query below stays in the logger
        // until the next init drains it.
        QCOMPARE(assertLines(), 1);
        QVERIFY(machine.findNewState(stateWith({CorrectionId::Crop}, CorrectionId::Crop), CorrectionId::Crop,
                                     UserActivity::ModuleActivate) == SCorrectionsState());
    }
};

// Runs the tests under a QCoreApplication, since no widgets are involved.
QTEST_GUILESS_MAIN(TestCorrectionStateMachine)
#include "tst_correctionStateMachine.moc"
