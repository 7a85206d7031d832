// The main window's answers to the engine: controls off while a render runs,
// the first render of a new picture, render errors, the picture-size labels,
// and the few slots test scripts call.

#include "mainWindow.h"

#include "ui_mainWindow.h"

#include "baseApplication.h"

#include "baseStandaloneApplication/globalStrings.h"
#include "interfaces/IProcessEngine.h"
#include "baseImageView/baseGraphicsScene.h"
#include "undo/undoController.h"
#include "utilsDll/logging.h"
#include "utilsDll/messageBox.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"
#include "utilsDll/sizeTexts.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QResizeEvent>

using ORVO_lmrv2::CMessageBox;

namespace {

// Flipped by every toggle of the grid; the action's text follows it.
bool s_gridOverlayTextShown = false;

bool showImageSize()
{
    return ORVO_lmrv2::getSettingsValue(ORVO_lmrv2::kShowImageSizeKey, ORVO_lmrv2::kShowImageSizeDefault).toBool();
}

} // namespace

void CMainWindow::onStartImageProcessing()
{
    setControlsEnabled(false, false);
}

void CMainWindow::onFinishImageProcessing()
{
    setControlsEnabled(false, true);
    setPictureChanged(engine()->isPictureChanged());
    if (m_firstImageProcessed)
        return;
    updateRecallFromFile();
    // The corrected picture's first render is where the modules set the new
    // picture up (the crop sends the picture's own ratio, every panel shows
    // the reset modules): the picture is taken in once both views have theirs.
    if (!m_beforeScene->isFirstLoResImageReceived() || !m_afterScene->isFirstLoResImageReceived())
        return;
    m_ui->settingsWidget->setEnabled(true);
    onFirstRenderForNavigation();
    m_firstImageProcessed = true;
    // The history starts with the opened picture's whole state.
    CUndoController* undo = CUndoController::instance();
    undo->resetUndoStack();
    undo->createUnnamedUndoCommand();
    setFocus();
}

void CMainWindow::onImageProcessingError(int)
{
    if (m_firstImageProcessed) {
        const bool exifMissing =
            CUndoController::instance()->undoStack()->undoText() == QLatin1String("Activate auto distortion correction");
        CMessageBox::critical(this, g_appTitle,
                              exifMissing ? tr("Orvo Lumaro cannot find the EXIF data it needs in this file. It is "
                                               "probably not the original image file.")
                                          : tr("Perspective correction cannot be applied from current anchor points "
                                               "location"),
                              QMessageBox::Ok);
        // The step that led to the failed render is taken back.
        CUndoController::instance()->removeLastStep();
        return;
    }
    if (m_openErrorShown)
        return;
    m_openErrorShown = true;
    CMessageBox::critical(this, g_appTitle, tr("Sorry, file could not be opened"), QMessageBox::Ok);
    closeOpenedFile();
}

void CMainWindow::onInitialImageSizeChanged(QSize size)
{
    m_initialImageSize = size;
    updateImageSizeLabels();
}

void CMainWindow::updateImageSizeLabels()
{
    if (m_initialImageSize.isEmpty() || m_resultImageSize.isEmpty()) {
        for (QLabel* label : {m_ui->labelDBeforeSize, m_ui->labelDAfterSize, m_ui->labelSingleSize})
            label->setText(QString());
        return;
    }
    m_ui->labelDBeforeSize->setText(ORVO_lmrv2::sizeToString(m_initialImageSize));
    const QString after =
        ORVO_lmrv2::sizeToString(m_afterViewShowsInitialScene ? m_initialImageSize : m_resultImageSize);
    m_ui->labelDAfterSize->setText(after);
    m_ui->labelSingleSize->setText(after);
}

void CMainWindow::onShowImageSizePropertyIsChanged()
{
    const bool shown = showImageSize();
    for (QWidget* row : {m_ui->widgetDAfterSize, m_ui->widgetDBeforeSize, m_ui->widgetSingleSize})
        row->setVisible(shown);
    layOutDoubleViewPage(m_ui->widgetGVBefore);
    layOutDoubleViewPage(m_ui->widgetGVAfter);
    updateImageSizeLabels();
    emit updateCropSizeLabelUnits();
}

// The two views of the double view are not in a layout: each fills its page
// above its size row, which counts only while picture sizes are shown.
void CMainWindow::layOutDoubleViewPage(QWidget* page)
{
    const bool before = page == m_ui->widgetGVBefore;
    QWidget* view = before ? static_cast<QWidget*>(m_ui->graphicsViewDBefore)
                           : static_cast<QWidget*>(m_ui->graphicsViewDAfter);
    QWidget* sizeRow = before ? m_ui->widgetDBeforeSize : m_ui->widgetDAfterSize;
    const int rowHeight = showImageSize() ? sizeRow->height() : 0;
    view->setGeometry(0, 0, page->width(), page->height() - rowHeight);
    sizeRow->setGeometry(0, view->height(), page->width(), sizeRow->height());
}

void CMainWindow::onToggleGridOverlay()
{
    s_gridOverlayTextShown = !s_gridOverlayTextShown;
    m_ui->actionGridOverlay->setText(s_gridOverlayTextShown ? tr("Hide Grid overlay") : tr("Show Grid overlay"));
}

bool CMainWindow::event(QEvent* event)
{
    const bool handled = CBaseMainWindow::event(event);
    // What was painted has just been flushed to the screen: the moment the user sees the picture.
    if (event->type() == QEvent::UpdateRequest && !m_firstPreviewFlushed && m_afterScene
        && m_afterScene->isFirstLoResImageReceived()) {
        m_firstPreviewFlushed = true;
        LOG_DEBUG("First preview flushed to the screen");
    }
    return handled;
}

bool CMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched == m_ui->settingsExpandCollapseButton
        && isActiveWindow())
        onPinUnpinDockWidget();
    if (event->type() == QEvent::Resize && (watched == m_ui->widgetGVBefore || watched == m_ui->widgetGVAfter))
        layOutDoubleViewPage(static_cast<QWidget*>(watched));
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && isActiveWindow()) {
        if (takeSpaceBar(static_cast<QKeyEvent*>(event)))
            return true;
        forwardKeyToAfterView(event);
    }
    return CBaseMainWindow::eventFilter(watched, event);
}

int CMainWindow::getAppStartupTime()
{
    return application()->getStartTime().msecsTo(m_firstShowTime);
}

bool CMainWindow::isSaveEnabled()
{
    return m_ui->saveButton->isEnabled();
}
