// The tool pane over the real host, undo controller and process engine.

#include "qzBaseCorrection/baseCorrectionToolPane.h"

#include "correctionModuleHost/correctionModuleHost.h"
#include "engineApplication.h"
#include "interfaces/userActivities.h"
#include "recordingModule.h"
#include "undo/undoController.h"

#include <QtTest>

namespace {

// The host with one recording perspective module, and the undo controller
// recording the engine and the host, as the main window sets them up.
struct PanelSetup
{
    // Declared before `module`, so the list already exists when the module is constructed with it.
    QStringList calls;
    // Handed to the host's shared pointer in the constructor, so the host owns and deletes it. The
    // test keeps this pointer only to reach the module.
    RecordingModule* module = new RecordingModule(CorrectionId::Keystoning, 3, calls);
    CCorrectionModuleHost* host;
    CUndoController* undo;

    PanelSetup()
    {
        // Both singletons are dropped so that each test starts from a new host and an empty undo
        // history.
        CCorrectionModuleHost::releaseInstance();
        CUndoController::releaseInstance();
        host = CCorrectionModuleHost::instance();
        host->addCorrectionModule(boost::shared_ptr<ICorrectionModuleInterface>(module));
        undo = CUndoController::instance();
        undo->setProcessEngine(engineApplication()->engine());
        // Every undo state holds the engine's and the host's serialised state. The reset then
        // empties the stack.
        undo->addSerializableObject(engineApplication()->engine());
        undo->addSerializableObject(host);
        undo->resetUndoStack();
    }
    ~PanelSetup()
    {
        // The controller goes before the host it records.
        CUndoController::releaseInstance();
        CCorrectionModuleHost::releaseInstance();
    }
    QUndoStack* stack() { return undo->undoStack(); }
};

} // namespace

class TestBaseCorrectionPanels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(engineApplication()->openPicture(QSize(160, 120))); }

    // Right after the undo reset the first request records the initial
    // state and the second one is the step; later the second merges away.
    void applyRecordsExactlyOneStep()
    {
        // Declared before the pane, so the pane is destroyed while host and controller still
        // exist.
        PanelSetup setup;
        CBaseCorrectionToolPane pane(nullptr, setup.host, CorrectionId::Keystoning);
        // Changes the module's text during `applyCorrection`, so the redone state shows whether
        // the step was taken after the call.
        setup.module->duringCall = [&](const QString& call) {
            if (call == "applyCorrection")
                setup.module->text = "applied";
        };
        setup.host->makeAction(CorrectionId::Keystoning, UserActivity::SpecificCorrectionActivated, "RectangleCorrection");
        pane.apply();
        QCOMPARE(setup.stack()->count(), 1);
        QCOMPARE(setup.stack()->undoText(), QString("Apply and close tool"));
        // Applying closes the tool.
        QCOMPARE(setup.host->currentCorrectionId(), CorrectionId::Empty);

        setup.host->makeAction(CorrectionId::Keystoning, UserActivity::SpecificCorrectionActivated, "VerticalCorrection");
        // This request pushes a step of its own, so after the next apply the stack holds three.
        setup.undo->createUndoCommand(QStringLiteral("Activate vertical tool"));
        setup.module->text = "moved";
        pane.apply();
        QCOMPARE(setup.stack()->count(), 3);
        QCOMPARE(setup.stack()->undoText(), QString("Apply and close tool"));

        // The step holds the state after the host applied the correction.
        setup.undo->undo();
        QCOMPARE(setup.host->currentCorrectionId(), CorrectionId::Keystoning);
        setup.undo->redo();
        QCOMPARE(setup.module->text, QString("applied"));
        QCOMPARE(setup.host->currentCorrectionId(), CorrectionId::Empty);
    }

    void resetIsReportedBeforeItsStep()
    {
        PanelSetup setup;
        // This first request after the reset is the initial state, so the reset that follows
        // records a step.
        setup.undo->createUndoCommand(QStringLiteral("Image is opened"));
        CBaseCorrectionToolPane pane(nullptr, setup.host, CorrectionId::Keystoning);
        setup.host->makeAction(CorrectionId::Keystoning, UserActivity::SpecificCorrectionActivated, "RectangleCorrection");
        setup.module->text = "handles moved";
        setup.module->duringCall = [&](const QString& call) {
            if (call == "resetCurrentCorrection")
                setup.module->text = "handles back";
        };
        pane.reset();
        // The module records each call as "<id>:<call>".
        QVERIFY(setup.calls.contains("Keystoning:resetCurrentCorrection"));
        QCOMPARE(setup.stack()->undoText(), QString("Reset tool"));
        setup.undo->undo();
        setup.undo->redo();
        QCOMPARE(setup.module->text, QString("handles back"));
    }
};

QObject* createBaseCorrectionPanelsTests()
{
    return new TestBaseCorrectionPanels;
}

#include "tst_baseCorrectionPanels.moc"
