// The snapshot: the whole correction state kept in one file, to be recalled
// later on the same picture or another one, in this run or a later one.

#include "mainWindow.h"

#include "ui_mainWindow.h"

#include "baseApplication.h"

#include "baseImageView/progressOverlay.h"
#include "dockWidget/dockWidget.h"
#include "interfaces/IProcessEngine.h"
#include "undo/undoController.h"
#include "utilsDll/appFolders.h"
#include "utilsDll/logging.h"

#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QToolButton>

namespace {

const int kProgressMessageMs = 1500;
const QSize kTitleButtonSize(14, 14);

QString recallToolTip(const QString& plain, const QDateTime& taken)
{
    return QStringLiteral("<html><head/><body><p>%1</p><p>%2</p></body></html>")
        .arg(plain, taken.toString(Qt::TextDate));
}

// The stored state: a 32-bit length and that many bytes. A file that was cut
// short, or whose length does not fit it, holds no state.
bool readSnapshot(QFile& file, QByteArray& state, QString& why)
{
    QDataStream stream(&file);
    stream.setVersion(QDataStream::Qt_4_8);
    quint32 length = 0;
    stream >> length;
    if (stream.status() != QDataStream::Ok) {
        why = QStringLiteral("the file is too short for its length");
        return false;
    }
    // 0xFFFFFFFF is how the stream writes a null array: nothing was recorded.
    if (length == 0xFFFFFFFFu || qint64(length) > file.size() - file.pos()) {
        why = QStringLiteral("the stated length %1 does not fit the file of %2 bytes").arg(length).arg(file.size());
        return false;
    }
    file.seek(0);
    stream.resetStatus();
    stream >> state;
    if (stream.status() != QDataStream::Ok) {
        why = QStringLiteral("the state cannot be read");
        return false;
    }
    // The state is a map of object states; one that does not read whole is refused.
    QDataStream inner(state);
    inner.setVersion(QDataStream::Qt_4_8);
    QMap<QString, QByteArray> objects;
    inner >> objects;
    if (inner.status() != QDataStream::Ok || !inner.atEnd()) {
        why = QStringLiteral("the stored state is not a whole map of object states");
        return false;
    }
    return true;
}

} // namespace

// Left of the settings dock's pin: reset all, recall, take.
void CMainWindow::initDockTitleButtons()
{
    CDockWidget* dock = m_ui->dockWidgetSettings;
    QToolButton* resetAll =
        dock->addTitleButton(kTitleButtonSize, tr("Reset all corrections") + " ", QStringLiteral("resetAllCorrections"));
    m_recallToolTip = tr("Recall last correction") + " ";
    m_recallButton = dock->addTitleButton(kTitleButtonSize, m_recallToolTip, QStringLiteral("recallLastCorrection"));
    m_takeSnapshotButton =
        dock->addTitleButton(kTitleButtonSize, tr("Take snapshot") + " ", QStringLiteral("takeSnapshot"));
    m_recallButton->setEnabled(false);
    m_takeSnapshotButton->setEnabled(false);
    connect(resetAll, &QToolButton::clicked, this, &CMainWindow::onResetAll);
    connect(m_recallButton, &QToolButton::clicked, this, &CMainWindow::onRestoreSnapshot);
    connect(m_takeSnapshotButton, &QToolButton::clicked, this, &CMainWindow::onTakeSnapshot);
    connect(m_ui->actionRestore_Snapshot, &QAction::triggered, this, &CMainWindow::onRestoreSnapshot);
    connect(m_ui->actionTake_Snapshot, &QAction::triggered, this, &CMainWindow::onTakeSnapshot);
}

void CMainWindow::onTakeSnapshot()
{
    IProcessEngine* processEngine = engine();
    if (!processEngine || !processEngine->isPictureLoaded())
        return;
    const QByteArray state = application()->saveApplicationState();

    // Written beside the old snapshot and renamed over it only when whole:
    // a full disk keeps the previous snapshot.
    QSaveFile file(ORVO_lmrv2::recallFilePath());
    if (!file.open(QIODevice::WriteOnly)) {
        LOG_ERROR("The snapshot cannot be written: " << file.errorString());
        return;
    }
    QDataStream stream(&file);
    stream.setVersion(QDataStream::Qt_4_8);
    stream << state;
    if (stream.status() != QDataStream::Ok || !file.commit()) {
        LOG_ERROR("The snapshot was not written, the previous one is kept: " << file.errorString());
        return;
    }
    setRecallAvailable(true, QDateTime::currentDateTime());
    CProgressMessage::instance()->showMessage(tr("Recording settings"), kProgressMessageMs);
}

void CMainWindow::onRestoreSnapshot()
{
    QFile file(ORVO_lmrv2::recallFilePath());
    if (!file.open(QIODevice::ReadOnly)) {
        setRecallAvailable(false, QDateTime());
        return;
    }
    QByteArray state;
    QString why;
    if (!readSnapshot(file, state, why)) {
        LOG_ERROR("The snapshot is not recalled: " << why);
        return;
    }
    file.close();
    CProgressMessage::instance()->showMessage(tr("Recalling settings"), kProgressMessageMs);
    application()->restoreApplicationState(state);
    CUndoController::instance()->createUndoCommand(tr("Recall snapshot"));
    update();
}

// Called on every finished render until the picture's first render was taken in.
void CMainWindow::updateRecallFromFile()
{
    const QFileInfo file(ORVO_lmrv2::recallFilePath());
    setRecallAvailable(file.exists(), file.exists() ? file.lastModified() : QDateTime());
}

void CMainWindow::setRecallAvailable(bool available, const QDateTime& taken)
{
    m_recallButton->setEnabled(available);
    m_recallButton->setToolTip(available ? recallToolTip(m_recallToolTip, taken) : m_recallToolTip);
    setActionAllowed(m_ui->actionRestore_Snapshot, available);
}

void CMainWindow::setTakeSnapshotAllowed(bool allowed)
{
    m_takeSnapshotButton->setEnabled(allowed);
    setActionAllowed(m_ui->actionTake_Snapshot, allowed);
}
