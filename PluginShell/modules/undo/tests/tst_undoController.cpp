// The undo controller over test objects and the real process engine.

#include "processEngine/processEngine.h"
#include "recordingLogger.h"
#include "undoTestObjects.h"
#include "utilsDll/logging.h"

#include <QtTest>

class TestUndoController : public QObject
{
    Q_OBJECT

    RecordingLogger m_logger;

    // The controller as the main window sets it up: the engine, then the
    // objects (here a panel and a module stand-in), engine among them.
    struct Setup
    {
        FreshUndoController controller;
        CProcessEngine engine;
        TextState panel{"Panel", "p0"};
        TextState module{"Module", "m0"};

        Setup()
        {
            controller->setProcessEngine(&engine);
            controller->addSerializableObject(&panel);
            controller->addSerializableObject(&engine);
            controller->addSerializableObject(&module);
        }
        QUndoStack* stack() { return controller->undoStack(); }
        // A reset followed by the push that records the initial state, as
        // after a picture was opened.
        void startRecording()
        {
            controller->resetUndoStack();
            controller->createUndoCommand(QStringLiteral("Image is opened"));
        }
        void clearRestores()
        {
            panel.restores.clear();
            module.restores.clear();
        }
    };

private slots:
    void init()
    {
        g_logger = &m_logger;
        m_logger.takeLines();
    }
    void cleanup()
    {
        g_logger = nullptr;
        QVERIFY(m_logger.takeLines().filter("ASSERT").isEmpty());
    }

    void nothingIsRecordedBeforeTheFirstReset()
    {
        Setup setup;
        setup.controller->createUndoCommand(QStringLiteral("Too early"));
        setup.controller->createUndoCommand(QStringLiteral("Still too early"));
        QCOMPARE(setup.stack()->count(), 0);
    }

    // The first push after a reset only records the initial state; the next
    // one is the first step, with that state as its before-state.
    void theFirstPushAfterAResetRecordsTheInitialState()
    {
        Setup setup;
        setup.startRecording();
        QCOMPARE(setup.stack()->count(), 0);

        setup.panel.text = "p1";
        setup.controller->createUndoCommand(QStringLiteral("Panel changed"));
        QCOMPARE(setup.stack()->count(), 1);
        QCOMPARE(setup.stack()->undoText(), QString("Panel changed"));

        setup.controller->undo();
        QCOMPARE(setup.panel.text, QString("p0"));
        QCOMPARE(setup.module.text, QString("m0"));
    }

    void equalAfterStatesMergeIntoTheFirstStep()
    {
        Setup setup;
        setup.startRecording();
        setup.module.text = "m1";
        setup.controller->createUndoCommand(QStringLiteral("Apply and close tool"));
        setup.controller->createUndoCommand(QStringLiteral("Second request"));
        setup.controller->createUndoCommand();
        QCOMPARE(setup.stack()->count(), 1);
        QCOMPARE(setup.stack()->undoText(), QString("Apply and close tool"));
    }

    // Every registered object gets its state back, with the step's text and
    // with whether the engine's change between the two states needs a render.
    void undoAndRedoRestoreEveryObject()
    {
        Setup setup;
        setup.startRecording();
        setup.engine.onCEPropertyFloatChanged("KeystoningHorizon", 3.5f);
        setup.module.text = "m1";
        setup.controller->createUndoCommand(QStringLiteral("Horizon levelled"));
        setup.panel.text = "p1";
        setup.controller->createUndoCommand(QStringLiteral("Panel changed"));
        QCOMPARE(setup.stack()->count(), 2);
        const QByteArray levelledEngine = setup.engine.serialize();
        setup.clearRestores();

        setup.controller->undo();
        QCOMPARE(setup.panel.restores, QStringList({"p0 0 Panel changed"}));
        QCOMPARE(setup.module.restores, QStringList({"m1 0 Panel changed"}));
        setup.controller->undo();
        QCOMPARE(setup.module.restores.last(), QString("m0 1 Horizon levelled"));
        QVERIFY(setup.engine.serialize() != levelledEngine);

        setup.controller->redo();
        QCOMPARE(setup.module.restores.last(), QString("m1 1 Horizon levelled"));
        QCOMPARE(setup.engine.serialize(), levelledEngine);
        setup.controller->redo();
        QCOMPARE(setup.panel.text, QString("p1"));
        QVERIFY(!setup.stack()->canRedo());
    }

    void redoRightAfterAPushDoesNothing()
    {
        Setup setup;
        setup.startRecording();
        setup.panel.text = "p1";
        setup.controller->createUndoCommand(QStringLiteral("Panel changed"));
        setup.controller->redo();
        QVERIFY(setup.panel.restores.isEmpty());
        QVERIFY(setup.module.restores.isEmpty());
        QCOMPARE(setup.stack()->index(), 1);
    }

    // Restored controls emit their usual signals; the steps they ask for
    // are refused, also when they use the push of a ready command.
    void stepsAskedForDuringARestoreAreRefused()
    {
        Setup setup;
        setup.startRecording();
        setup.panel.text = "p1";
        setup.controller->createUndoCommand(QStringLiteral("Panel changed"));
        setup.panel.requestsStepWhileRestored = true;

        setup.controller->undo();
        setup.controller->redo();
        QCOMPARE(setup.panel.restores.size(), 2);
        QCOMPARE(setup.stack()->count(), 1);

        setup.controller->lock();
        setup.panel.text = "p2";
        setup.controller->pushUndoCommand(new CUndoCommand(QStringLiteral("Locked")));
        setup.controller->unlock();
        QCOMPARE(setup.stack()->count(), 1);
    }

    void stepsAfterQuittingAreRefusedUntilTheNextReset()
    {
        Setup setup;
        setup.startRecording();
        QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
        setup.panel.text = "p1";
        setup.controller->createUndoCommand(QStringLiteral("After quit"));
        QCOMPARE(setup.stack()->count(), 0);

        setup.startRecording();
        setup.panel.text = "p2";
        setup.controller->createUndoCommand(QStringLiteral("After the reset"));
        QCOMPARE(setup.stack()->count(), 1);
    }

    // A failed render takes back only the newest step, which can then not be
    // redone; the steps below it stay as they were.
    void removingTheLastStepUndoesAndDropsIt()
    {
        Setup setup;
        setup.startRecording();
        setup.panel.text = "p1";
        setup.controller->createUndoCommand(QStringLiteral("First"));
        setup.module.text = "m1";
        setup.controller->createUndoCommand(QStringLiteral("Second"));

        setup.controller->removeLastStep();
        QCOMPARE(setup.panel.text, QString("p1"));
        QCOMPARE(setup.module.text, QString("m0"));
        QCOMPARE(setup.stack()->count(), 1);
        QCOMPARE(setup.stack()->undoText(), QString("First"));
        QVERIFY(!setup.stack()->canRedo());

        setup.controller->removeLastStep();
        QCOMPARE(setup.panel.text, QString("p0"));
        QCOMPARE(setup.stack()->count(), 0);

        setup.clearRestores();
        setup.controller->removeLastStep();
        QVERIFY(setup.panel.restores.isEmpty());
    }

    // After a render the newest step takes in what the objects derived from
    // the engine's output; its before-state and older steps stay.
    void theNewestStepIsCapturedAgain()
    {
        Setup setup;
        setup.startRecording();
        setup.controller->onUpdateLastCommand();
        QCOMPARE(setup.stack()->count(), 0);

        setup.panel.text = "p1";
        setup.controller->createUndoCommand(QStringLiteral("First"));
        setup.module.text = "m1";
        setup.controller->createUndoCommand(QStringLiteral("Apply"));
        setup.module.text = "m1 after render";
        setup.controller->onUpdateLastCommand();

        setup.controller->undo();
        QCOMPARE(setup.module.text, QString("m0"));
        setup.controller->redo();
        QCOMPARE(setup.module.text, QString("m1 after render"));
        setup.controller->undo();
        setup.controller->undo();
        setup.controller->redo();
        QCOMPARE(setup.module.text, QString("m0"));
    }

    // The application's whole-state capture: a command that is never pushed.
    void aWholeStateIsCapturedAndAppliedWithoutTheStack()
    {
        Setup setup;
        setup.startRecording();
        setup.panel.text = "saved panel";
        CUndoCommand capture(QStringLiteral("Fake command"));
        setup.controller->initializeCommand(&capture);
        const UndoStateMap saved = capture.afterState();
        QCOMPARE(saved.keys(), QStringList({"Module", "Panel", "ProcessEngine"}));

        setup.panel.text = "later";
        setup.module.text = "later";
        CUndoCommand restore(QStringLiteral("Fake command"));
        setup.controller->initializeCommandWithState(&restore, saved);
        restore.undo();
        QCOMPARE(setup.panel.text, QString("saved panel"));
        QCOMPARE(setup.module.text, QString("m0"));
        QCOMPARE(setup.stack()->count(), 0);
    }

    // A step keeps the objects it was filled with.
    void anObjectRegisteredLaterIsNotRestoredByEarlierSteps()
    {
        Setup setup;
        setup.startRecording();
        setup.panel.text = "p1";
        setup.controller->createUndoCommand(QStringLiteral("First"));
        TextState late("Late", "l0");
        setup.controller->addSerializableObject(&late);
        late.text = "l1";
        setup.controller->undo();
        QVERIFY(late.restores.isEmpty());
        QCOMPARE(setup.panel.text, QString("p0"));
    }
};

QObject* createUndoControllerTests()
{
    return new TestUndoController;
}

#include "tst_undoController.moc"
