// Named snapshots of the correction parameters.

#include "dictionaryTestSupport.h"
#include "processEngine/processEngine.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// The parameters a snapshot holds, as recalling it reports them; null when
// recalling it does nothing.
std::optional<Orvo::Dictionary> recalledParameters(CProcessEngine& engine, const QString& name)
{
    // The spy is read right after the call, so only a snapshotWasRecalled emitted during
    // recallSnapshot itself counts; an empty spy is reported as nullopt.
    QSignalSpy recalled(&engine, &CProcessEngine::snapshotWasRecalled);
    engine.recallSnapshot(name);
    if (recalled.isEmpty())
        return std::nullopt;
    // The second argument of the first emission is the recalled parameter dictionary; the first
    // argument is not read here.
    return recalled.first().at(1).value<Orvo::Dictionary>();
}

void mark(CProcessEngine& engine, int value)
{
    // Puts the int key Mark into the current parameters, so the snapshot taken next can be told
    // apart by its value when recalled.
    engine.onCEPropertyIntChanged("Mark", value);
}

int markOf(const std::optional<Orvo::Dictionary>& parameters)
{
    // Minus one stands for "nothing recalled"; the marks these tests set are 1 to 6, so it never
    // matches a real mark.
    return parameters ? parameters->GetValueForKey("Mark").AsInt() : -1;
}

} // namespace

class TestProcessEngineSnapshots : public QObject
{
    Q_OBJECT

private slots:
    void renamingOntoATakenNameChangesNothing()
    {
        CProcessEngine engine;
        mark(engine, 1);
        engine.createSnaphot("a");
        mark(engine, 2);
        engine.createSnaphot("b");

        // The first argument is the new name and the second the existing one, as
        // renamingMovesTheParameters shows; renaming a onto the taken b must leave both snapshots
        // as they were.
        engine.renameSnapshot("b", "a");
        QCOMPARE(markOf(recalledParameters(engine, "a")), 1);
        QCOMPARE(markOf(recalledParameters(engine, "b")), 2);
    }

    void renamingMovesTheParameters()
    {
        CProcessEngine engine;
        mark(engine, 1);
        engine.createSnaphot("a");
        engine.renameSnapshot("b", "a");
        QVERIFY(!recalledParameters(engine, "a"));
        QCOMPARE(markOf(recalledParameters(engine, "b")), 1);

        // An empty name is refused on either side: renaming b to "" and renaming "" to c both
        // leave b holding mark 1.
        engine.renameSnapshot("", "b");
        engine.renameSnapshot("c", "");
        QCOMPARE(markOf(recalledParameters(engine, "b")), 1);
    }

    void aNewSnapshotHoldsTheCurrentResult()
    {
        CProcessEngine engine;
        mark(engine, 1);
        engine.createSnaphot("a");
        mark(engine, 2);
        engine.createSnaphot("a"); // the name is taken: the snapshot stays
        QCOMPARE(markOf(recalledParameters(engine, "a")), 1);
    }

    void updatingTakesTheCurrentResult()
    {
        CProcessEngine engine;
        mark(engine, 1);
        engine.createSnaphot("a");
        mark(engine, 5);
        // Updating a name that was never created does not create it.
        engine.updateSnapshot("missing", false);
        QVERIFY(!recalledParameters(engine, "missing"));
        engine.updateSnapshot("a", false);
        // The update copied the parameters holding mark 5, so this later mark 6 does not reach
        // snapshot a.
        mark(engine, 6);
        QCOMPARE(markOf(recalledParameters(engine, "a")), 5);
    }

    void deletingForgetsTheSnapshot()
    {
        CProcessEngine engine;
        engine.createSnaphot("a");
        // Deleting the empty name removes no stored snapshot.
        engine.deleteSnapshot("");
        QVERIFY(recalledParameters(engine, "a"));
        engine.deleteSnapshot("a");
        QVERIFY(!recalledParameters(engine, "a"));
    }

    void showingNoSnapshotWithoutOneShownDoesNothing()
    {
        CProcessEngine engine;
        QSignalSpy sizes(&engine, &CProcessEngine::initialImageSizeChanged);
        // With no snapshot shown, the empty name emits no size change; after a is shown, going
        // back to "" emits a second one.
        engine.createSnaphot("");
        QCOMPARE(sizes.count(), 0);
        engine.createSnaphot("a");
        QCOMPARE(sizes.count(), 1);
        engine.createSnaphot("");
        QCOMPARE(sizes.count(), 2);
    }

    void recallingTheBeforePictureWithoutBackupEmptiesTheResult()
    {
        CProcessEngine engine;
        mark(engine, 3);
        // The empty name recalls the before picture: with no backup it still reports, with an
        // empty dictionary, and the current parameters lose mark 3.
        const std::optional<Orvo::Dictionary> recalled = recalledParameters(engine, "");
        QVERIFY(recalled);
        QVERIFY(recalled->IsEmpty());
        QVERIFY(engine.getLastTransformInParams().IsEmpty());
    }

    void recallingMakesTheSnapshotCurrent()
    {
        CProcessEngine engine;
        mark(engine, 1);
        engine.createSnaphot("a");
        mark(engine, 2);
        // CropActive is set after the snapshot; recalling replaces the whole current parameter
        // set, so the key is gone rather than merged.
        engine.onCEPropertyBoolChanged("CropActive", true);
        QCOMPARE(markOf(recalledParameters(engine, "a")), 1);
        QCOMPARE(engine.getLastTransformInParams().GetValueForKey("Mark"), Orvo::Value(1));
        QVERIFY(!engine.getLastTransformInParams().HasKey("CropActive"));
    }
};

QTEST_MAIN(TestProcessEngineSnapshots)
#include "tst_processEngineSnapshots.moc"
