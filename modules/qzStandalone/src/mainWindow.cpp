/*
 * Concrete main window: builds the UI from the designer form, connects the process engine's
 * signals to the window and to the undo controller, sets up corrections, views and docks, and
 * registers its parts with the scripting harness. Plugin mode starts in the single view with
 * recent images hidden. Standalone mode starts on the recent files page with both view layout
 * actions disabled. Engine access goes through the application's process engine, cast to
 * CProcessEngine where its signals are needed.
 */
#include "mainWindow.h"

#include "ui_mainWindow.h"

#include "baseApplication.h"

#include "baseUIPanelWidget/outsidePanelWidget.h"
#include "correctionModuleHost/correctionModuleHost.h"
#include "performanceLogger/performanceLogger.h"
#include "processEngine/processEngine.h"
#include "qzBaseCorrection/baseCorrectionSettings.h"
#include "undo/undoController.h"
#include "recentFiles/recentFiles.h"
#include "utilsDll/appLook.h"
#include "utilsDll/logging.h"
#include "utilsDll/messageBox.h"
#include "utilsDll/nativeDialogs.h"
#include "utilsDll/scripting.h"
#include "utilsDll/sharedConstants.h"

#include "caf/cafModulesManager.h"

#include <QApplication>
#include <QPointer>

CMainWindow::CMainWindow(CBaseApplication* application, QWidget* parent)
    : CBaseMainWindow(application, parent), m_ui(new Ui::MainWindow)
{
    TRACE_SCOPE;
    // setupUi must run first, because every later step reaches its widgets through m_ui.
    m_ui->setupUi(this);
    initDockTitleButtons();

    // The recent files list is created before the page widget is given it and before
    // initRecentFiles hooks it to the menu.
    m_recentFiles = new CRecentFiles(this, this);
    m_ui->recentFilesWidget->setRecentFilesProvider(m_recentFiles);
    // The page's open request runs the full open path with its save prompt; qOverload picks the
    // slot without a path, which shows the open dialog.
    connect(m_ui->recentFilesWidget, &CRecentFilesWidget::openOtherFile, this,
            qOverload<>(&CBaseMainWindow::saveOldAndOpenNewFile));

    m_ui->bottomToolBar->hide();
    m_ui->correctionToolPane->setProperty("isPluginMode", application->isPluginMode());
    setupActions();

    setAcceptDrops(true);
    setWindowTitle(QString::fromLatin1(ORVO_lmrv2::kProductName));
    m_ui->correctionToolPane->hide();
    initFullScreenButton();
    // An application-wide filter: it sees events for every object until the destructor removes it.
    qApp->installEventFilter(this);
    loadViewBackground();
    initGraphicsViews();
    connectProcessEngine();
    initCorrections();
    initializeViews();
    initNavigation();
    initRecentFiles();
    initViewToolBar();
    initDockWidgets();
    initUpdateCheck();

    ORVO_lmrv2::setCustomStyleSheet(this, false, QString());
    onShowImageSizePropertyIsChanged();
    // Scripting comes last among the setup steps, because it registers whatever panels, correction
    // modules and settings widgets exist at that moment.
    initScripting();

    // In plugin mode one view is shown at once; in standalone mode both layout actions are
    // disallowed and the recent files page is shown.
    if (application->isPluginMode()) {
        onViewSingle();
    } else {
        setActionAllowed(m_ui->actionViewSingle, false);
        setActionAllowed(m_ui->actionViewDouble, false);
        m_ui->stackedWidget->setCurrentWidget(m_ui->recentFilesPage);
    }
}

CMainWindow::~CMainWindow()
{
    // Removes the application-wide filter installed in the constructor before the form is deleted.
    qApp->removeEventFilter(this);
    delete m_ui;
}

IProcessEngine* CMainWindow::engine() const
{
    return getApplicationProcessEngine();
}

CProcessEngine* CMainWindow::engineObject() const
{
    IProcessEngine* processEngine = engine();
    // Null when there is no engine or when its QObject is not a CProcessEngine, so callers must
    // check the result.
    return processEngine ? qobject_cast<CProcessEngine*>(processEngine->getQObject()) : nullptr;
}

void CMainWindow::connectProcessEngine()
{
    CProcessEngine* processEngine = engineObject();
    // Without an engine, none of the signals below is connected.
    ASSERT_X_RETURN(processEngine, "no process engine");
    connect(processEngine, &CProcessEngine::processingStarted, this, &CMainWindow::onStartImageProcessing);
    connect(processEngine, &CProcessEngine::processingError, this, &CMainWindow::onImageProcessingError);
    connect(processEngine, &CProcessEngine::processingFinished, this, &CMainWindow::onFinishImageProcessing);
    connect(processEngine, &CProcessEngine::initialImageSizeChanged, this, &CMainWindow::onInitialImageSizeChanged);
    connect(processEngine, &CProcessEngine::ceParamsChanged, this, &CMainWindow::onCEParamsChanged);
    connect(processEngine, &CProcessEngine::wholePictureLoaded, this, &CMainWindow::onWholePictureLoaded);
    // The engine's transform output signal goes straight to the undo controller's
    // onUpdateLastCommand, not through the window.
    connect(processEngine, &CProcessEngine::trasformOutParamsSignalWasSent, CUndoController::instance(),
            &CUndoController::onUpdateLastCommand);
    // The previews are shown on the screen the window is on, also after it moved to another.
    processEngine->setPreviewScreenSource(
        [window = QPointer<CMainWindow>(this)] { return window ? window->screen() : nullptr; });
}

void CMainWindow::initRecentFiles()
{
    // In plugin mode the recent images action is both disallowed and hidden, and the recent files
    // menu is never connected.
    if (application()->isPluginMode()) {
        setActionAllowed(m_ui->actionRecent_images, false);
        m_ui->actionRecent_images->setVisible(false);
        return;
    }
    connect(m_recentFiles, &CRecentFiles::openFile, this, &CMainWindow::onRecentFileClick);
    m_recentFiles->setMenuAction(m_ui->actionRecent_images);
    m_ui->actionRecent_images->setMenu(m_recentFiles);
}

void CMainWindow::initScripting()
{
    const QSharedPointer<ORVO_lmrv2::CScripting> harness = ORVO_lmrv2::CScripting::getInstance();
    // The end of a test script closes the window through the normal closeEvent, which accepts at
    // once if the window is already hidden.
    connect(harness.data(), &ORVO_lmrv2::CScripting::testFinished, this, &QWidget::close);
    connect(harness.data(), &ORVO_lmrv2::CScripting::createUndoCommandForSlider, this,
            &CMainWindow::scriptSliderUndoHelper);
    ORVO_lmrv2::CMessageBox::initializeScripting();

    // Scripts reach each object by the name given here: panels and settings widgets by objectName,
    // and correction modules by id.
    harness->makeObjectScriptable(QStringLiteral("mainWindow"), this);
    // The engine is registered only when one exists.
    if (IProcessEngine* processEngine = engine())
        harness->makeObjectScriptable(QStringLiteral("processEngine"), processEngine->getQObject());
    harness->makeObjectScriptable(QStringLiteral("undoController"), CUndoController::instance());
    harness->makeObjectScriptable(QStringLiteral("nativeDialogs"), ORVO_lmrv2::CNativeDialogs::getInstance().data());
    harness->makeObjectScriptable(QStringLiteral("performanceLogger"),
                                  ORVO_lmrv2::CPerformanceLogger::getInstance().data());
    harness->makeObjectScriptable(QStringLiteral("cafManager"), CAFModulesManager::instance());
    harness->makeObjectScriptable(QStringLiteral("application"), application());
    for (COutsidePanelWidget* panel : findChildren<COutsidePanelWidget*>())
        harness->makeObjectScriptable(panel->objectName(), panel);
    for (const boost::shared_ptr<ICorrectionModuleInterface>& module : moduleHost()->correctionModules())
        harness->makeObjectScriptable(module->id(), module->getQObject());
    for (CBaseCorrectionSettings* settings : findChildren<CBaseCorrectionSettings*>())
        harness->makeObjectScriptable(settings->objectName(), settings);
}
