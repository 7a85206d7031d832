// The main window's navigation: the one zoom of all views with its tool bar
// widgets, the hand tool with the space bar that lends it, the loupe, and
// which navigation tool a point-based correction tool gives back.

#include "mainWindow.h"

#include "ui_mainWindow.h"

#include "baseImageView/baseGraphicsScene.h"
#include "handTool/handTool.h"
#include "interfaces/correctionIds.h"
#include "loupeTool/loupeWidget.h"
#include "processEngine/processEngine.h"
#include "zoomController/zoomController.h"
#include "zoomController/zoomWidgets.h"

#include <QKeyEvent>
#include <QToolBar>

namespace {

// Which navigation tool to give back when the open correction tool closes.
enum ToolToRestore { RestoreHandTool = 0, RestorePointerTool = 1, RestoreNothing = 2 };

// The corrections whose tools are dragged by their points: the pointer must
// reach the points, so the hand tool steps aside while they are open.
bool isPointBasedCorrection(const QString& id)
{
    return id == CorrectionId::Keystoning || id == CorrectionId::Horizon || id == CorrectionId::Crop;
}

} // namespace

void CMainWindow::initNavigation()
{
    Ui::MainWindow& ui = *m_ui;
    IProcessEngine* processEngine = engine();

    // The after view of the pair follows the before view and never leads.
    CZoomController* zoom = CZoomController::instance();
    zoom->setApplication(processEngine);
    zoom->addView(ui.graphicsViewSingle, false);
    zoom->addView(ui.graphicsViewDBefore, false);
    zoom->addView(ui.graphicsViewDAfter, true);

    CHandTool* hand = CHandTool::instance();
    hand->setApplication(processEngine);
    hand->setActions(ui.actionHandTool, ui.actionFastPreview);
    for (CBaseGraphicsView* view : {static_cast<CBaseGraphicsView*>(ui.graphicsViewSingle),
                                    static_cast<CBaseGraphicsView*>(ui.graphicsViewDBefore),
                                    static_cast<CBaseGraphicsView*>(ui.graphicsViewDAfter)}) {
        hand->addView(view);
        connect(view, &CBaseGraphicsView::moveCentersToPointOfScene, hand, &CHandTool::onMoveCentersToPointOfScene);
    }
    initLoupe();
}

void CMainWindow::initLoupe()
{
    Ui::MainWindow& ui = *m_ui;
    CLoupeWidget* loupe = ui.loupeWidget;
    loupe->setBeforeScene(m_beforeScene);
    loupe->setAfterScene(m_afterScene);
    loupe->connectToView(ui.graphicsViewDAfter);
    loupe->connectToView(ui.graphicsViewSingle);
    loupe->connectToView(ui.graphicsViewDBefore);
    if (CProcessEngine* processEngine = engineObject()) {
        connect(processEngine, &CProcessEngine::loupeResultImageProcessed, loupe, &CLoupeWidget::onLoupeImageProcessed);
        connect(processEngine, &CProcessEngine::loupeInitialImageProcessed, loupe, &CLoupeWidget::onLoupeImageProcessed);
        connect(loupe, &CLoupeWidget::processLoupeRect, processEngine, &CProcessEngine::processLoupeRect);
        connect(processEngine, &CProcessEngine::transformOutParamsChanged, loupe,
                &CLoupeWidget::onTransformOutParamsChanged);
    }
    connect(this, &CMainWindow::toolStateIsChanged, loupe, &CLoupeWidget::onToolStateIsChanged);
    CHandTool* hand = CHandTool::instance();
    connect(hand, &CHandTool::handToolActivated, loupe, &CLoupeWidget::onEnterHandTool);
    connect(hand, &CHandTool::handToolDeactivated, loupe, &CLoupeWidget::onLeaveHandTool);
}

void CMainWindow::addZoomBoxToToolBar()
{
    CZoomController* zoom = CZoomController::instance();
    m_ui->toolBar->addWidget(zoom->zoomComboWidget());
    connect(zoom, &CZoomController::zoomChanged, this, &CMainWindow::updateCropSizeLabelUnits);
    connect(m_ui->actionZoom_Default, &QAction::triggered, zoom, &CZoomController::onZoomDefault);
    connect(m_ui->actionFit, &QAction::triggered, zoom, &CZoomController::onFit);

    // Letters typed into the zoom box reach the window's commands instead.
    Ui::MainWindow& ui = *m_ui;
    CZoomComboBox* box = zoom->zoomComboBox();
    connect(box, &CZoomComboBox::fullScreenAction, ui.actionFull_Screen, &QAction::trigger);
    connect(box, &CZoomComboBox::fastPreviewAction, ui.actionFastPreview, &QAction::trigger);
    connect(box, &CZoomComboBox::handToolAction, ui.actionHandTool, &QAction::trigger);
    connect(box, &CZoomComboBox::toggleGridOverlayAction, ui.actionToggleGridOverlay, &QAction::trigger);
    connect(box, &CZoomComboBox::cropAction, ui.actionCrop, &QAction::trigger);
    connect(box, &CZoomComboBox::undoAction, ui.actionUndo, &QAction::trigger);
    connect(box, &CZoomComboBox::redoAction, ui.actionRedo, &QAction::trigger);
}

void CMainWindow::addZoomSliderToToolBar()
{
    m_ui->toolBar->addWidget(CZoomController::instance()->zoomSliderWidget());
}

void CMainWindow::resetNavigationBeforeOpen()
{
    m_ui->loupeWidget->resetBeforeOpen();
    CZoomController* zoom = CZoomController::instance();
    zoom->onFit();
    zoom->resetRememberedZoom();
    // No drag until the new picture's first render is in.
    CHandTool::instance()->setBlocked(true);
}

void CMainWindow::onFirstRenderForNavigation()
{
    CHandTool::instance()->setBlocked(false);
    m_ui->loupeWidget->showInitialScene();
}

void CMainWindow::setNavigationBlocked(bool blocked)
{
    CHandTool::instance()->setBlocked(blocked);
}

bool CMainWindow::isHandToolActive()
{
    return CHandTool::instance()->isHandToolActive();
}

bool CMainWindow::takeSpaceBar(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Space)
        return false;
    // A button held in a view belongs to what it started: the bar lends the
    // hand only before a press, and takes back a hand it lent.
    if (m_mousePressedInView && !m_spaceHandActive)
        return false;
    CHandTool* hand = CHandTool::instance();
    const bool handWasActive = hand->isHandToolActive();
    hand->onSpacebarEvent(event);
    // Only a hand the bar itself lent counts: a hand the user chose and left
    // since must not let the bar act while a button is held.
    if (!event->isAutoRepeat())
        m_spaceHandActive = event->type() == QEvent::KeyPress
                            && (m_spaceHandActive || !handWasActive) && hand->isHandToolActive();
    return true;
}

void CMainWindow::handOverNavigationTool(const QString& correction)
{
    if (!isPointBasedCorrection(correction)) {
        restoreNavigationTool();
        return;
    }
    CHandTool* hand = CHandTool::instance();
    if (hand->isHandToolActive()) {
        m_toolToRestore = RestoreHandTool;
        hand->onFastPreview();
    } else {
        m_toolToRestore = RestorePointerTool;
    }
}

void CMainWindow::restoreNavigationTool()
{
    if (m_toolToRestore == RestoreHandTool)
        CHandTool::instance()->onHandTool();
    else if (m_toolToRestore == RestorePointerTool)
        CHandTool::instance()->onFastPreview();
    m_toolToRestore = RestoreNothing;
}
