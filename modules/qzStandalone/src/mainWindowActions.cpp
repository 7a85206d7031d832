// The main window's actions, menus and tool bars: shortcuts, tool tips,
// icons, connections and what each launch mode shows.

#include "mainWindow.h"

#include "ui_mainWindow.h"

#include "baseApplication.h"

#include "utilsDll/windowHelpers.h"

#include <QActionGroup>
#include <QKeySequence>

#include <csignal>

namespace {

// The four resource pictures of a tool bar action, named after its base picture.
QIcon actionIcon(const QString& base, bool withSelectedMode)
{
    // The stem is the base path without its ".png", so ":/icons/fit/fit.png" gives
    // ":/icons/fit/fit" and the other pictures ":/icons/fit/fit-active.png", "-disabled.png" and
    // "-hover.png"; a base without ".png" makes lastIndexOf return -1, left(-1) keeps the whole
    // path, and the suffixes are appended to it.
    const QString stem = base.left(base.lastIndexOf(QLatin1String(".png")));
    QIcon icon;
    // Unchecked and normal shows the base picture; a checked action shows the -active picture
    // instead.
    icon.addFile(base, QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(stem + "-active.png", QSize(), QIcon::Normal, QIcon::On);
    // A disabled action shows the same -disabled picture whether it is checked or not.
    icon.addFile(stem + "-disabled.png", QSize(), QIcon::Disabled, QIcon::Off);
    icon.addFile(stem + "-disabled.png", QSize(), QIcon::Disabled, QIcon::On);
    // In Active mode, the mouse over the button, an unchecked action shows the -hover picture and
    // a checked one keeps its -active picture.
    icon.addFile(stem + "-hover.png", QSize(), QIcon::Active, QIcon::Off);
    icon.addFile(stem + "-active.png", QSize(), QIcon::Active, QIcon::On);
    // Only the table entries that ask for it, the single view and fit actions, also map the
    // Selected mode to the base picture.
    if (withSelectedMode)
        icon.addFile(base, QSize(), QIcon::Selected, QIcon::Off);
    return icon;
}

// The tool tip of `source` with its shortcut, for the tool bar copy of a menu action.
QString toolTipWithShortcut(const QAction* source)
{
    // The shortcut is written in the platform's native form: a tool tip "Open" with the shortcut
    // Ctrl+O becomes "Open (Ctrl+O)".
    return source->toolTip() + " (" + source->shortcut().toString(QKeySequence::NativeText) + ")";
}

// The tool bar shows 34 by 34 pixel icons in a bar fixed at 41 pixels high; a 5 pixel spacer sits
// before the zoom slider.
const int kToolBarIconSide = 34;
const int kToolBarHeight = 41;
const int kSliderSpacerWidth = 5;

} // namespace

void CMainWindow::setupActions()
{
    Ui::MainWindow& ui = *m_ui;
    // These shortcuts are set in code, so they hold whatever the form gives the actions.
    ui.action_Preferences->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+P")));
    ui.actionFit->setShortcut(QKeySequence(Qt::Key_F3));
    ui.actionZoom_Default->setShortcut(QKeySequence(Qt::Key_F4));
    ui.actionOnline_User_Guide->setShortcut(QKeySequence(Qt::Key_F1));
    ui.actionUndo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    ui.actionRedo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Y")));
    ui.actionFull_Screen->setShortcut(QKeySequence(Qt::Key_F11));
    ui.action_Exit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    initEscapeShortcut();

    // The tool bar copies of Open and Save As have no shortcut of their own: their tool tips
    // borrow the menu action's shortcut, and their triggers are forwarded to the menu actions
    // further down.
    ui.actionToolBarOpen->setToolTip(toolTipWithShortcut(ui.action_Open));
    ui.actionToolBarSaveAs->setToolTip(toolTipWithShortcut(ui.actionSave_As));

    ui.action_Exit->setText(tr("&Exit"));
    ui.actionAbout->setText(tr("&About"));
    ui.action_Preferences->setText(tr("&Preferences"));

    // The helper runs once per action; running it again on the same action would go over a tool
    // tip that already carries the shortcut.
    for (QAction* action : {ui.actionFit, ui.actionZoom_Default, ui.actionFastPreview, ui.actionHandTool,
                            ui.actionGridOverlay, ui.actionRotate_Left, ui.actionRotate_Right})
        ORVO_lmrv2::appendShortcutToActionToolTip(action);
    // This copies the grid action's tool tip after its shortcut was appended above, so the tool
    // bar toggle shows the same text; the copy must follow the loop.
    ui.actionToggleGridOverlay->setToolTip(ui.actionGridOverlay->toolTip());
    ORVO_lmrv2::appendShortcutToActionToolTip(ui.actionCrop);
    // Only the text names Ctrl+D as the toggle; no shortcut is set here.
    ui.actionViewSingle->setToolTip(
        ui.actionViewSingle->toolTip() + " ("
        + tr("Press \"%1\" to toggle").arg(QKeySequence(QStringLiteral("Ctrl+D")).toString(QKeySequence::NativeText))
        + ")");
    initActionIcons();

    // In an exclusive group, checking one view action unchecks the other, so exactly one of single
    // and double view shows as checked.
    auto* viewGroup = new QActionGroup(this);
    viewGroup->setExclusive(true);
    viewGroup->addAction(ui.actionViewDouble);
    viewGroup->addAction(ui.actionViewSingle);

    // No picture is open yet: Save, Close and both snapshot commands start off, and
    // setActionAllowed records that, so they return only when the picture's state allows them.
    ui.saveButton->setEnabled(false);
    for (QAction* action : {ui.action_Save, ui.action_Close, ui.actionTake_Snapshot, ui.actionRestore_Snapshot})
        setActionAllowed(action, false);

    // Every menu shortcut works while the menu bar is hidden (plug-in modes, full screen).
    for (QAction* menu : ui.menuBar->actions()) {
        // Top-level entries without a submenu add nothing.
        if (menu->menu())
            addActions(menu->menu()->actions());
    }
    // Crop, undo and redo are added to the window directly as well, so their shortcuts reach it
    // too.
    addActions({ui.actionCrop, ui.actionUndo, ui.actionRedo});
    // Undo and redo stay off until the undo stack's canUndoChanged and canRedoChanged signals,
    // connected in initCorrections, turn them on.
    ui.actionUndo->setEnabled(false);
    ui.actionRedo->setEnabled(false);

    // qOverload<> picks the overload of saveOldAndOpenNewFile that takes no arguments.
    connect(ui.action_Open, &QAction::triggered, this, qOverload<>(&CBaseMainWindow::saveOldAndOpenNewFile));
    connect(ui.action_Save, &QAction::triggered, this, &CBaseMainWindow::saveOpenedFile);
    connect(ui.actionSave_As, &QAction::triggered, this, &CBaseMainWindow::saveOpenedFileAsSlot);
    connect(ui.action_Close, &QAction::triggered, this, &CBaseMainWindow::closeOpenedFile);
    connect(ui.action_Exit, &QAction::triggered, this, &CBaseMainWindow::closeApp);
    connect(ui.actionUndo, &QAction::triggered, this, &CMainWindow::onUndo);
    connect(ui.actionRedo, &QAction::triggered, this, &CMainWindow::onRedo);
    connect(ui.actionFull_Screen, &QAction::triggered, this, &CMainWindow::onChangeScreenMode);
    connect(ui.actionHide_Controls, &QAction::triggered, this, &CMainWindow::onShowOrHideDockWidget);
    connect(ui.actionOnline_User_Guide, &QAction::triggered, this, &CMainWindow::onOnlineUserGuide);
    connect(ui.actionGetting_started, &QAction::triggered, this, &CMainWindow::onGettingStarted);
    connect(ui.actionVisit_web_site, &QAction::triggered, this, &CMainWindow::onVisitWebSite);
    // The tool bar copies trigger the menu actions, so both paths reach the same slots.
    connect(ui.actionToolBarOpen, &QAction::triggered, ui.action_Open, &QAction::trigger);
    connect(ui.actionToolBarSaveAs, &QAction::triggered, ui.actionSave_As, &QAction::trigger);
    connect(ui.actionViewSingle, &QAction::triggered, this, &CMainWindow::onViewSingleManually);
    connect(ui.actionViewDouble, &QAction::triggered, this, &CMainWindow::onViewDoubleManually);
    connect(ui.action_Preferences, &QAction::triggered, this, &CMainWindow::onPreferences);
    // The push buttons only trigger actions; the cancel button triggers Exit and so closes the
    // application.
    connect(ui.pushButtonPreferences, &QPushButton::clicked, ui.action_Preferences, &QAction::trigger);
    connect(ui.pushButtonHelp, &QPushButton::clicked, ui.actionOnline_User_Guide, &QAction::trigger);
    connect(ui.saveButton, &QPushButton::clicked, ui.action_Save, &QAction::trigger);
    connect(ui.cancelButton, &QPushButton::clicked, ui.action_Exit, &QAction::trigger);
    connect(ui.actionToggleGridOverlay, &QAction::triggered, this, &CMainWindow::onToggleGridOverlay);
    connect(ui.actionCrop, &QAction::triggered, this, &CMainWindow::onCropTool);
}

void CMainWindow::initActionIcons()
{
    Ui::MainWindow& ui = *m_ui;
    // Each entry gives an action, its base resource picture, and whether the Selected mode also
    // gets the base picture.
    const struct
    {
        QAction* action;
        const char* base;
        bool selectedMode;
    } icons[] = {
        {ui.actionViewSingle, ":/icons/singleView/show-simple.png", true},
        {ui.actionViewDouble, ":/icons/doubleView/show-double.png", false},
        {ui.actionZoom_Default, ":/icons/zoomDefault/zoom-default.png", false},
        {ui.actionFit, ":/icons/fit/fit.png", true},
        {ui.actionCrop, ":/icons/crop/crop.png", false},
        {ui.actionFastPreview, ":/icons/fastPreview/fast-preview.png", false},
        {ui.actionHandTool, ":/icons/handTool/hand.png", false},
        {ui.actionGridOverlay, ":/icons/gridOverlay/show-grid.png", false},
        {ui.actionToggleGridOverlay, ":/icons/gridOverlay/show-grid.png", false},
        {ui.actionToolBarOpen, ":/icons/open/open.png", false},
        {ui.actionToolBarSaveAs, ":/icons/save/save.png", false},
        {ui.actionRotate_Left, ":/icons/rotation/left.png", false},
        {ui.actionRotate_Right, ":/icons/rotation/right.png", false},
    };
    // The menu and tool bar grid actions get icons from the same pictures.
    for (const auto& entry : icons)
        entry.action->setIcon(actionIcon(QString::fromLatin1(entry.base), entry.selectedMode));
}

void CMainWindow::initViewToolBar()
{
    Ui::MainWindow& ui = *m_ui;
    ui.toolBar->setIconSize(QSize(kToolBarIconSide, kToolBarIconSide));
    ui.toolBar->setFixedHeight(kToolBarHeight);
    // The menu's grid action triggers the tool bar toggle. The toggle holds the checked state, and
    // its toggled signal drives the views at the end of this method.
    connect(ui.actionGridOverlay, &QAction::triggered, ui.actionToggleGridOverlay, &QAction::trigger);

    addZoomBoxToToolBar();
    ui.toolBar->addSeparator();
    ui.toolBar->addAction(ui.actionToggleGridOverlay);
    ui.toolBar->addAction(ui.actionFastPreview);
    // Fast preview starts switched on.
    ui.actionFastPreview->setChecked(true);
    ui.toolBar->addAction(ui.actionHandTool);
    ui.toolBar->addSeparator();
    auto* spacer = new QWidget(ui.toolBar);
    spacer->setObjectName(QStringLiteral("widget"));
    spacer->setFixedWidth(kSliderSpacerWidth);
    ui.toolBar->addWidget(spacer);
    addZoomSliderToToolBar();

    // Rotation joins the tool bar only outside plug-in mode; in plug-in mode the actions are
    // neither added nor connected here.
    if (!application()->isPluginMode()) {
        ui.toolBar->addSeparator();
        ui.toolBar->addAction(ui.actionRotate_Left);
        ui.toolBar->addAction(ui.actionRotate_Right);
        connect(ui.actionRotate_Left, &QAction::triggered, this, &CMainWindow::onRotateLeft);
        connect(ui.actionRotate_Right, &QAction::triggered, this, &CMainWindow::onRotateRight);
    }
    // The bottom tool bar carries bottomWidget; setupAppModeUI shows that bar only in plug-in
    // mode.
    ui.bottomToolBar->addWidget(ui.bottomWidget);
    // The before view of the pair never shows the grid.
    for (CBeforeAfterView* view : {ui.graphicsViewDAfter, ui.graphicsViewSingle})
        connect(ui.actionToggleGridOverlay, &QAction::toggled, view, &CBaseGraphicsView::showGridOverlay);
}

void CMainWindow::setupAppModeUI()
{
    Ui::MainWindow& ui = *m_ui;
    // Standalone shows the file and rotation commands and the menu bar and hides the bottom tool
    // bar; plug-in mode does the opposite.
    const bool standalone = !application()->isPluginMode();
    for (QAction* action : {ui.actionSave_As, ui.action_Close, ui.action_Open, ui.actionToolBarSaveAs,
                            ui.actionToolBarOpen, ui.actionRotate_Left, ui.actionRotate_Right})
        action->setVisible(standalone);
    ui.menuBar->setVisible(standalone);
    ui.bottomToolBar->setVisible(!standalone);
}

// The action is added to the window so its Ctrl+Shift+C shortcut works even while the menu bar is
// hidden.
void CMainWindow::addMakeCrashAction()
{
    Ui::MainWindow& ui = *m_ui;
    ui.actionMake_Crash->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    connect(ui.actionMake_Crash, &QAction::triggered, this, &CMainWindow::onMakeCrash);
    addAction(ui.actionMake_Crash);
    ui.actionMake_Crash->setVisible(true);
    // The crash action goes in just before About, and the separator is then inserted between it
    // and About.
    ui.menu_Help->insertAction(ui.actionAbout, ui.actionMake_Crash);
    ui.menu_Help->insertSeparator(ui.actionAbout);
}

void CMainWindow::onMakeCrash()
{
    // A real fault, for the crash reporter to catch as it catches any crash.
    std::raise(SIGSEGV);
}
