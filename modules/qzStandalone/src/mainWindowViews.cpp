// The main window's preview: the before and the after scene the engine
// renders into, the three views that show them, the comparison switch of the
// after views, the picture sizes they report, and clicks on the empty area.

#include "mainWindow.h"

#include "ui_mainWindow.h"

#include "baseApplication.h"

#include "baseImageView/baseGraphicsScene.h"
#include "correctionModuleHost/correctionModuleHost.h"
#include "interfaces/IProcessEngine.h"
#include "processEngine/processEngine.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Halo positions given to setHaloPosition: the before view is left of the pair, the double after
// view is right of it, and the single view stands alone.
enum HaloPosition { LeftOfPair = 0, RightOfPair = 1, Single = 2 };

} // namespace

// Both after views share one after scene and the before view has its own. The after scene's rect
// change supplies the result size for the labels.
void CMainWindow::initGraphicsViews()
{
    m_afterScene = new CBaseGraphicsScene(false, this);
    connect(m_afterScene, &QGraphicsScene::sceneRectChanged, this, &CMainWindow::onAfterSceneRectChanged);
    m_beforeScene = new CBaseGraphicsScene(true, this);

    Ui::MainWindow& ui = *m_ui;
    ui.graphicsViewDAfter->setAndConnectScene(m_afterScene);
    ui.graphicsViewSingle->setAndConnectScene(m_afterScene);
    ui.graphicsViewDBefore->setAndConnectScene(m_beforeScene);
    ui.graphicsViewDAfter->setHaloPosition(RightOfPair);
    ui.graphicsViewSingle->setHaloPosition(Single);
    ui.graphicsViewDBefore->setHaloPosition(LeftOfPair);

    // Each after view gets the before scene as its other scene, which its comparison switch shows
    // in place of its own.
    ui.graphicsViewDAfter->setOtherScene(m_beforeScene);
    ui.graphicsViewSingle->setOtherScene(m_beforeScene);
    ui.graphicsViewDBefore->setInitial(true);
    ui.graphicsViewDBefore->setShowBeforeAfterLabel(true);
    ui.graphicsViewDAfter->setShowBeforeAfterLabel(true);
    m_graphicsViews = {ui.graphicsViewSingle, ui.graphicsViewDAfter, ui.graphicsViewDBefore};

    const QList<QPair<CShadowPage*, CBaseGraphicsView*>> pages = {{ui.page_3, ui.graphicsViewSingle},
                                                                  {ui.widgetGVAfter, ui.graphicsViewDAfter},
                                                                  {ui.widgetGVBefore, ui.graphicsViewDBefore}};
    // Each shadow page repaints whenever its view reports a change of its visible rect.
    for (const auto& page : pages) {
        page.first->setView(page.second);
        CShadowPage* shadowPage = page.first;
        connect(page.second, &CBaseGraphicsView::visibleRectChanged, shadowPage, [shadowPage] { shadowPage->update(); });
    }

    CProcessEngine* processEngine = engineObject();
    for (CBaseGraphicsView* view : {static_cast<CBaseGraphicsView*>(ui.graphicsViewDBefore),
                                    static_cast<CBaseGraphicsView*>(ui.graphicsViewDAfter),
                                    static_cast<CBaseGraphicsView*>(ui.graphicsViewSingle)}) {
        connect(view, &CBaseGraphicsView::mousePressSignal, this, &CMainWindow::onMousePressInView);
        connect(view, &CBaseGraphicsView::mouseReleaseSignal, this, &CMainWindow::onMouseReleaseInView);
        // The engine's start and finish signals are connected only when engineObject returns an
        // object.
        if (processEngine) {
            connect(processEngine, &CProcessEngine::processingStarted, view, &CBaseGraphicsView::onProcessingStarted);
            connect(processEngine, &CProcessEngine::processingFinished, view, &CBaseGraphicsView::onProcessingFinished);
        }
    }
    // Only the two after views report comparison switches; they keep m_afterViewShowsInitialScene
    // current for updateImageSizeLabels.
    for (CBeforeAfterView* view : {ui.graphicsViewSingle, ui.graphicsViewDAfter}) {
        connect(view, &CBeforeAfterView::switchedToThisScene, this, &CMainWindow::onAfterViewIsSwithedToThisScene);
        connect(view, &CBeforeAfterView::switchedToOtherScene, this, &CMainWindow::onAfterViewIsSwithedToOtherScene);
    }
}

void CMainWindow::initializeViews()
{
    IProcessEngine* processEngine = engine();
    CCorrectionModuleHost* host = moduleHost();
    // The before view's initialize takes no module host, unlike the two after views.
    m_ui->graphicsViewDBefore->initialize(false, this, processEngine);
    m_ui->graphicsViewDAfter->initialize(false, host, this, processEngine);
    m_ui->graphicsViewSingle->initialize(false, host, this, processEngine);
}

// Keys go to the after view that onViewSingle or onViewDouble made current. eventFilter passes
// only key presses and releases, so anything that is not a press is handled as a release.
void CMainWindow::forwardKeyToAfterView(QEvent* event)
{
    if (!m_currentAfterView || !isActiveWindow())
        return;
    auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::KeyPress)
        m_currentAfterView->onKeyPressEvent(key);
    else
        m_currentAfterView->onKeyReleaseEvent(key);
}

void CMainWindow::onAfterSceneRectChanged(const QRectF& rect)
{
    // The scene rect is rounded to whole pixels to give the result size.
    m_resultImageSize = rect.toRect().size();
    updateImageSizeLabels();
}

void CMainWindow::onAfterViewIsSwithedToOtherScene()
{
    // The other scene is the before picture, so the after labels show the initial size.
    m_afterViewShowsInitialScene = true;
    updateImageSizeLabels();
}

void CMainWindow::onAfterViewIsSwithedToThisScene()
{
    m_afterViewShowsInitialScene = false;
    updateImageSizeLabels();
}

void CMainWindow::onCEParamsChanged()
{
    // Until a view mode has been chosen there is no current after view, and the double after view
    // is used instead.
    CBeforeAfterView* view = m_currentAfterView ? m_currentAfterView.data() : m_ui->graphicsViewDAfter;
    view->emitVisibleRectChanged(true);
}

void CMainWindow::onMousePressInView(QMouseEvent* event, IViewInterface*)
{
    // The flag is set on every press and cleared by the release slot, or at once when the press
    // opens a file.
    m_mousePressedInView = true;
    IProcessEngine* processEngine = engine();
    // A click on the empty picture area opens a file.
    if (processEngine && !processEngine->isPictureLoaded() && application()->getAppMode() == Standalone
        && event->button() == Qt::LeftButton) {
        event->accept();
        saveOldAndOpenNewFile(QString());
        m_mousePressedInView = false;
    }
}

void CMainWindow::onMouseReleaseInView(QMouseEvent*, IViewInterface*)
{
    m_mousePressedInView = false;
}
