// The main window's documents: opening a file or the host's picture, the
// picture-size limit, saving with the save options, the hand-back to
// Photoshop, the reset before an open, rotation and the help dialogs.

#include "mainWindow.h"

#include "ui_mainWindow.h"

#include "baseApplication.h"
#include "preferencesDlg.h"

#include "baseDialogs/aboutDlg.h"
#include "baseImageView/baseGraphicsScene.h"
#include "baseImageView/baseGraphicsView.h"
#include "baseStandaloneApplication/globalStrings.h"
#include "correctionModuleHost/correctionModuleHost.h"
#include "interfaces/correctionIds.h"
#include "interfaces/userActivities.h"
#include "undo/undoController.h"
#include "engineHelpers/CEutils.h"
#include "processEngine/processEngine.h"
#include "qzStandaloneHelpClass/fileSaveDialog.h"
#include "recentFiles/recentFiles.h"
#include "utilsDll/fileUtilities.h"
#include "utilsDll/logging.h"
#include "utilsDll/messageBox.h"
#include "utilsDll/operationCompletionWaiter.h"
#include "utilsDll/photoshopDataStructure.h"
#include "utilsDll/sharedConstants.h"
#include "utilsDll/webRedirect.h"
#include "variantMapStream/variantMapStream.h"

#include <Orvo/Image.h>
#include <Orvo/ImageIO.h>

#include <QBuffer>
#include <QDateTime>
#include <QDesktopServices>
#include <QSignalBlocker>
#include <QLocalSocket>
#include <QUrl>

using ORVO_lmrv2::CMessageBox;

namespace {

// Largest picture accepted, counted as width times height. isImageTooBig uses a strict
// greater-than, so a picture of exactly this many pixels still opens. For example, 6000 x 4000 is
// 24,000,000 and passes, while 6001 x 4000 is refused.
const qint64 kLargestPicturePixels = 24000000;

// Matches on the name's ending alone and ignores case, so "photo.JPG" and "photo.jpeg" both count.
// The file's content is not looked at here.
bool hasJpegName(const QString& path)
{
    return path.endsWith(QLatin1String(ORVO_lmrv2::kExtensionJpg), Qt::CaseInsensitive)
           || path.endsWith(QLatin1String(ORVO_lmrv2::kExtensionJpeg), Qt::CaseInsensitive);
}

// This is a name test only. A JPEG or TIFF ending lets readSupportedPictureSize go on to read the
// header, and any other name is refused before the file is touched.
bool hasPictureName(const QString& path)
{
    return hasJpegName(path) || path.endsWith(QLatin1String(ORVO_lmrv2::kExtensionTif), Qt::CaseInsensitive)
           || path.endsWith(QLatin1String(ORVO_lmrv2::kExtensionTiff), Qt::CaseInsensitive);
}

qint64 pixelCount(const QSize& size)
{
    return qint64(size.width()) * qint64(size.height());
}

} // namespace

// The product is taken in 64 bits: a 32-bit product wraps for sizes such as
// 65536 x 65536 and would let them through.
bool CMainWindow::isImageTooBig(const QSize& size)
{
    return pixelCount(size) > kLargestPicturePixels;
}

// Reads only the file's header, not its pixels. It returns a valid size only for a picture of a
// known pixel type that is neither CMYK nor has alpha; every other case returns an invalid QSize.
// The reason starts as the general not-supported text and is replaced only for an unreadable name,
// CMYK or transparency. A header the loader cannot read, or an unsupported pixel type, keeps the
// general text.
QSize CMainWindow::readSupportedPictureSize(const QString& path, QString* refusal)
{
    QString reason = g_globalStrings->notSupportString();
    QSize size;
    // The name check comes first, so a file with an unreadable name is never passed to the loader.
    if (ORVO_lmrv2::hasUnreadableFileName(path)) {
        reason = tr("Sorry, the name of this file cannot be read. Please rename the file and try again.");
    } else if (hasPictureName(path)) {
        Orvo::StatusTemplate status;
        // The format is left unknown so the loader decides it. A null result leaves the general
        // refusal, and the status is not examined.
        Orvo::Image* info = Orvo::LoadInfoImage(ORVO_lmrv2::nativePath(path).toStdString(), Orvo::kFileFormatUnknown,
                                                Orvo::Dictionary(), &status);
        if (info) {
            const Orvo::PixelFormat format = info->Format();
            // CMYK is tested before alpha, so a CMYK picture that also has alpha reports the CMYK
            // reason.
            if (format.Type() == Orvo::kPixelTypeCMYK)
                reason = tr("Sorry, pictures in CMYK colours cannot be opened. Please convert the picture to RGB "
                            "and try again.");
            else if (format.HasAlpha())
                reason = tr("Sorry, pictures with a transparency channel cannot be opened. Please save the picture "
                            "without it and try again.");
            else if (format.Type() != Orvo::kPixelTypeUnsupported)
                size = QSize(int(info->Width()), int(info->Height()));
            // The info image is released on every path once its format and size have been read;
            // the QSize holds copied ints.
            info->Release();
        }
    }
    // The refusal is written only on failure. On success the caller's string is left untouched.
    if (refusal && !size.isValid())
        *refusal = reason;
    return size;
}

bool CMainWindow::isSupportedImageFile(const QString& path)
{
    // The reason is discarded; the result is true exactly when the header gives a valid size.
    return readSupportedPictureSize(path).isValid();
}

QString CMainWindow::openRefusal(const QString& path)
{
    QString refusal;
    // Because refusal starts empty and is left alone on success, an openable picture gives an
    // empty string.
    readSupportedPictureSize(path, &refusal);
    return refusal;
}

// Shows the general failure text rather than a size-specific one; the pixel count goes only to the
// log. It then clears the window's picture state and returns to the recent-files page.
void CMainWindow::refuseTooBigPicture(const QSize& size)
{
    CMessageBox::warning(this, g_appTitle, tr("Sorry, file could not be opened"), QMessageBox::Ok);
    LOG_DEBUG("Error opening file: file is too big: " << pixelCount(size));
    doResetBeforeOpen();
    showRecentFilesPage();
}

// The size limit is applied twice: to the header before decoding, and again to the size the engine
// reports after the open. Returns true only when the picture opened and its low-resolution renders
// were requested.
bool CMainWindow::doOpenFile(const QString& path)
{
    if (path.isEmpty()) {
        CMessageBox::warning(this, g_appTitle, QStringLiteral("File path is empty"), QMessageBox::Ok);
        LOG_DEBUG("Error opening file: File path is empty");
        return false;
    }
    // Controls stay disabled for the whole synchronous open. The matching call at the end
    // re-enables them on every path past the empty-path check.
    setControlsEnabled(true, false);

    bool opened = false;
    IProcessEngine* processEngine = engine();
    QString refusal;
    const QSize headerSize = readSupportedPictureSize(path, &refusal);
    if (processEngine && headerSize.isValid()) {
        // The limit is checked on the header, before the picture is decoded.
        if (isImageTooBig(headerSize)) {
            refuseTooBigPicture(headerSize);
        } else {
            // The waiter is built before openFile so a fileOpenCompleated signal raised during
            // openFile is not missed. startWaiting then blocks until the signal arrives.
            ORVO_lmrv2::COperationCompletionWaiterWithResult waiter(processEngine->getQObject(),
                                                                     SIGNAL(fileOpenCompleated(bool)));
            processEngine->openFile(path);
            waiter.startWaiting();
            if (!waiter.isOperationSuccess()) {
                CMessageBox::warning(this, g_appTitle, tr("Sorry, file could not be opened"), QMessageBox::Ok);
            } else if (isImageTooBig(processEngine->getOriginalImageSize())) {
                refuseTooBigPicture(processEngine->getOriginalImageSize());
            } else {
                // The view layout is rebuilt for whichever mode is checked before the renders are
                // requested.
                if (m_ui->actionViewDouble->isChecked())
                    onViewDouble();
                else
                    onViewSingle();
                // The engine announces the picture's size as it opens it.
                if (m_initialImageSize.isEmpty())
                    m_initialImageSize = processEngine->getOriginalImageSize();
                describePictureToPerformanceLogger(path, processEngine->getOriginalImageSize());
                // Requests the before render and then the after render, both at low resolution.
                processEngine->processLoResInitialImage();
                processEngine->processLoResResultImage();
                opened = true;
                // In plugin mode the path is not added to the recent files.
                if (!application()->isPluginMode())
                    m_recentFiles->addRecentFile(path);
            }
        }
    } else {
        // Shows the reason written by readSupportedPictureSize; this branch is also taken when
        // there is no engine.
        CMessageBox::warning(this, g_appTitle, refusal, QMessageBox::Ok);
        LOG_DEBUG("Error opening file: file type is not supported");
    }
    setControlsEnabled(true, true);
    return opened;
}

// For a successful whole decode, each visible view re-announces its visible rectangle with true,
// so those parts are rendered again. Hidden views are skipped.
void CMainWindow::onWholePictureLoaded(bool loaded)
{
    if (loaded) {
        // The sharp parts on screen were made from the reduced decode.
        for (QWidget* view : qAsConst(m_graphicsViews)) {
            if (view->isVisible())
                static_cast<CBaseGraphicsView*>(view)->emitVisibleRectChanged(true);
        }
        return;
    }
    // The engine has closed the picture: it could never be saved whole. Like
    // a file that does not open, it is not offered among the recent ones.
    CMessageBox::warning(this, g_appTitle, tr("Sorry, file could not be opened"), QMessageBox::Ok);
    LOG_DEBUG("Error opening file: the whole picture could not be decoded");
    // The entry is removed by its position in the recent-files list, found from the opened path.
    m_recentFiles->removeRecentFile(m_recentFiles->getRecentFiles().indexOf(openedFilePath()));
    doResetBeforeOpen();
    showRecentFilesPage();
}

// Opens a picture handed over in memory after restoring the recorded window state. Unlike
// doOpenFile, there is no header check or view-mode switch, and the size is checked only after the
// open. Every failure, including a picture that is too big, shows one warning at the end, after
// the controls are back and the window is active.
bool CMainWindow::doOpenImage(OrvoImagePtr picture, const QMap<QString, QVariant>& recordedSettings)
{
    // A null picture returns at once, before any controls are disabled.
    if (!picture) {
        CMessageBox::warning(this, g_appTitle, tr("Sorry, file could not be opened"), QMessageBox::Ok);
        return false;
    }
    setControlsEnabled(true, false);
    doSetWindowState(recordedSettings);

    IProcessEngine* processEngine = engine();
    ORVO_lmrv2::COperationCompletionWaiterWithResult waiter(processEngine->getQObject(),
                                                             SIGNAL(fileOpenCompleated(bool)));
    processEngine->openImage(picture);
    waiter.startWaiting();
    bool opened = false;
    if (waiter.isOperationSuccess()) {
        const QSize size = processEngine->getOriginalImageSize();
        if (isImageTooBig(size)) {
            LOG_DEBUG("Error opening file: file is too big: " << pixelCount(size));
        } else {
            // The open is recorded as an undo step before the renders are requested.
            CUndoController::instance()->createUndoCommand(tr("Image is opened"));
            if (m_initialImageSize.isEmpty())
                m_initialImageSize = size;
            processEngine->processLoResInitialImage();
            processEngine->processLoResResultImage();
            opened = true;
        }
    }
    setControlsEnabled(true, true);
    activateWindow();
    if (!opened)
        CMessageBox::warning(this, g_appTitle, tr("Sorry, file could not be opened"), QMessageBox::Ok);
    return opened;
}

// Every list is refused with a warning; the list is never read, and the return value is true
// regardless.
bool CMainWindow::doOpenFilesInBatchMode(const QStringList&)
{
    CMessageBox::warning(this, g_appTitle, tr("Sorry but this application doesn't support opening multiply images"),
                         QMessageBox::Ok);
    return true;
}

// Returns the window to its no-picture state. It clears sizes and labels, flags, the Close action,
// the views, scenes, navigation, engine, module host and undo stack, and then sets the title and
// the picture-dependent actions. It runs before an open and after a refused one.
void CMainWindow::doResetBeforeOpen()
{
    m_resultImageSize = QSize();
    m_initialImageSize = QSize();
    m_afterViewShowsInitialScene = false;
    for (QLabel* label : {m_ui->labelDBeforeSize, m_ui->labelDAfterSize, m_ui->labelSingleSize})
        label->setText(QString());

    m_firstImageProcessed = false;
    m_firstPreviewFlushed = false;
    m_openErrorShown = false;
    // Going through setActionAllowed records the setting, so Close stays off when all controls are
    // later re-enabled.
    setActionAllowed(m_ui->action_Close, false);

    for (QWidget* view : m_graphicsViews)
        static_cast<CBaseGraphicsView*>(view)->doResetBeforeOpen();
    m_beforeScene->doResetBeforeOpen();
    m_afterScene->doResetBeforeOpen();
    resetNavigationBeforeOpen();

    // A missing engine is simply skipped here.
    if (IProcessEngine* processEngine = engine())
        processEngine->resetBeforeOpen();
    moduleHost()->resetBeforeImageOpen();
    m_shownToolPaneId.clear();
    CUndoController::instance()->resetUndoStack();
    // After the engine's reset: the end of a render that ran until then
    // reports the changes of the picture being closed.
    setPictureChanged(false);
    onCorrectionOrModuleStateIsChanged();

    setWindowTitle(g_appTitle);
    // Through setupControlsState this turns off Save As, Close, rotation and snapshots, and makes
    // recall unavailable.
    setupControlsState(false);
}

void CMainWindow::showRecentFilesPage()
{
    // The view-mode actions are recorded as disallowed, not just disabled, so they stay off when
    // the controls come back.
    setActionAllowed(m_ui->actionViewSingle, false);
    setActionAllowed(m_ui->actionViewDouble, false);
    m_ui->stackedWidget->setCurrentWidget(m_ui->recentFilesPage);
}

// None and NotWritten fall through to the general permission text.
QString CMainWindow::saveFailureText(SaveFailures::SaveFailure failure)
{
    switch (failure) {
    case SaveFailures::PictureTooLargeForJpeg:
        return tr("The picture is too large for a JPEG file, which allows at most 65,500 pixels on a side. Please "
                  "save it as TIFF.");
    case SaveFailures::ProfileTooLargeForJpeg:
        return tr("The picture's colour profile is too large for a JPEG file. Please save it as TIFF.");
    case SaveFailures::None:
    case SaveFailures::NotWritten:
        break;
    }
    return tr("The file could not be saved. Please check that you have the required permissions.");
}

// In standalone mode the format is chosen by name: a JPEG name gives JPEG and asks for a quality,
// and any other name gives TIFF and asks for its options. Cancelling either dialog returns false
// with no message. In other modes the defaults below are passed with the format left unknown.
bool CMainWindow::doSaveFile(const QString& path, int saveFormat)
{
    if (path.isEmpty()) {
        CMessageBox::warning(this, g_appTitle, saveFailureText(SaveFailures::NotWritten), QMessageBox::Ok);
        return false;
    }
    // These defaults are used as they are outside standalone mode.
    int quality = 100;
    bool compress = false;
    bool convert = false;
    Orvo::FileFormat kind = Orvo::kFileFormatUnknown;
    if (application()->getAppMode() == Standalone) {
        if (hasJpegName(path)) {
            kind = Orvo::kFileFormatJPEG;
            if (!CFileSaveDialog::askJpegOptions(this, quality))
                return false;
        } else {
            kind = Orvo::kFileFormatTIFF;
            if (!CFileSaveDialog::askTiffOptions(this, isHighBitDepthImageFile(openedFilePath()), compress, convert,
                                                 saveFormat))
                return false;
        }
    }
    // The synchronous save waits for a save already under way first, so the
    // answer awaited here is this save's own.
    if (!engine()->saveOpenedFileSync(path, quality, compress, convert, kind)) {
        // A picture closed during the save (its whole decode failed) was reported as it closed.
        if (engine()->isPictureLoaded())
            CMessageBox::warning(this, g_appTitle, saveFailureText(engine()->lastSaveFailure()), QMessageBox::Ok);
        return false;
    }
    // imageSaved is emitted only after a successful save.
    emitImageSaved(path);
    return true;
}

void CMainWindow::emitImageSaved(const QString& path)
{
    // The format is named by the path's ending, so any non-JPEG name is reported as TIFF, matching
    // doSaveFile's choice in standalone mode.
    emit imageSaved(fileFormatName(hasJpegName(path) ? Orvo::kFileFormatJPEG : Orvo::kFileFormatTIFF));
}

// Hands the corrected picture back to Photoshop. It first probes the waiting socket; if no
// connection is made within the timeout, it offers a save to file. On success it stores the
// serialized window state and the pixels in the application and makes the current dictionary the
// save dictionary.
bool CMainWindow::doSaveImageToPS()
{
    QLocalSocket socket;
    socket.connectToServer(ORVO_lmrv2::PhotoshopDataStructure::waitingSocketPath(), QIODevice::ReadWrite);
    if (!socket.waitForConnected(kPhotoshopProbeTimeoutMs)) {
        if (CMessageBox::yesNoMessage(this, g_appTitle,
                                      tr("Photoshop has been crashed. Would you like to save image to the file?"),
                                      QMessageBox::No)
            == QMessageBox::Yes)
            saveOpenedFileAs(-1);
        // Returns false even when the user chose to save to a file instead.
        return false;
    }
    // The connection serves only as a probe and is closed, waiting if needed, before the picture
    // is processed.
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kPhotoshopProbeTimeoutMs);

    // A hand-back without pixels would end the run as a success and lose the
    // user's work: it fails here and the window stays with its edits.
    const PixelDataPtr result = engine()->processOpenedImageForPS();
    if (!result) {
        CMessageBox::warning(this, g_appTitle, tr("The corrected picture could not be handed back to Photoshop."),
                             QMessageBox::Ok);
        return false;
    }
    // The window state is serialized into an in-memory buffer whose bytes go to the application
    // alongside the pixels.
    QBuffer recorded;
    recorded.open(QIODevice::ReadWrite);
    writeVariantMapToDevice(getWindowState(), &recorded);
    application()->setRecordedFilterSettings(recorded.data());
    application()->setResultPixelData(result);
    engine()->setCurrentDictionaryAsSaveDictionary();
    return true;
}

// When allControls or enabled is set, it blocks navigation while disabled, toggles the main
// widgets, and sets each action except undo and redo to enabled and its recorded allowance (true
// when none is recorded). With both false, only the menu bar is disabled. Enabling also activates
// the window and gives focus back.
void CMainWindow::doSetControlsEnabled(bool allControls, bool enabled)
{
    if (allControls || enabled) {
        setNavigationBlocked(!enabled);
        for (QWidget* control : {static_cast<QWidget*>(m_ui->settingsWidget), static_cast<QWidget*>(m_ui->stackedWidget),
                                 static_cast<QWidget*>(m_ui->menuBar), static_cast<QWidget*>(m_ui->toolBar)})
            control->setEnabled(enabled);
        // Undo and redo follow the undo stack alone; the commands that depend
        // on the picture come back only as far as its state allows.
        m_actionsOff = !enabled;
        for (QAction* action : actions()) {
            if (action != m_ui->actionUndo && action != m_ui->actionRedo)
                action->setEnabled(enabled && m_actionAllowed.value(action, true));
        }
        // The tool bar's own copies of menu commands are not the window's actions.
        for (auto entry = m_actionAllowed.cbegin(); entry != m_actionAllowed.cend(); ++entry)
            entry.key()->setEnabled(enabled && entry.value());
    }
    // The menu bar follows enabled on every call, including the partial one.
    m_ui->menuBar->setEnabled(enabled);
    if (enabled) {
        activateWindow();
        // Focus returns to the widget that held it, or otherwise to the window.
        if (QWidget* focus = QApplication::focusWidget())
            focus->setFocus();
        else
            setFocus();
    }
}

// Records the allowance and then applies it against m_actionsOff. An action allowed while controls
// are off stays disabled, and the recorded value takes effect at the next enable.
void CMainWindow::setActionAllowed(QAction* action, bool allowed)
{
    m_actionAllowed.insert(action, allowed);
    action->setEnabled(allowed && !m_actionsOff);
}

void CMainWindow::setupControlsState(bool pictureOpened)
{
    for (QAction* action : {m_ui->actionSave_As, m_ui->action_Close, m_ui->actionToolBarSaveAs, m_ui->actionRotate_Left,
                            m_ui->actionRotate_Right})
        setActionAllowed(action, pictureOpened);
    // Snapshots follow whether a picture is open.
    setTakeSnapshotAllowed(pictureOpened);
    // Recall is offered only while there is a snapshot to recall.
    if (pictureOpened)
        updateRecallFromFile();
    else
        setRecallAvailable(false, QDateTime());
}

void CMainWindow::setPictureChanged(bool changed)
{
    m_pictureChanged = changed;
    // While a tool is open its changes are not applied yet: nothing to save.
    const bool saveAllowed = changed && moduleHost()->currentCorrectionId() == CorrectionId::Empty;
    setActionAllowed(m_ui->action_Save, saveAllowed);
    m_ui->saveButton->setEnabled(saveAllowed);
    // Snapshots remain allowed while a tool is active, even with nothing to save.
    setTakeSnapshotAllowed(saveAllowed || m_toolActive);
}

void CMainWindow::changeCaption(const QString& text)
{
    const ApplicationMode mode = application()->getAppMode();
    // In Photoshop or Aperture mode the title is always the product name and text is ignored.
    setWindowTitle(mode == Photoshop || mode == Aperture ? QString::fromLatin1(ORVO_lmrv2::kProductName) : text);
}

// Returns false without asking when no picture is loaded or processing is active. When corrections
// exist, the user must confirm, and then every tool is reset and closed before rotating. A true
// result means the quarter turn was requested.
bool CMainWindow::doImageRotation(bool right)
{
    IProcessEngine* processEngine = engine();
    if (!processEngine->isPictureLoaded() || processEngine->isProcessingActive())
        return false;
    if (processEngine->isAnyCorrectionApplyed(true)) {
        if (!CMessageBox::rotateQuestion(this, g_appTitle,
                                         tr("All your corrections will be reset. Do you want to rotate image?")))
            return false;
        moduleHost()->makeAction(CorrectionId::Empty, UserActivity::ResetAndCloseAllTools, QString());
    }
    processEngine->rotateImageFromCurrentState(right ? RotationDirections::QuarterTurnRight
                                                     : RotationDirections::QuarterTurnLeft);
    return true;
}

void CMainWindow::onRotateLeft()
{
    // The undo step is created only when the rotation went ahead.
    if (doImageRotation(false))
        CUndoController::instance()->createUndoCommand(tr("Image is rotated to Left"));
}

void CMainWindow::onRotateRight()
{
    if (doImageRotation(true))
        CUndoController::instance()->createUndoCommand(tr("Image is rotated to Right"));
}

void CMainWindow::onRecentFileClick(const QString& path)
{
    saveOldAndOpenNewFile(path);
}

void CMainWindow::on_actionAbout_triggered()
{
    // Only one About dialog exists at a time; a second trigger shows, activates and raises the
    // open one.
    if (m_aboutDialog) {
        m_aboutDialog->show();
        m_aboutDialog->activateWindow();
        m_aboutDialog->raise();
        return;
    }
    m_aboutDialog = new ORVO_lmrv2::CAboutDlg(this);
    // The dialog deletes itself on close, and finished clears the pointer, so the next trigger
    // builds a new dialog.
    m_aboutDialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_aboutDialog, &QDialog::finished, this, &CMainWindow::onAboutDlgClosed);
    m_aboutDialog->myExec();
}

void CMainWindow::onAboutDlgClosed()
{
    m_aboutDialog = nullptr;
}

void CMainWindow::onOnlineUserGuide()
{
    // Each help command opens its redirect page through the desktop's default URL handler.
    QDesktopServices::openUrl(QUrl(ORVO_lmrv2::getWebRedirectUrl(ORVO_lmrv2::SupportPage, true)));
}

void CMainWindow::onGettingStarted()
{
    QDesktopServices::openUrl(QUrl(ORVO_lmrv2::getWebRedirectUrl(ORVO_lmrv2::AcademyPage, true)));
}

void CMainWindow::onVisitWebSite()
{
    QDesktopServices::openUrl(QUrl(ORVO_lmrv2::getWebRedirectUrl(ORVO_lmrv2::HomePage, true)));
}

void CMainWindow::onPreferences()
{
    // The action or the button that opened the dialog stays quiet while it runs.
    const QSignalBlocker blockTrigger(sender());
    // The dialog runs window-modal. Afterwards, whatever the outcome, each view reloads its grid
    // overlay settings and the image-size display setting is reapplied.
    CPreferencesDlg dialog(this);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.exec();
    for (QWidget* view : m_graphicsViews)
        static_cast<CBaseGraphicsView*>(view)->reloadGridOverlayParams();
    onShowImageSizePropertyIsChanged();
}
