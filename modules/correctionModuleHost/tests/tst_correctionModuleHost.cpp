// The module host with the shipped state machine, recording modules and the
// real process engine.

#include "correctionModuleHost/correctionModuleHost.h"

#include "engineApplication.h"
#include "interfaces/stateBlob.h"
#include "interfaces/userActivities.h"
#include "recordingLogger.h"
#include "recordingModule.h"
#include "undo/undoController.h"
#include "utilsDll/logging.h"

#include <boost/make_shared.hpp>

#include <QGraphicsItemGroup>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QSignalSpy>
#include <QtTest>

namespace {

using namespace CorrectionId;
using namespace UserActivity;

// One user activity: module, activity, argument.
struct Activity
{
    // Id of the module the activity is reported for; empty for ResetAll and ResetAndCloseAllTools.
    QString module;
    QString activity;
    // Tool or control name; empty for activities that take none.
    QString argument;
};

} // namespace

// Both types are declared as metatypes so the data-driven dispatch test can carry them in its
// QTest columns.
Q_DECLARE_METATYPE(QList<Activity>)
Q_DECLARE_METATYPE(Activity)

class TestCorrectionModuleHost : public QObject
{
    Q_OBJECT

    RecordingLogger m_logger;

    // The host as the main window sets it up: two scenes, then the five
    // modules in the window's order of registration.
    struct Setup
    {
        QGraphicsScene before;
        QGraphicsScene after;
        QStringList calls;
        // Not owned here: each module is handed to the host in a boost::shared_ptr, and these
        // pointers are used only while the host exists.
        QMap<QString, RecordingModule*> modules;
        CCorrectionModuleHost* host;

        Setup()
        {
            // Drops any host left from another test, so every Setup works on a fresh instance.
            CCorrectionModuleHost::releaseInstance();
            host = CCorrectionModuleHost::instance();
            host->initialize(&before, &after);
            // Horizon (4) is registered before Keystoning (3); the expected reset, new-image and
            // view-mode calls below follow this registration order, while correctionModules()
            // sorts by the order value.
            for (const auto& [id, order] : {qMakePair(Distortion, 0), qMakePair(Anamorphosis, 1),
                                            qMakePair(Horizon, 4), qMakePair(Keystoning, 3), qMakePair(Crop, 5)}) {
                auto* module = new RecordingModule(id, order, calls);
                modules.insert(id, module);
                host->addCorrectionModule(boost::shared_ptr<ICorrectionModuleInterface>(module));
            }
            // Drops the doInitialize lines from registration, so tests start with an empty list.
            calls.clear();
        }
        ~Setup() { CCorrectionModuleHost::releaseInstance(); }

        void run(const Activity& activity) { host->makeAction(activity.module, activity.activity, activity.argument); }
        QStringList take()
        {
            QStringList taken;
            // Swapping hands back the calls so far and leaves the list empty for the next step.
            taken.swap(calls);
            return taken;
        }
    };

    // The on/off calls the host makes on every dispatch, in key order.
    static QStringList switching(const QStringList& on)
    {
        QStringList calls;
        // Ids in alphabetical order, the order in which the host sends these calls. Every module
        // gets one call, true only for the ids listed; switching({Crop}) gives Anamorphosis false,
        // Crop true, then Distortion, Horizon and Keystoning false.
        for (const QString& id : {Anamorphosis, Crop, Distortion, Horizon, Keystoning})
            calls << id + ":setModuleActivity " + (on.contains(id) ? "true" : "false");
        return calls;
    }

    QStringList messages()
    {
        QStringList kept;
        for (const QString& line : m_logger.takeLines()) {
            // Leaves out the scope enter and leave lines, so only the dispatch messages remain to
            // compare.
            if (!line.startsWith("D enter ") && !line.startsWith("D leave "))
                kept << line;
        }
        return kept;
    }

private slots:
    // Opened once for all tests; dispatching needs an open picture, as
    // withoutAPictureNothingIsDispatched shows.
    void initTestCase() { QVERIFY(engineApplication()->openPicture(QSize(160, 120))); }

    void init()
    {
        // Every test logs into the recorder, and takeLines discards anything logged before the
        // test started.
        g_logger = &m_logger;
        m_logger.takeLines();
    }
    void cleanup() { g_logger = nullptr; }

    void registrationInitialisesAndSortsTheModules()
    {
        QStringList calls;
        // A fresh host that is never given scenes; registration does not need them.
        CCorrectionModuleHost::releaseInstance();
        CCorrectionModuleHost* host = CCorrectionModuleHost::instance();
        auto* crop = new RecordingModule(Crop, 5, calls);
        // Spies on the module's own signal, to check that registration emits nothing and that the
        // host's signal is relayed to the module.
        QSignalSpy relayed(crop, &CBaseCorrectionModule::correctionOrModuleStateIsChanged);
        host->addCorrectionModule(boost::shared_ptr<ICorrectionModuleInterface>(crop));
        host->addCorrectionModule(boost::make_shared<RecordingModule>(Keystoning, 3, calls));
        // Each module's doInitialize runs as it is registered, in registration order.
        QCOMPARE(calls, QStringList({"Crop:doInitialize", "Keystoning:doInitialize"}));
        QCOMPARE(relayed.count(), 0);
        QCOMPARE(crop->host(), static_cast<ICorrectionModuleHost*>(host));

        QStringList sorted;
        for (const auto& module : host->correctionModules())
            sorted << module->id();
        // Sorted by order value: Keystoning (3) comes before Crop (5), although Crop was
        // registered first.
        QCOMPARE(sorted, QStringList({Keystoning, Crop}));
        QCOMPARE(host->currentCorrectionId(), Empty);
        // An id that was never registered gives a null module.
        QVERIFY(!host->module(Horizon));

        emit host->correctionOrModuleStateIsChanged();
        // Emitting the host's signal reached the registered module's signal exactly once.
        QCOMPARE(relayed.count(), 1);
        CCorrectionModuleHost::releaseInstance();
    }

    void dispatch_data()
    {
        QTest::addColumn<QList<Activity>>("before");
        QTest::addColumn<Activity>("activity");
        QTest::addColumn<QStringList>("expectedCalls");
        QTest::addColumn<QString>("expectedCurrent");

        const Activity openHorizon{Horizon, SpecificCorrectionActivated, "HorizontalCorrection"};
        const Activity openPerspective{Keystoning, SpecificCorrectionActivated, "RectangleCorrection"};
        const Activity cropOn{Crop, ModuleActivate, QString()};

        // Leaving the horizon tool applies it first; Horizon then stays on beside Keystoning, and
        // the new tool is opened last.
        QTest::newRow("perspective tool opened while the horizon tool is current")
            << QList<Activity>{openHorizon} << openPerspective
            << (QStringList{"Horizon:applyCorrection null"} + switching({Horizon, Keystoning}) +
                QStringList{"Keystoning:activateSpecificCorrection RectangleCorrection"})
            << Keystoning;
        // Applied once as the tool being left, once as the action itself.
        QTest::newRow("the current perspective applied")
            << QList<Activity>{openPerspective} << Activity{Keystoning, CorrectionApplyed, QString()}
            << (QStringList{"Keystoning:applyCorrection null"} + switching({Keystoning}) +
                QStringList{"Keystoning:applyCorrection null"})
            << Empty;
        // With Horizon current, only Crop's apply runs, with no switching calls and no apply for
        // Horizon, yet no correction is current afterwards.
        QTest::newRow("crop applied while not current")
            << QList<Activity>{cropOn, openHorizon} << Activity{Crop, CorrectionApplyed, QString()}
            << QStringList{"Crop:applyCorrection null"} << Empty;
        // Every module is switched to its present state and then reset in registration order;
        // Horizon stays current.
        QTest::newRow("reset all")
            << QList<Activity>{cropOn, openHorizon} << Activity{Empty, ResetAll, QString()}
            << (switching({Crop, Horizon}) +
                QStringList{"Distortion:resetModule", "Anamorphosis:resetModule", "Horizon:resetModule",
                            "Keystoning:resetModule", "Crop:resetModule"})
            << Horizon;
        // The same calls as for reset all, but afterwards no tool is current.
        QTest::newRow("reset and close all tools")
            << QList<Activity>{cropOn, openHorizon} << Activity{Empty, ResetAndCloseAllTools, QString()}
            << (switching({Crop, Horizon}) +
                QStringList{"Distortion:resetModule", "Anamorphosis:resetModule", "Horizon:resetModule",
                            "Keystoning:resetModule", "Crop:resetModule"})
            << Empty;
        // Touching a control of a module that is off leaves every module off and makes nothing
        // current.
        QTest::newRow("a slider of the volume correction")
            << QList<Activity>{} << Activity{Anamorphosis, AdditionalControlTouched, "AnamorphosisAmount"}
            << (switching({}) + QStringList{"Anamorphosis:touchAdditionalControl AnamorphosisAmount"}) << Empty;
        QTest::newRow("the perspective tool reset")
            << QList<Activity>{openPerspective} << Activity{Keystoning, CorrectionReset, QString()}
            << (switching({Keystoning}) + QStringList{"Keystoning:resetCurrentCorrection"}) << Keystoning;
        QTest::newRow("the horizon module reset")
            << QList<Activity>{openHorizon} << Activity{Horizon, ModuleReset, QString()}
            << (switching({Horizon}) + QStringList{"Horizon:resetModule"}) << Horizon;
        // Only the switching calls are sent; switching a module on makes no tool current.
        QTest::newRow("crop switched on") << QList<Activity>{} << cropOn << switching({Crop}) << Empty;
    }

    void dispatch()
    {
        QFETCH(QList<Activity>, before);
        QFETCH(Activity, activity);
        QFETCH(QStringList, expectedCalls);
        QFETCH(QString, expectedCurrent);
        Setup setup;
        for (const Activity& earlier : before)
            setup.run(earlier);
        // The calls of the earlier activities are discarded, so only the tested activity's calls
        // are compared.
        setup.take();
        // Made after the earlier activities, so the spy counts only the tested activity's signal;
        // every row expects exactly one.
        QSignalSpy changed(setup.host, &CCorrectionModuleHost::correctionOrModuleStateIsChanged);

        setup.run(activity);
        QCOMPARE(setup.take(), expectedCalls);
        QCOMPARE(setup.host->currentCorrectionId(), expectedCurrent);
        QCOMPARE(changed.count(), 1);
    }

    // The log of one dispatch: the action with the states it meets, the states
    // it leads to and what the module is asked to do, a line each.
    void aDispatchIsLogged()
    {
        Setup setup;
        setup.run({Crop, ModuleActivate, QString()});
        // Discards the lines logged while Crop was switched on.
        messages();
        setup.run({Keystoning, SpecificCorrectionActivated, "VerticalCorrection"});
        const QStringList lines = messages();
        QCOMPARE(lines.size(), 3);
        // The first line lists the states met by the action, in registration order, with Crop
        // already on and no current correction.
        QCOMPARE(lines[0], QString("D *******************************************New action******************* "
                                   "Module: Keystoning, action: SpecificCorrectionActivated, "
                                   "argument:VerticalCorrection | Current state of modules: "
                                   "Module:Distortion, state:false; Module:Anamorphosis, state:false; "
                                   "Module:Horizon, state:false; Module:Keystoning, state:false; "
                                   "Module:Crop, state:true; Current Correction:Empty_Correction_ID"));
        // Only the new current correction at the start and two of the states are checked; the
        // order of the other states is left open.
        QVERIFY(lines[1].startsWith("D Changing states for modules: Current Correction:Keystoning; "));
        QVERIFY(lines[1].contains("Module:Crop, state:true"));
        QVERIFY(lines[1].contains("Module:Keystoning, state:true"));
        QCOMPARE(lines[2], QString("D Make action for module: Activate specific correction for module:Keystoning, "
                                   "argument:VerticalCorrection"));
    }

    void withoutAPictureNothingIsDispatched()
    {
        Setup setup;
        // The engine is replaced by a new one without a picture, while the host stays as it is.
        engineApplication()->closePicture();
        QSignalSpy changed(setup.host, &CCorrectionModuleHost::correctionOrModuleStateIsChanged);
        setup.run({Keystoning, SpecificCorrectionActivated, "RectangleCorrection"});
        setup.run({Empty, ResetAll, QString()});
        // The signal is still emitted once per activity, although no module is called and nothing
        // is logged.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(setup.take(), QStringList());
        QCOMPARE(messages(), QStringList());
        QCOMPARE(setup.host->currentCorrectionId(), Empty);
        // Reopened so the tests that follow have a picture again.
        QVERIFY(engineApplication()->openPicture(QSize(160, 120)));
    }

    // Crop keeps its value from one picture to the next; every tool closes.
    void aNewPictureKeepsCropOnAndClosesEveryTool()
    {
        Setup setup;
        setup.run({Crop, ModuleActivate, QString()});
        setup.run({Keystoning, SpecificCorrectionActivated, "RectangleCorrection"});
        // Groups are shown so the test can check that the reset hides them; Horizon's group is
        // shown although Horizon was never switched on.
        setup.host->afterSceneItemsGroup(Keystoning)->show();
        setup.host->beforeSceneItemsGroup(Horizon)->show();
        setup.take();
        QSignalSpy changed(setup.host, &CCorrectionModuleHost::correctionOrModuleStateIsChanged);

        setup.host->resetBeforeImageOpen();
        // Every module but Crop is switched off and then reset for the new image; Crop is only
        // reset and stays on.
        QCOMPARE(setup.take(),
                 QStringList({"Distortion:setModuleActivity false", "Distortion:resetForNewImage",
                              "Anamorphosis:setModuleActivity false", "Anamorphosis:resetForNewImage",
                              "Horizon:setModuleActivity false", "Horizon:resetForNewImage",
                              "Keystoning:setModuleActivity false", "Keystoning:resetForNewImage",
                              "Crop:resetForNewImage"}));
        QVERIFY(setup.host->moduleActivity(Crop));
        QVERIFY(!setup.host->moduleActivity(Keystoning));
        QCOMPARE(setup.host->currentCorrectionId(), Empty);
        QVERIFY(!setup.host->afterSceneItemsGroup(Keystoning)->isVisible());
        QVERIFY(!setup.host->beforeSceneItemsGroup(Horizon)->isVisible());
        QCOMPARE(changed.count(), 0);
    }

    // Undo gives the host its blob back: the modules' states and the current
    // correction, announced when it changes.
    void theBlobRestoresTheCurrentCorrection()
    {
        Setup setup;
        // A fresh undo controller, given the engine and the host as serializable objects.
        CUndoController::releaseInstance();
        CUndoController* undo = CUndoController::instance();
        undo->setProcessEngine(engineApplication()->engine());
        undo->addSerializableObject(engineApplication()->engine());
        undo->addSerializableObject(setup.host);
        undo->resetUndoStack();
        undo->createUndoCommand(QStringLiteral("Image is opened"));

        setup.run({Keystoning, SpecificCorrectionActivated, "RectangleCorrection"});
        setup.modules[Keystoning]->text = "handles moved";
        undo->createUndoCommand(QStringLiteral("Activate rectangle tool"));
        setup.run({Keystoning, CorrectionApplyed, QString()});
        undo->createUndoCommand(QStringLiteral("Apply and close tool"));
        // Of the three commands created after resetUndoStack, two are counted on the stack.
        QCOMPARE(undo->undoStack()->count(), 2);
        QSignalSpy changed(setup.host, &CCorrectionModuleHost::correctionOrModuleStateIsChanged);
        setup.take();

        // The first undo returns to the open rectangle tool: Keystoning is current again, one
        // signal is emitted, and the module gets false with an empty undo text ("0 ").
        undo->undo();
        QCOMPARE(setup.host->currentCorrectionId(), Keystoning);
        QCOMPARE(changed.count(), 1);
        QVERIFY(setup.take().contains("Keystoning:deserialize 0 "));
        // The second undo returns to the opened picture: Keystoning is off and its text is empty,
        // as it was then.
        undo->undo();
        QCOMPARE(setup.host->currentCorrectionId(), Empty);
        QVERIFY(!setup.modules[Keystoning]->moduleActivity());
        QCOMPARE(setup.modules[Keystoning]->text, QString());
        QCOMPARE(changed.count(), 2);

        // Restoring a blob with no current correction while none is current says nothing.
        const QByteArray closed = setup.host->serialize();
        // With nothing current, the key is stored as an empty string rather than left out.
        QCOMPARE(readStateBlob(closed).value("CCorrectionModuleHostCurrentCorrection"), QVariant(QString("")));
        setup.host->deserialize(closed, false, QString());
        // The restored blob names no current correction, and none is current, so no signal
        // follows.
        QCOMPARE(changed.count(), 2);
        // An unreadable blob restores nothing.
        setup.host->deserialize(QByteArray("broken"), false, QString());
        QCOMPARE(changed.count(), 2);
        CUndoController::releaseInstance();
    }

    void moduleGroups()
    {
        Setup setup;
        QGraphicsItemGroup* group = setup.host->beforeSceneItemsGroup(Keystoning);
        // A second request returns the group already made for that module.
        QCOMPARE(setup.host->beforeSceneItemsGroup(Keystoning), group);
        QCOMPARE(group->scene(), &setup.before);
        QVERIFY(!group->isVisible());
        // Module groups lie above the common groups, whose z value is 500.
        QCOMPARE(group->zValue(), 1000.0);
        QVERIFY(!group->handlesChildEvents());
        QCOMPARE(setup.host->afterSceneItemsGroup(Keystoning)->scene(), &setup.after);

        auto* overlay = new QGraphicsRectItem(0, 0, 10, 10);
        // The overlay goes into the second common group, which is placed in the after scene.
        setup.host->addItemToAfterScene(overlay);
        QCOMPARE(overlay->scene(), &setup.after);
        QCOMPARE(overlay->parentItem()->zValue(), 500.0);
    }

    // Asked for before the scenes are known: an assertion line, then the
    // group joins its scene when they are.
    void aGroupAskedForTooEarly()
    {
        CCorrectionModuleHost::releaseInstance();
        CCorrectionModuleHost* host = CCorrectionModuleHost::instance();
        // Without scenes the request logs an assertion, yet the group is still created and kept.
        QGraphicsItemGroup* group = host->afterSceneItemsGroup(Crop);
        QCOMPARE(messages().filter("E ASSERT in ").size(), 1);
        QVERIFY(!group->scene());
        QGraphicsScene before;
        QGraphicsScene after;
        // initialize places the kept group in the after scene.
        host->initialize(&before, &after);
        QCOMPARE(group->scene(), &after);
        CCorrectionModuleHost::releaseInstance();
    }

    void unknownModulesAreGuarded()
    {
        Setup setup;
        // An activity for an id that was never registered calls no module.
        setup.run({"Sharpen", AdditionalControlTouched, "Radius"});
        QCOMPARE(setup.take(), QStringList());
        QVERIFY(!setup.host->moduleActivity("Sharpen"));
        // Three assertion lines are logged for the unknown id, across the dispatch and the
        // activity query together.
        QCOMPARE(messages().filter("ASSERT").size(), 3);
    }

    // Crop's apply switches crop off from inside the dispatch that applies it.
    void aModuleDispatchesFromItsOwnAction()
    {
        Setup setup;
        // Makes Crop current; no tool name is passed.
        setup.run({Crop, SpecificCorrectionActivated, QString()});
        // The hook switches Crop off from inside its own apply, which starts a dispatch nested in
        // the one running.
        setup.modules[Crop]->duringCall = [&](const QString& call) {
            if (call == "applyCorrection")
                setup.run({Crop, ModuleDeactivate, QString()});
        };
        setup.take();
        messages();

        setup.run({Crop, CorrectionApplyed, QString()});
        // The outer dispatch switches Crop on and applies it; the nested one then switches every
        // module off.
        QCOMPARE(setup.take(), switching({Crop}) + QStringList{"Crop:applyCorrection null"} + switching({}));
        QCOMPARE(setup.host->currentCorrectionId(), Empty);
        QVERIFY(!setup.host->moduleActivity(Crop));
        const QStringList lines = messages();
        // The nested dispatch is logged at depth 2, and no assertion fires.
        QCOMPARE(lines.filter("Nested action (depth 2)").size(), 1);
        QVERIFY(lines.filter("ASSERT").isEmpty());
    }

    // A slot of the state-changed signal reports an activity of its own.
    void aSlotOfTheSignalDispatchesAgain()
    {
        Setup setup;
        setup.run({Crop, ModuleActivate, QString()});
        setup.run({Keystoning, SpecificCorrectionActivated, "RectangleCorrection"});
        setup.take();
        bool refreshed = false;
        // Runs once, when the outer dispatch leaves no correction current, and reports a Crop
        // control touch from inside the signal.
        connect(setup.host, &CCorrectionModuleHost::correctionOrModuleStateIsChanged, this, [&] {
            if (!refreshed && setup.host->currentCorrectionId() == Empty) {
                refreshed = true;
                setup.run({Crop, AdditionalControlTouched, "autoCrop"});
            }
        });
        QSignalSpy changed(setup.host, &CCorrectionModuleHost::correctionOrModuleStateIsChanged);

        setup.run({Keystoning, CorrectionApplyed, QString()});
        // Keystoning is applied as the tool being left, modules are switched, and it is applied
        // again as the action; the touch from the slot then switches again and reaches Crop.
        QCOMPARE(setup.take(), QStringList{"Keystoning:applyCorrection null"} + switching({Crop, Keystoning}) +
                                   QStringList{"Keystoning:applyCorrection null"} + switching({Crop, Keystoning}) +
                                   QStringList{"Crop:touchAdditionalControl autoCrop"});
        // The touch from the slot makes Crop, which is on, the current correction.
        QCOMPARE(setup.host->currentCorrectionId(), Crop);
        // One signal for the outer dispatch and one for the nested touch.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(messages().filter("Nested action (depth 2)").size(), 1);
    }

    void singleAndSplitModesReachEveryModule()
    {
        Setup setup;
        setup.host->setSplitedMode();
        setup.host->setSingleMode();
        // Both view modes reach every module in registration order.
        QCOMPARE(setup.take(), QStringList({"Distortion:setSplitedMode", "Anamorphosis:setSplitedMode",
                                            "Horizon:setSplitedMode", "Keystoning:setSplitedMode",
                                            "Crop:setSplitedMode", "Distortion:setSingleMode",
                                            "Anamorphosis:setSingleMode", "Horizon:setSingleMode",
                                            "Keystoning:setSingleMode", "Crop:setSingleMode"}));
        // No module is on before Horizon is switched on.
        QVERIFY(!setup.host->isAnyModuleActive());
        setup.run({Horizon, ModuleActivate, QString()});
        QVERIFY(setup.host->isAnyModuleActive());
    }
};

// Runs this class alone, with an EngineApplication as the application object.
LMRV_ENGINE_TEST_MAIN(TestCorrectionModuleHost)
#include "tst_correctionModuleHost.moc"
