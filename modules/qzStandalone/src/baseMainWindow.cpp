/*
 * Shared document handling behind every concrete main window: opening, saving, handing the picture
 * back to Photoshop, the close prompts and file drops, with the view work left to the pure virtual
 * hooks a subclass fills in. Each open runs doResetBeforeOpen before doOpenFile or doOpenImage,
 * and records paths, caption and control state only when that hook succeeds. Leaving a picture
 * goes through mayLeaveOpenedPicture, and closing goes through closeEvent and
 * saveImageBeforeClosing, whose handling depends on the application's launch mode. The picture
 * folder is kept in m_lastUsedPictureDir from construction to destruction, and controls come back
 * through a single-shot timer guarded by a counter.
 */
#include "baseMainWindow.h"

#include "baseApplication.h"

#include "baseStandaloneApplication/globalStrings.h"
#include "interfaces/IProcessEngine.h"
#include "utilsDll/appFolders.h"
#include "utilsDll/appLook.h"
#include "utilsDll/logging.h"
#include "utilsDll/messageBox.h"
#include "utilsDll/nativeDialogs.h"
#include "utilsDll/photoshopDataStructure.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"
#include "utilsDll/windowHelpers.h"

#include <Orvo/FileFormat.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>

using ORVO_lmrv2::CMessageBox;

namespace {

// Settings key under which the folder of the last opened picture survives between runs; the
// constructor reads it and the destructor writes it.
const char kRecentFolderKey[] = "mw.recentFolder";
// Settings key for the folder of the last successful Save As, tried first when proposing a save
// location.
const char kLastSaveDirKey[] = "OrvoLastSaveDir";
const int kControlsEnableDelayMs = 500;

// Used to walk the fallback chain of save folders: a candidate passes only when it is non-empty
// and names an existing directory.
bool isExistingFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

CBaseMainWindow::CBaseMainWindow(CBaseApplication* application, QWidget* parent)
    : IMainWindowInterface(parent)
    , m_application(application)
{
    // Single-shot, and start() on a running timer restarts it, so a burst of enables turns the
    // controls on once, 500 ms after the last one.
    m_controlTimer.setSingleShot(true);
    m_controlTimer.setInterval(kControlsEnableDelayMs);
    connect(&m_controlTimer, &QTimer::timeout, this, &CBaseMainWindow::onControlsEnabledTimer);
    // Falls back to the sample pictures location when the key has not been stored yet.
    m_lastUsedPictureDir =
        ORVO_lmrv2::getSettingsValue(kRecentFolderKey, ORVO_lmrv2::getSamplePicturesLocation()).toString();
    ORVO_lmrv2::setCustomStyleSheet(this, false, QString());
}

CBaseMainWindow::~CBaseMainWindow()
{
    // Persists the folder so that the next run's open dialog starts where this one left off.
    ORVO_lmrv2::setSettingsValue(kRecentFolderKey, m_lastUsedPictureDir);
}

bool CBaseMainWindow::openFile(const QString& path, const QString& saveTargetPath)
{
    // The reset hook runs even when the open that follows fails.
    doResetBeforeOpen();
    if (!doOpenFile(path))
        return false;
    // Paths, caption and control state change only after a successful open; an empty
    // saveTargetPath makes saveTarget fall back to path.
    m_openedFilePath = path;
    m_saveTargetPath = saveTargetPath;
    const QFileInfo file(path);
    LOG_DEBUG("Opened image file size: " << file.size());
    changeCaption(g_appTitle + QStringLiteral(" - ") + file.fileName());
    setupControlsState(true);
    return true;
}

bool CBaseMainWindow::openImage(OrvoImagePtr picture, const QMap<QString, QVariant>& recordedSettings)
{
    doResetBeforeOpen();
    if (!doOpenImage(picture, recordedSettings))
        return false;
    // The host's picture has no file name to show, so the caption is the product name alone, and
    // m_openedFilePath keeps whatever it held.
    changeCaption(QString::fromLatin1(ORVO_lmrv2::kProductName));
    setupControlsState(true);
    return true;
}

bool CBaseMainWindow::openFilesInBatchMode(const QStringList& files)
{
    return doOpenFilesInBatchMode(files);
}

void CBaseMainWindow::enableCloseButton(bool enable)
{
    ORVO_lmrv2::enableWindowCloseButton(winId(), enable);
}

QMap<QString, QVariant> CBaseMainWindow::getWindowState()
{
    return doGetWindowState();
}

// Each disable decrements the counter and each enable increments it. Example: two disables take it
// to -2 and each disables at once; the first enable gives -1, still negative, so the controls are
// disabled again instead of timed; the second gives 0 and starts the timer. A request for all
// controls sticks in m_pendingAllControls until the handler clears it.
void CBaseMainWindow::setControlsEnabled(bool allControls, bool enable)
{
    m_pendingAllControls = m_pendingAllControls || allControls;
    m_controlCounter += enable ? 1 : -1;
    if (m_controlCounter < 0)
        doSetControlsEnabled(m_pendingAllControls, false);
    else
        m_controlTimer.start();
}

// A disable that arrives while the timer runs does not stop it, so the handler re-reads the
// counter and passes false if it went negative in the meantime.
void CBaseMainWindow::onControlsEnabledTimer()
{
    doSetControlsEnabled(m_pendingAllControls, m_controlCounter >= 0);
    m_pendingAllControls = false;
}

bool CBaseMainWindow::saveOldAndOpenNewFile()
{
    return saveOldAndOpenNewFile(QString());
}

bool CBaseMainWindow::saveOldAndOpenNewFile(const QString& requestedPath)
{
    // Opening another file is refused in plugin mode.
    if (m_application->isPluginMode())
        return false;
    // The user may cancel here, or save under a new name first; a refusal or a failed save ends
    // the open.
    if (!mayLeaveOpenedPicture())
        return false;
    LOG_DEBUG("m_lastUsedPictureDir == " << m_lastUsedPictureDir);

    QString path = requestedPath;
    if (path.isEmpty()) {
        // Without a requested path, the native open dialog starts in the last used folder;
        // cancelling it gives an empty path.
        path = QDir::toNativeSeparators(ORVO_lmrv2::CNativeDialogs::getInstance()->getOpenFileName(
            this, tr("Open Image"), m_lastUsedPictureDir, g_globalStrings->openFileFilter()));
        LOG_DEBUG("filePath == " << path);
    }
    if (path.isEmpty()) {
        // Brings focus back to the main window after the dialog closes without a choice.
        activateWindow();
        return false;
    }
    // Both the application's file-type check and the window's own check must pass. Only then does
    // the last used folder move to the file's folder, even if the open itself fails afterwards.
    if (m_application->isSupportedImageFileType(path) && isSupportedImageFile(path)) {
        m_lastUsedPictureDir = QFileInfo(path).dir().path();
        LOG_DEBUG("m_lastUsedPictureDir == " << m_lastUsedPictureDir);
        const bool opened = openFile(path, QString());
        activateWindow();
        return opened;
    }
    // A file of a supported type that the window refused gets its own reason from openRefusal; any
    // other file gets the generic not-supported text.
    const QString refusal =
        m_application->isSupportedImageFileType(path) ? openRefusal(path) : g_globalStrings->notSupportString();
    LOG_DEBUG("The file is refused: " << refusal);
    CMessageBox::warning(this, g_appTitle, refusal, QMessageBox::Ok);
    return false;
}

// Default reason when no override says more: the same generic not-supported text.
QString CBaseMainWindow::openRefusal(const QString&)
{
    return g_globalStrings->notSupportString();
}

bool CBaseMainWindow::saveOpenedFile()
{
    const ApplicationMode mode = m_application->getAppMode();
    // In Photoshop mode, saving means handing the picture back and closing the window.
    if (mode == Photoshop) {
        if (!doSaveImageToPS())
            return false;
        // Marking the picture unchanged before close() lets closeEvent's saveImageBeforeClosing
        // return Discard without prompting a second time.
        setPictureChanged(false);
        CBaseApplication::setImageSaved(true);
        close();
        return true;
    }
    // Writes to the save target given at open, else to the opened file, with -1 as the format.
    const QString target = saveTarget();
    ASSERT(!target.isEmpty());
    if (!doSaveFile(target, -1))
        return false;
    CBaseApplication::setImageSaved(true);
    setPictureChanged(false);
    // In Lightroom and Aperture modes the window closes after a successful save; the picture is
    // already marked unchanged, so closing does not prompt.
    if (mode == Lightroom || mode == Aperture)
        close();
    return true;
}

void CBaseMainWindow::saveOpenedFileAsSlot()
{
    saveOpenedFileAs(-1);
}

bool CBaseMainWindow::saveOpenedFileAs()
{
    return saveOpenedFileAs(-1);
}

bool CBaseMainWindow::saveOpenedFileAs(int saveFormat)
{
    const ApplicationMode mode = m_application->getAppMode();
    // Save As is refused in Lightroom and Aperture modes, whose saves go to the save target.
    if (mode == Lightroom || mode == Aperture)
        return false;

    // The proposed extension follows the opened file: .tif for a TIFF and .jpg for anything else,
    // including no file at all.
    const bool tiff = Orvo::GetFileFormat(m_openedFilePath.toStdString()) == Orvo::kFileFormatTIFF;
    const QString extension = QLatin1String(tiff ? ".tif" : ".jpg");

    const QFileInfo opened(m_openedFilePath);
    // Folder fallback chain: the last Save As folder, then the opened file's folder, then the
    // user's Pictures location, then the application's folder. Each is tried only when the
    // previous one is not an existing directory.
    QString folder = ORVO_lmrv2::getSettingsValue(kLastSaveDirKey).toString();
    if (!isExistingFolder(folder))
        folder = m_openedFilePath.isEmpty() ? QString() : opened.absolutePath();
    if (!isExistingFolder(folder))
        folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!isExistingFolder(folder))
        folder = QCoreApplication::applicationDirPath();

    // Example: an opened beach.tif proposes the base name beach, plus the saved-file suffix, plus
    // .tif, in the chosen folder. With no opened file, the proposal is plain Untitled.
    const QString name = m_openedFilePath.isEmpty()
                             ? QStringLiteral("Untitled")
                             : opened.completeBaseName() + g_globalStrings->savedFileSuffix() + extension;
    const QString proposed = QDir::toNativeSeparators(QDir::cleanPath(folder + QDir::separator() + name));
    // Preselects the filter that matches the proposed extension; the dialog receives it by
    // pointer.
    QString selectedFilter = tiff ? g_globalStrings->tiffFileFilter() : g_globalStrings->jpegFileFilter();

    const QString answer = ORVO_lmrv2::CNativeDialogs::getInstance()->getSaveFileName(
        this, tr("Save File As"), proposed, g_globalStrings->saveFileFilter(), &selectedFilter);
    // An empty answer means the dialog was cancelled; in that case, or when the save fails, the
    // picture stays marked changed.
    if (answer.isEmpty() || !doSaveFile(answer, saveFormat))
        return false;
    // The folder is remembered only after a successful save.
    ORVO_lmrv2::setSettingsValue(kLastSaveDirKey, QFileInfo(answer).absolutePath());
    setPictureChanged(false);
    return true;
}

void CBaseMainWindow::closeApp()
{
    close();
}

QMessageBox::StandardButton CBaseMainWindow::saveImageBeforeClosing()
{
    // Discard means there is nothing to save: both the engine and the window must report a change
    // before any prompt appears.
    if (!engineHoldsChangedPicture() || !isPictureChanged())
        return QMessageBox::Discard;

    // With the save dialog disabled, the prompt is skipped and the picture is saved as if the user
    // had chosen Save.
    if (m_application->isSaveDialogEnabled()) {
        switch (askToSaveChanges()) {
        case QMessageBox::Save:
            break;
        case QMessageBox::Discard:
            // Clears the application's saved flag before closing goes on.
            CBaseApplication::setImageSaved(false);
            return QMessageBox::Discard;
        case QMessageBox::Cancel:
            return QMessageBox::Cancel;
        default:
            ASSERT(false);
            return QMessageBox::Discard;
        }
    }

    // After Save was chosen or implied, how to save depends on the launch mode; a failed save
    // returns Cancel, so the window stays open with the edits.
    switch (m_application->getAppMode()) {
    case Photoshop:
        return saveToPhotoshopBeforeClosing();
    case Lightroom:
    case Aperture: {
        const QString target = saveTarget();
        if (target.isEmpty()) {
            ASSERT(false);
            return QMessageBox::Save;
        }
        const bool saved = doSaveFile(target, -1);
        CBaseApplication::setImageSaved(saved);
        return saved ? QMessageBox::Save : QMessageBox::Cancel;
    }
    default:
        // Standalone and any other mode fall back to Save As; cancelling that dialog also keeps
        // the window open.
        return saveOpenedFileAs(-1) ? QMessageBox::Save : QMessageBox::Cancel;
    }
}

QMessageBox::StandardButton CBaseMainWindow::saveToPhotoshopBeforeClosing()
{
    // Nothing is read from or written to this socket: it only shows whether the plug-in side is
    // listening, and the picture itself goes through doSaveImageToPS.
    QLocalSocket socket;
    socket.connectToServer(ORVO_lmrv2::PhotoshopDataStructure::waitingSocketPath(), QIODevice::ReadWrite);
    // Blocks for up to kPhotoshopProbeTimeoutMs (30 s) while waiting for the connection.
    if (socket.waitForConnected(kPhotoshopProbeTimeoutMs)) {
        const bool handedBack = doSaveImageToPS();
        CBaseApplication::setImageSaved(handedBack);
        socket.disconnectFromServer();
        // Waits for the disconnect only when it did not complete at once.
        if (socket.state() != QLocalSocket::UnconnectedState)
            socket.waitForDisconnected(kPhotoshopProbeTimeoutMs);
        return handedBack ? QMessageBox::Save : QMessageBox::Cancel;
    }

    // No listener was found: the user may save to a file instead, and the default answer is No.
    const QMessageBox::StandardButton answer = CMessageBox::yesNoMessage(
        this, g_appTitle, tr("Photoshop has been crashed. Would you like to save image to the file?"),
        QMessageBox::No);
    // Only a Save As that the user starts and then cancels, or that fails, keeps the window open;
    // answering No goes on closing without saving.
    if (answer == QMessageBox::Yes && !saveOpenedFileAs(-1))
        return QMessageBox::Cancel;
    CBaseApplication::setImageSaved(false);
    return QMessageBox::Save;
}

void CBaseMainWindow::closeOpenedFile()
{
    // Closing just the file and returning to the recent files page is done only in Standalone
    // mode.
    if (m_application->getAppMode() != Standalone)
        return;
    if (!mayLeaveOpenedPicture())
        return;
    doResetBeforeOpen();
    showRecentFilesPage();
}

void CBaseMainWindow::closeEvent(QCloseEvent* event)
{
    // Closed already (a test script's end closes it once more): nothing to ask.
    if (isHidden()) {
        event->accept();
        return;
    }
    // Cancel from the prompt, or a failed save, vetoes the close; settings are saved only when
    // closing goes on.
    if (saveImageBeforeClosing() == QMessageBox::Cancel) {
        event->ignore();
        return;
    }
    saveSettings();
    event->accept();
}

void CBaseMainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Accepting in both enter and move keeps the drop cursor only over a single supported file.
    if (isDroppableFile(event->mimeData()))
        event->acceptProposedAction();
}

void CBaseMainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    if (isDroppableFile(event->mimeData()))
        event->acceptProposedAction();
}

void CBaseMainWindow::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
}

void CBaseMainWindow::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    // Outside Standalone mode, or without URLs, the drop is ignored silently; several files or an
    // unsupported type get a warning instead.
    if (m_application->getAppMode() != Standalone || !data->hasUrls())
        return;
    if (!isDroppableFile(data)) {
        CMessageBox::warning(this, g_appTitle, g_globalStrings->notSupportString(), QMessageBox::Ok);
        return;
    }
    // Here Save writes in place through saveOpenedFile rather than Save As; Cancel or a failed
    // save abandons the drop.
    if (engineHoldsChangedPicture()) {
        switch (askToSaveChanges()) {
        case QMessageBox::Save:
            if (!saveOpenedFile())
                return;
            break;
        case QMessageBox::Discard:
            break;
        default:
            return;
        }
    }
    // isDroppableFile has already ensured there is exactly one URL, so first() is the dropped
    // file.
    const QString path = QDir::toNativeSeparators(data->urls().first().toLocalFile());
    // The proposed action is accepted only when the file actually opened.
    if (openFile(path, QString()))
        event->acceptProposedAction();
}

bool CBaseMainWindow::isDroppableFile(const QMimeData* data) const
{
    // Exactly one URL is allowed: two dropped files are refused even when both are supported.
    if (m_application->getAppMode() != Standalone || !data->hasUrls() || data->urls().size() != 1)
        return false;
    return m_application->isSupportedImageFileType(QDir::toNativeSeparators(data->urls().first().toLocalFile()));
}

bool CBaseMainWindow::mayLeaveOpenedPicture()
{
    // Only the window's own change flag is consulted here, not the engine's.
    if (!isPictureChanged())
        return true;
    switch (askToSaveChanges()) {
    case QMessageBox::Save:
        LOG_DEBUG("msgBox.clickedButton() == saveButton");
        // Save here means Save As; cancelling that dialog keeps the current picture.
        return saveOpenedFileAs(-1);
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

QMessageBox::StandardButton CBaseMainWindow::askToSaveChanges()
{
    return CMessageBox::saveDiscardCancelMessage(
        this, g_appTitle, tr("The picture has been modified. Do you want to save changes?"), QMessageBox::Save);
}

QString CBaseMainWindow::saveTarget() const
{
    // Example: openFile(path, QString()) leaves the target empty, so Save writes back to path.
    return m_saveTargetPath.isEmpty() ? m_openedFilePath : m_saveTargetPath;
}

bool CBaseMainWindow::engineHoldsChangedPicture() const
{
    IProcessEngine* engine = getApplicationProcessEngine();
    // A missing engine counts as no change.
    return engine && engine->isPictureLoaded() && engine->isPictureChanged();
}
