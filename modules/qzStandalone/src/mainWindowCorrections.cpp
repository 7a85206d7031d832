// The main window's corrections: the module host with its modules, the
// settings column that shows their panels, the tool pane of the open tool,
// and the undo steps of the window's own commands.

#include "mainWindow.h"

#include "ui_mainWindow.h"

#include "baseImageView/baseGraphicsScene.h"
#include "correctionModuleHost/correctionModuleHost.h"
#include "qzDistortionCorrection/distortionCorrection.h"
#include "settingsWidget/settingsWidget.h"
#include "interfaces/IProcessEngine.h"
#include "interfaces/correctionIds.h"
#include "interfaces/userActivities.h"
#include "undo/customUndoCommands.h"
#include "undo/undoController.h"
#include "utilsDll/logging.h"

#include <QLayout>
#include <QVBoxLayout>

// Each call asks CCorrectionModuleHost::instance(); the window keeps no pointer of its own to the
// host.
CCorrectionModuleHost* CMainWindow::moduleHost() const
{
    return CCorrectionModuleHost::instance();
}

// Every correction module joins the window here, in the order the host and
// the undo controller need: the host sorts them by their order numbers.
void CMainWindow::registerCorrectionModules()
{
    // The distortion correction stands first in the settings column.
    m_distortionCorrection.reset(new CDistortionCorrection(0));
    moduleHost()->addCorrectionModule(m_distortionCorrection);
    // The volume correction follows (mainWindowGeometryCorrections.cpp).
    addVolumeCorrection();

    // The undo controller gets the engine and its serializable objects, the window, the engine and
    // the host, before the point and crop corrections register.
    CUndoController* undo = CUndoController::instance();
    undo->setProcessEngine(engine());
    undo->addSerializableObject(this);
    // A null engine is not added as a serializable object, though setProcessEngine above received
    // it as it was.
    if (IProcessEngine* processEngine = engine())
        undo->addSerializableObject(processEngine);
    undo->addSerializableObject(moduleHost());

    addPointCorrections();
    registerCropCorrection();
}

void CMainWindow::initCorrections()
{
    CCorrectionModuleHost* host = moduleHost();
    // The connection is made before the host initializes and the modules register, so any state
    // change the host reports from then on reaches the window.
    connect(host, &CCorrectionModuleHost::correctionOrModuleStateIsChanged, this,
            &CMainWindow::onCorrectionOrModuleStateIsChanged);
    // The host gets both scenes before any module is registered.
    host->initialize(m_beforeScene, m_afterScene);
    registerCorrectionModules();
    // The settings column reads the host's module list once, so it must follow registration;
    // initDockWidgets later finds the column by its type, so this must also run before it.
    initSettingsColumn();

    QUndoStack* stack = CUndoController::instance()->undoStack();
    // Undo and redo follow the stack's own undo and redo availability.
    connect(stack, &QUndoStack::canUndoChanged, m_ui->actionUndo, &QAction::setEnabled);
    connect(stack, &QUndoStack::canRedoChanged, m_ui->actionRedo, &QAction::setEnabled);
}

// One outside panel per registered module, in the host's order.
void CMainWindow::initSettingsColumn()
{
    // The column fills settingsWidget with no margins.
    auto* layout = new QVBoxLayout(m_ui->settingsWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* column = new CSettingsWidget(m_ui->settingsWidget);
    column->setObjectName(QStringLiteral("settingsColumn"));
    layout->addWidget(column);
    column->addCorrectionModules(moduleHost()->correctionModules(), moduleHost());
}

void CMainWindow::onCorrectionOrModuleStateIsChanged()
{
    CCorrectionModuleHost* host = moduleHost();
    const QString current = host->currentCorrectionId();
    Ui::MainWindow& ui = *m_ui;
    // The Empty id means no tool is open: the pane is emptied and hidden, and setPictureChanged
    // with the unchanged flag applies again what the picture's state allows for saving, which an
    // opened tool switched off.
    if (current == CorrectionId::Empty) {
        m_shownToolPaneId = current;
        auxDeleteAllNestedWidgets(ui.correctionToolPane);
        ui.correctionToolPane->hide();
        m_toolActive = false;
        setPictureChanged(m_pictureChanged);
        setActionAllowed(ui.actionSave_As, true);
        setActionAllowed(ui.actionToolBarSaveAs, true);
        setActionAllowed(ui.actionRotate_Left, true);
        setActionAllowed(ui.actionRotate_Right, true);
        // Hands back the navigation tool that handOverNavigationTool put aside.
        restoreNavigationTool();
    } else {
        m_toolActive = true;
        // While any tool is open, a snapshot may be taken.
        setTakeSnapshotAllowed(true);
        // A different tool replaces the pane's widgets with the new module's pane and blocks Save,
        // Save As and rotation; a report for the tool already shown only refreshes the pane's
        // icon.
        if (current != m_shownToolPaneId) {
            auxDeleteAllNestedWidgets(ui.correctionToolPane);
            m_shownToolPaneId = current;
            // A module the host does not find leaves the pane shown but empty.
            if (const boost::shared_ptr<ICorrectionModuleInterface> module = host->module(current))
                ui.correctionToolPane->layout()->addWidget(module->createToolPaneWidget(this));
            ui.correctionToolPane->show();
            setActionAllowed(ui.action_Save, false);
            ui.saveButton->setEnabled(false);
            for (QAction* action : {ui.actionSave_As, ui.actionToolBarSaveAs, ui.actionRotate_Left, ui.actionRotate_Right})
                setActionAllowed(action, false);
            handOverNavigationTool(current);
        } else if (const boost::shared_ptr<ICorrectionModuleInterface> module = host->module(current)) {
            module->updateToolPaneIcon(ui.correctionToolPane->layout());
        }
    }
    // The signal carries true while any tool is open.
    emit toolStateIsChanged(current != CorrectionId::Empty);
}

void CMainWindow::auxDeleteAllNestedWidgets(QWidget* widget)
{
    QLayout* layout = widget->layout();
    ASSERT_X_RETURN(layout, "a tool pane without a layout");
    // takeAt(0) empties the layout item by item until it returns null. Each widget is only marked
    // for deletion and goes once control returns to the event loop, while each layout item is
    // deleted at once.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* nested = item->widget())
            nested->deleteLater();
        delete item;
    }
}

void CMainWindow::onCropTool()
{
    IProcessEngine* processEngine = engine();
    // Without an engine or a loaded picture, the crop command does nothing.
    if (!processEngine || !processEngine->isPictureLoaded())
        return;
    CCorrectionModuleHost* host = moduleHost();
    // With crop already open the command applies it; otherwise it activates crop. Either way the
    // command then becomes one undo step.
    const bool cropOpen = host->currentCorrectionId() == CorrectionId::Crop;
    host->makeAction(CorrectionId::Crop,
                     cropOpen ? UserActivity::CorrectionApplyed : UserActivity::SpecificCorrectionActivated, QString());
    CUndoController::instance()->createUndoCommand(QStringLiteral("Activate crop tool"));
}

void CMainWindow::onUndo()
{
    CUndoController::instance()->undo();
}

void CMainWindow::onRedo()
{
    CUndoController::instance()->redo();
}

void CMainWindow::scriptSliderUndoHelper(const QString& sliderName)
{
    // Each slider move from a script pushes its own undo command, named after the slider.
    CUndoController::instance()->pushUndoCommand(
        new CSliderCustomUndoCommnd(QStringLiteral("Slider value changed from script"), sliderName));
}

void CMainWindow::onResetAll()
{
    // The Empty id with the ResetAll activity goes to the host; the result becomes one undo step
    // with the translated name "Reset All".
    moduleHost()->makeAction(CorrectionId::Empty, UserActivity::ResetAll, QString());
    CUndoController::instance()->createUndoCommand(tr("Reset All"));
}
