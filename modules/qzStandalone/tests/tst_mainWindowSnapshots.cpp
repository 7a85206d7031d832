// The snapshot of the main window with the real engine and undo controller:
// one file holds the whole correction state; taking it needs a picture,
// recalling it is one undo step, and a file that is gone or damaged is never
// applied, half or whole.

#include "tst_mainWindowSnapshots.h"

#include "recordingLogger.h"
#include "testPictures.h"
#include "windowTestSteps.h"

#include "mainWindow.h"
#include "processEngine/processEngine.h"
#include "undo/undoController.h"
#include "utilsDll/appFolders.h"
#include "utilsDll/logging.h"

#include <QAction>
#include <QDataStream>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

// The tests share this one snapshot file, so their order matters: later slots recall, reopen and
// then delete the snapshot that an earlier slot takes.
QString recallFile()
{
    return ORVO_lmrv2::recallFilePath();
}

// True only when the file opened and every byte was written; opening write-only truncates any
// earlier snapshot.
bool writeSnapshotFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// QDataStream writes big-endian by default, so 0xFFFFFFFE becomes the four bytes FF FF FF FE, a
// length prefix as a byte array reader would see it.
QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << value;
    return bytes;
}

} // namespace

bool TestMainWindowSnapshots::open(const QString& path)
{
    return openThroughTheMenu(m_window, m_engine, path);
}

void TestMainWindowSnapshots::waitUntilIdle()
{
    waitForIdleWindow(m_window, m_engine);
}

// 0 is the single view page and 1 the double, as the view switch test checks against the checked
// actions.
int TestMainWindowSnapshots::page() const
{
    return m_window->findChild<QStackedWidget*>("stackedWidget")->currentIndex();
}

// A correction as a user makes it: a changed parameter, recorded as a step.
void TestMainWindowSnapshots::setHorizon(float degrees)
{
    m_engine->onCEPropertyBoolChanged("KeystoningActive", true);
    m_engine->onCEPropertyFloatChanged("KeystoningHorizon", degrees);
    // Without this call the changed parameters would not be a step on the undo stack, and the
    // recall and undo tests count on that step.
    CUndoController::instance()->createUndoCommand(QStringLiteral("Horizon"));
    // Later reads of the after dictionary and the page come only after the engine has finished.
    waitUntilIdle();
}

void TestMainWindowSnapshots::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_picture = m_folder.filePath("snap.jpg");
    QVERIFY(writeTestPicture(m_picture, TestPicture()));
    // A snapshot left by an earlier run would otherwise enable Recall and break the first checks.
    QFile::remove(recallFile());
}

void TestMainWindowSnapshots::withoutAPictureNothingIsRecorded()
{
    if (m_engine->isPictureLoaded()) {
        queueSaveAnswers(AnswerDiscard);
        // The queued answer discards the changed picture so the save question does not block the
        // close.
        m_window->closeOpenedFile();
    }
    QVERIFY(!m_engine->isPictureLoaded());
    // Called directly, past the disabled action, to show that the window itself records nothing
    // without a picture.
    m_window->onTakeSnapshot();
    QVERIFY(!QFile::exists(recallFile()));
    for (const char* name : {"actionTake_Snapshot", "actionRestore_Snapshot"})
        QVERIFY2(!m_window->findChild<QAction*>(name)->isEnabled(), name);
    for (const char* name : {"takeSnapshot", "recallLastCorrection"})
        QVERIFY2(!m_window->findChild<QToolButton*>(name)->isEnabled(), name);
}

void TestMainWindowSnapshots::takingRecordsTheStateAndOffersRecall()
{
    QVERIFY(open(m_picture));
    // No snapshot yet: nothing to recall.
    QVERIFY(!m_window->findChild<QAction*>("actionRestore_Snapshot")->isEnabled());
    QVERIFY(!m_window->findChild<QToolButton*>("recallLastCorrection")->isEnabled());

    setHorizon(3.0f);
    // The snapshot is taken on the double page, so a recall must bring page 1 back.
    m_window->onViewDoubleManually();
    waitUntilIdle();
    QAction* take = m_window->findChild<QAction*>("actionTake_Snapshot");
    QVERIFY(take->isEnabled());
    take->trigger();
    QVERIFY(QFile::exists(recallFile()));
    // Kept for comparison in the recall slot that follows.
    m_snapshotDictionary = m_engine->getAfterDictionary();

    QToolButton* recall = m_window->findChild<QToolButton*>("recallLastCorrection");
    QVERIFY(recall->isEnabled());
    QVERIFY(m_window->findChild<QAction*>("actionRestore_Snapshot")->isEnabled());
    // The rest of the tip carries the file's time, which the reopened picture test checks.
    QVERIFY(recall->toolTip().startsWith("<html><head/><body><p>Recall last correction </p><p>"));
    QCOMPARE(m_window->findChild<QToolButton*>("takeSnapshot")->toolTip(), QString("Take snapshot "));
}

// The recall brings back the corrections and the view page, and Undo takes
// the whole recall back.
void TestMainWindowSnapshots::recallRestoresTheStateAsOneUndoStep()
{
    // Seven degrees and the single page both differ from the snapshot, so the recall below has to
    // change the state and the page.
    setHorizon(7.0f);
    m_window->onViewSingleManually();
    waitUntilIdle();
    const QString changed = m_engine->getAfterDictionary();
    QVERIFY(changed != m_snapshotDictionary);
    QCOMPARE(page(), 0);

    m_window->findChild<QAction*>("actionRestore_Snapshot")->trigger();
    waitUntilIdle();
    QCOMPARE(m_engine->getAfterDictionary(), m_snapshotDictionary);
    QCOMPARE(page(), 1);
    QUndoStack* stack = CUndoController::instance()->undoStack();
    // One step named for the recall, not one per restored setting.
    QCOMPARE(stack->undoText(), QString("Recall snapshot"));

    // A single undo brings back both the dictionary and the page, which shows the recall was
    // recorded as one step.
    m_window->onUndo();
    waitUntilIdle();
    QCOMPARE(m_engine->getAfterDictionary(), changed);
    QCOMPARE(page(), 0);
}

void TestMainWindowSnapshots::theViewSwitchIsAnUndoStep()
{
    QUndoStack* stack = CUndoController::instance()->undoStack();
    m_window->findChild<QAction*>("actionViewDouble")->trigger();
    QCOMPARE(page(), 1);
    QCOMPARE(stack->undoText(), QString("Switch to Double view"));
    m_window->onUndo();
    QCOMPARE(page(), 0);
    QVERIFY(m_window->findChild<QAction*>("actionViewSingle")->isChecked());
    // Double then single, so the top step names the single switch, and undoing it returns to page
    // 1.
    m_window->findChild<QAction*>("actionViewDouble")->trigger();
    m_window->findChild<QAction*>("actionViewSingle")->trigger();
    QCOMPARE(stack->undoText(), QString("Switch to Single view"));
    m_window->onUndo();
    QCOMPARE(page(), 1);
    QVERIFY(m_window->findChild<QAction*>("actionViewDouble")->isChecked());
}

// As in a later run: the first render of the next picture offers the file.
void TestMainWindowSnapshots::aReopenedPictureOffersTheStoredSnapshot()
{
    QVERIFY(open(m_picture));
    QToolButton* recall = m_window->findChild<QToolButton*>("recallLastCorrection");
    QVERIFY(recall->isEnabled());
    QVERIFY(m_window->findChild<QAction*>("actionRestore_Snapshot")->isEnabled());
    // The time in the tip is the file's modification time in Qt::TextDate form.
    QVERIFY(recall->toolTip().contains(QFileInfo(recallFile()).lastModified().toString(Qt::TextDate)));
}

void TestMainWindowSnapshots::aDeletedSnapshotDisablesRecallQuietly()
{
    QVERIFY(QFile::remove(recallFile()));
    // Read before the click, so the comparison after it counts only what the click showed.
    const int boxBefore = nextBoxIndex();
    m_window->findChild<QToolButton*>("recallLastCorrection")->click();
    // No message came between the two markers.
    QCOMPARE(nextBoxIndex(), boxBefore + 1);
    QToolButton* recall = m_window->findChild<QToolButton*>("recallLastCorrection");
    QVERIFY(!recall->isEnabled());
    // With nothing to recall the tip keeps only its plain text, without a time.
    QCOMPARE(recall->toolTip(), QString("Recall last correction "));
    QVERIFY(!m_window->findChild<QAction*>("actionRestore_Snapshot")->isEnabled());
}

void TestMainWindowSnapshots::damagedSnapshotsRestoreNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");

    // Four length bytes plus ten make the 14-byte file named in the expected message.
    QTest::newRow("length beyond a short file") << bigEndian32(0xFFFFFFFE) + QByteArray(10, 'x')
                                                << "the stated length 4294967294 does not fit the file of 14 bytes";
    // Two bytes, fewer than the four a length needs.
    QTest::newRow("too short for a length") << QByteArray("\x00\x01", 2) << "the file is too short for its length";
    // In QDataStream's format 0xFFFFFFFF marks a null byte array; the program still reports it as
    // a length that does not fit.
    QTest::newRow("an empty array") << bigEndian32(0xFFFFFFFF) << "the stated length 4294967295 does not fit";

    QByteArray random(4096, '\0');
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator generator(20261214);
    for (char& byte : random)
        byte = char(generator.bounded(256));
    // The first four bytes state far more than the file holds.
    random[0] = char(0x7F);
    QTest::newRow("random bytes") << random << "does not fit the file of 4096 bytes";

    // A whole length prefix around a map that stops in the middle.
    QByteArray map;
    QDataStream stream(&map, QIODevice::WriteOnly);
    // Both streams use the same version, so the outer length prefix is whole and only the inner
    // map is damaged.
    stream.setVersion(QDataStream::Qt_4_8);
    stream << QMap<QString, QByteArray>{{"MainWindow", QByteArray(40, 'a')}, {"ProcessEngine", QByteArray(40, 'b')}};
    // QMap orders its keys, so "ProcessEngine" comes last; cutting 30 bytes leaves 10 of its 40
    // value bytes, and the map stops in the middle of that value.
    map.chop(30);
    QByteArray cutMap;
    QDataStream outer(&cutMap, QIODevice::WriteOnly);
    outer.setVersion(QDataStream::Qt_4_8);
    // The outer stream prefixes the cut map with its true length, so the file passes the length
    // check and fails only on the map.
    outer << map;
    QTest::newRow("a map cut short") << cutMap << "the stored state is not a whole map of object states";
}

// Each damaged file leaves the picture, the view and the undo history as
// they were, keeps Recall offered (the file is there), and says why in the log.
void TestMainWindowSnapshots::damagedSnapshotsRestoreNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    QVERIFY(writeSnapshotFile(recallFile(), bytes));
    m_window->onViewSingle();
    waitUntilIdle();
    const QString dictionary = m_engine->getAfterDictionary();
    QUndoStack* stack = CUndoController::instance()->undoStack();
    // Count and index together show that no step was pushed and that none was undone.
    const int steps = stack->count();
    const int index = stack->index();

    RecordingLogger logger;
    ORVO_lmrv2::ILoggerInterface* previous = g_logger;
    // The recorder takes the log only during the restore; the previous logger is put back at once,
    // before the recorder is destroyed at the end of the slot.
    g_logger = &logger;
    m_window->onRestoreSnapshot();
    g_logger = previous;
    waitUntilIdle();

    QCOMPARE(m_engine->getAfterDictionary(), dictionary);
    // Still page 0 from onViewSingle above, so a damaged file switched no page.
    QCOMPARE(page(), 0);
    QCOMPARE(stack->count(), steps);
    QCOMPARE(stack->index(), index);
    const QStringList lines = logger.takeLines();
    // Exactly one refusal line that names this row's reason.
    QVERIFY2(lines.filter("The snapshot is not recalled: ").filter(why).size() == 1, qPrintable(lines.join('\n')));
}
