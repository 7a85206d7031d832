// Steps that merge by time or by item, and the deletion of a module file.

#include "caf/cafFiles.h"
#include "processEngine/processEngine.h"
#include "recordingLogger.h"
#include "undo/cafDeleteUndoCommand.h"
#include "undo/customUndoCommands.h"
#include "undoTestObjects.h"
#include "utilsDll/logging.h"

#include <QDir>
#include <QGraphicsRectItem>
#include <QtTest>

namespace {

const QDateTime kStart(QDate(2024, 3, 1), QTime(12, 0));

// Returns empty bytes when the file cannot be opened, so a missing file never equals a written
// version.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // mkpath creates the modules folder when it does not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Comparing listings of the temporary folder shows whether a command's backup folder was made and
// later removed.
QStringList temporaryEntries()
{
    return QDir(QDir::tempPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

} // namespace

class TestCustomUndoCommands : public QObject
{
    Q_OBJECT

    RecordingLogger m_logger;

    // Each test builds its own Setup: the engine and one text state are registered, the stack is
    // reset, and one push records the initial state with the slider at "0".
    struct Setup
    {
        FreshUndoController controller;
        CProcessEngine engine;
        TextState slider{"Slider", "0"};

        Setup()
        {
            controller->setProcessEngine(&engine);
            controller->addSerializableObject(&engine);
            controller->addSerializableObject(&slider);
            controller->resetUndoStack();
            // After the reset this push is consumed as the initial state, so the stack starts
            // empty and undoing the first real step returns the slider to "0".
            controller->createUndoCommand(QStringLiteral("Image is opened"));
        }
        QUndoStack* stack() { return controller->undoStack(); }
        // Every push follows a change, so no two steps have equal after-states.
        void push(CUndoCommand* command, const QString& value)
        {
            // Changing the value before pushing gives every step an after-state that differs from
            // the one below, so only the commands' own merge rules join steps.
            slider.text = value;
            controller->pushUndoCommand(command);
        }
    };

private slots:
    void init()
    {
        // Sends log lines to the recorder and drops lines left by earlier tests, so asserts can be
        // counted per test.
        g_logger = &m_logger;
        m_logger.takeLines();
    }
    void cleanup() { g_logger = nullptr; }

    void sliderStepsMergeWithinHalfASecond_data()
    {
        QTest::addColumn<QList<int>>("offsetsMs");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("steps");
        // Values are numbered by command: "2" is the value the second command recorded.
        QTest::addColumn<QString>("beforeNewestStep");
        // 499 ms is inside the window, so there is one step and undo returns to "0"; 500 ms starts
        // a second step, whose undo returns to "1".
        QTest::newRow("0 and 499 ms") << QList<int>{0, 499} << QStringList{"A", "A"} << 1 << "0";
        QTest::newRow("0 and 500 ms") << QList<int>{0, 500} << QStringList{"A", "A"} << 2 << "1";
        // The window counts from the step's first command.
        QTest::newRow("0, 300 and 600 ms") << QList<int>{0, 300, 600} << QStringList{"A", "A", "A"} << 2 << "2";
        // A later command stamped 2000 ms earlier gives a negative gap, below 500, so it merges.
        QTest::newRow("a clock set back") << QList<int>{0, -2000} << QStringList{"A", "A"} << 1 << "0";
        // Different names never merge, even 10 ms apart.
        QTest::newRow("two sliders") << QList<int>{0, 10} << QStringList{"A", "B"} << 2 << "1";
    }

    void sliderStepsMergeWithinHalfASecond()
    {
        QFETCH(QList<int>, offsetsMs);
        QFETCH(QStringList, names);
        QFETCH(int, steps);
        QFETCH(QString, beforeNewestStep);
        Setup setup;
        for (int i = 0; i < offsetsMs.size(); ++i)
            setup.push(new CSliderCustomUndoCommnd("Slider value changed", names[i], kStart.addMSecs(offsetsMs[i])),
                       QString::number(i + 1));
        QCOMPARE(setup.stack()->count(), steps);
        QCOMPARE(setup.stack()->undoText(), QString("Slider value changed"));

        setup.controller->undo();
        // Undo goes back to the newest step's before-state; redo must bring back the value the
        // last command recorded.
        QCOMPARE(setup.slider.text, beforeNewestStep);
        setup.controller->redo();
        QCOMPARE(setup.slider.text, QString::number(offsetsMs.size()));
    }

    // Plain and timed commands share one identifier; only a timed command
    // below can tell the time.
    void plainAndTimedStepsMeet()
    {
        Setup setup;
        setup.push(new CTimedCustomUndoCommnd("Timed", "A", kStart), "1");
        // The top step is timed, and a timed step refuses any non-timed command, so this unchanged
        // plain command still becomes a second step.
        setup.controller->createUndoCommand(QStringLiteral("Plain, nothing changed"));
        QCOMPARE(setup.stack()->count(), 2);

        // Now the plain step is on top, and it merges by equal after-states, so the unchanged
        // timed command joins it and the undo text stays the plain one.
        setup.controller->pushUndoCommand(new CTimedCustomUndoCommnd("Timed, nothing changed", "A", kStart));
        QCOMPARE(setup.stack()->count(), 2);
        QCOMPARE(setup.stack()->undoText(), QString("Plain, nothing changed"));
    }

    void itemMovesMergePerItem()
    {
        QGraphicsRectItem leftTop;
        QGraphicsRectItem rightTop;
        Setup setup;
        const QString moved = QStringLiteral("Keystoning correction scene point moved");
        setup.push(new CGraphicsItemPosChangedByKeyEventCustomUndoCommand(moved, &leftTop), "1");
        // A second move of the same item joins the first step.
        setup.push(new CGraphicsItemPosChangedByKeyEventCustomUndoCommand(moved, &leftTop), "2");
        QCOMPARE(setup.stack()->count(), 1);

        setup.push(new CGraphicsItemPosChangedByKeyEventCustomUndoCommand(moved, &rightTop), "3");
        QCOMPARE(setup.stack()->count(), 2);
        // A move of the other item with nothing changed falls back to the equal-after-state rule
        // and merges into the top step.
        setup.controller->pushUndoCommand(new CGraphicsItemPosChangedByKeyEventCustomUndoCommand(moved, &leftTop));
        QCOMPARE(setup.stack()->count(), 2);

        setup.controller->undo();
        // The merged moves of the first item went from "0" to "2", so two undos end at "0".
        QCOMPARE(setup.slider.text, QString("2"));
        setup.controller->undo();
        QCOMPARE(setup.slider.text, QString("0"));
    }

    // Undo brings the file back, redo deletes it again; each deletion keeps
    // its own copy, gone with the command.
    void aDeletedModuleFileComesBackOnUndo()
    {
        const QString module = getModulesFolderPath() + "C1234TestLens_2.caf";
        QVERIFY(writeFile(module, "first version"));
        const QStringList temporaryBefore = temporaryEntries();
        {
            Setup setup;
            // The constructor copies the file aside, and the push's redo deletes it.
            setup.push(new CCafDeleteUndoCommand("Caf module was deleted", "C1234TestLens_2"), "deleted first");
            QVERIFY(!QFile::exists(module));
            setup.push(new CUndoCommand("Another step"), "between");

            QVERIFY(writeFile(module, "second version"));
            // The second command copies the second version into its own folder, so the two backups
            // never overwrite each other.
            setup.push(new CCafDeleteUndoCommand("Caf module was deleted", "C1234TestLens_2"), "deleted second");
            QVERIFY(!QFile::exists(module));
            QCOMPARE(setup.stack()->count(), 3);

            setup.controller->undo();
            // Undoing the second deletion restores the second version from that command's own
            // copy.
            QCOMPARE(readFile(module), QByteArray("second version"));
            setup.controller->undo();
            // Undoing the first deletion removes the second version and copies back the first one.
            setup.controller->undo();
            QCOMPARE(readFile(module), QByteArray("first version"));
            QCOMPARE(setup.slider.text, QString("0"));

            setup.controller->redo();
            QVERIFY(!QFile::exists(module));
            QCOMPARE(setup.slider.text, QString("deleted first"));
            // The backup folders still exist while the commands are alive.
            QVERIFY(temporaryEntries() != temporaryBefore);
        }
        // The listing matching again shows the backup folders went away together with the setup.
        QCOMPARE(temporaryEntries(), temporaryBefore);
        // No assert was logged, so both copies in the constructors succeeded.
        QVERIFY(m_logger.takeLines().filter("ASSERT").isEmpty());
    }

    // Without a copy the step restores states only and touches no file.
    void aDeletionWithoutCopyRestoresStatesOnly_data()
    {
        QTest::addColumn<QString>("moduleName");
        // A missing file makes the copy fail; a name with a path part is checked by
        // isValidCafFileId. Either way the constructor logs one assert and keeps no paths.
        QTest::newRow("missing file") << QString("C9999Absent_1");
        QTest::newRow("name leaving the folder") << QString("../C1234TestLens_2");
    }

    void aDeletionWithoutCopyRestoresStatesOnly()
    {
        QFETCH(QString, moduleName);
        // A real file at the path the second row points to, so a deletion that followed that name
        // would remove it.
        const QString outside = getModulesFolderPath() + "../C1234TestLens_2.caf";
        QVERIFY(writeFile(outside, "outside the folder"));
        const QDir modules(getModulesFolderPath());
        const QStringList installed = modules.entryList(QDir::Files);

        Setup setup;
        setup.push(new CCafDeleteUndoCommand("Caf module was deleted", moduleName), "deleted");
        // Exactly one assert: the constructor's; undo and redo then go through the state part
        // only.
        QCOMPARE(m_logger.takeLines().filter("E ASSERT_X_RETURN in ").size(), 1);
        setup.controller->undo();
        QCOMPARE(setup.slider.text, QString("0"));
        setup.controller->redo();
        QCOMPARE(setup.slider.text, QString("deleted"));
        // Neither the modules folder nor the file outside it changed through the deletion, the
        // undo or the redo.
        QCOMPARE(modules.entryList(QDir::Files), installed);
        QCOMPARE(readFile(outside), QByteArray("outside the folder"));
    }
};

QObject* createCustomUndoCommandTests()
{
    return new TestCustomUndoCommands;
}

#include "tst_customUndoCommands.moc"
