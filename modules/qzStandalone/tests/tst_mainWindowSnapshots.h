#pragma once

#include <QObject>
#include <QTemporaryDir>

class CMainWindow;
class CProcessEngine;

// Runs in the main window test program, on its window: the snapshot file,
// taking and recalling it, its undo step, and the view page it carries.
class TestMainWindowSnapshots : public QObject
{
    Q_OBJECT

public:
    TestMainWindowSnapshots(CMainWindow* window, CProcessEngine* engine) : m_window(window), m_engine(engine) {}

private slots:
    void initTestCase();
    void withoutAPictureNothingIsRecorded();
    void takingRecordsTheStateAndOffersRecall();
    void recallRestoresTheStateAsOneUndoStep();
    void theViewSwitchIsAnUndoStep();
    void aReopenedPictureOffersTheStoredSnapshot();
    void aDeletedSnapshotDisablesRecallQuietly();
    void damagedSnapshotsRestoreNothing_data();
    void damagedSnapshotsRestoreNothing();

private:
    bool open(const QString& path);
    void waitUntilIdle();
    int page() const;
    void setHorizon(float degrees);

    CMainWindow* m_window;
    CProcessEngine* m_engine;
    QTemporaryDir m_folder;
    QString m_picture;
    QString m_snapshotDictionary;
};
