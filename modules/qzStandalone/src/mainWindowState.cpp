// The main window's arrangement: the single and the double view, what the
// window keeps in the settings, its first show, and its part of the
// correction state.

#include "mainWindow.h"

#include "ui_mainWindow.h"

#include "baseApplication.h"

#include "baseImageView/beforeAfterView.h"
#include "correctionModuleHost/correctionModuleHost.h"
#include "interfaces/correctionIds.h"
#include "undo/undoController.h"
#include "utilsDll/logging.h"
#include "utilsDll/scripting.h"
#include "utilsDll/settings.h"

#include <QApplication>
#include <QDataStream>
#include <QDockWidget>
#include <QScreen>
#include <QResizeEvent>

namespace {

// kWindowStateId is the name id() returns for the window's part of the correction state; the other
// strings are the keys under which saveSettings and loadSettings keep values, and serializeUI uses
// the two focus keys.
const char kWindowStateId[] = "MainWindow";
const char kWindowStateKey[] = "OrvoMainWindowState";
const char kDockedVisibleKey[] = "app_settingWidgetVisible";
const char kFloatingVisibleKey[] = "app_floatingWidgetVisible";
const char kScreenNumberKey[] = "app_mwScreenNumber";
const char kFocusWidgetKey[] = "focusWidget";
const char kFocusWidgetNameKey[] = "focusWidgetObjectName";

// The stacked widget's page indexes, which serializeUI also writes as the view mode.
enum Page { SinglePage = 0, DoublePage = 1 };

} // namespace

// Only the first show does this work. The order is: start the test script, schedule the delayed
// update check, record the time that getAppStartupTime measures to, restore the settings and emit
// firstTimeShowed.
void CMainWindow::showEvent(QShowEvent* event)
{
    CBaseMainWindow::showEvent(event);
    if (!m_firstShow)
        return;
    ORVO_lmrv2::CScripting::getInstance()->startScript();
    scheduleAutomaticUpdateCheck();
    m_firstShowTime = QTime::currentTime();
    m_firstShow = false;
    loadSettings();
    emit firstTimeShowed();
}

void CMainWindow::resizeEvent(QResizeEvent* event)
{
    CBaseMainWindow::resizeEvent(event);
    LOG_DEBUG("New main window size: " << event->size().width() << ", " << event->size().height());
    adjustFullScreenButtonPos();
    emit resizeSignal();
    emit updateCropSizeLabelUnits();
}

// The docks in the order the layout of the stored arrangement needs them.
QList<QDockWidget*> CMainWindow::allDocks() const
{
    return {m_ui->dockWidgetSettings, m_ui->dockWidgetLoupe};
}

QList<QDockWidget*> CMainWindow::dockedDocks() const
{
    QList<QDockWidget*> docked;
    for (QDockWidget* dock : {m_ui->dockWidgetLoupe, m_ui->dockWidgetSettings}) {
        if (!dock->isFloating())
            docked.append(dock);
    }
    return docked;
}

QList<QDockWidget*> CMainWindow::visibleDocks() const
{
    QList<QDockWidget*> visible;
    for (QDockWidget* dock : allDocks()) {
        if (!dock->isHidden())
            visible.append(dock);
    }
    return visible;
}

// Each docked dock is keyed by its y coordinate, so the map holds them from top to bottom; two
// docks at the same y leave only the name inserted last. The docked flag is true if any docked
// dock is shown, and the floating flag is true if any shown dock floats.
void CMainWindow::saveSettings()
{
    m_ui->dockWidgetSettings->saveState();
    m_ui->dockWidgetLoupe->saveState();
    QMap<int, QString> positions;
    bool dockedVisible = false;
    for (QDockWidget* dock : dockedDocks()) {
        positions.insert(dock->y(), dock->objectName());
        dockedVisible = dockedVisible || !dock->isHidden();
    }
    QByteArray arrangement;
    QDataStream stream(&arrangement, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_8);
    stream << positions;
    ORVO_lmrv2::setSettingsValue(kWindowStateKey, arrangement);
    ORVO_lmrv2::setSettingsValue(kDockedVisibleKey, dockedVisible);

    bool floatingVisible = false;
    for (QDockWidget* dock : visibleDocks())
        floatingVisible = floatingVisible || dock->isFloating();
    ORVO_lmrv2::setSettingsValue(kFloatingVisibleKey, floatingVisible);
    ORVO_lmrv2::setSettingsValue(kScreenNumberKey, screenNumber());
}

// The map iterates in ascending y, so the docks are taken out and added again from top to bottom.
// Worked example: {0: "dockWidgetSettings", 420: "dockWidgetLoupe"} re-adds the settings dock
// first, then the loupe. Stored names that match no child are skipped.
void CMainWindow::loadSettings()
{
    m_ui->dockWidgetSettings->loadState();
    m_ui->dockWidgetLoupe->loadState();
    QMap<int, QString> positions;
    QDataStream stream(ORVO_lmrv2::getSettingsValue(kWindowStateKey).toByteArray());
    stream.setVersion(QDataStream::Qt_4_8);
    stream >> positions;
    // Re-added from top to bottom, the docks take their stored vertical order.
    for (auto entry = positions.cbegin(); entry != positions.cend(); ++entry) {
        QDockWidget* dock = findChild<QDockWidget*>(entry.value());
        if (!dock)
            continue;
        // The area is read before removal so that the dock goes back to the same side.
        const Qt::DockWidgetArea area = dockWidgetArea(dock);
        removeDockWidget(dock);
        addDockWidget(area, dock);
    }

    // With nothing stored, both kinds of dock are shown.
    const bool dockedVisible = ORVO_lmrv2::getSettingsValue(kDockedVisibleKey, true).toBool();
    const bool floatingVisible = ORVO_lmrv2::getSettingsValue(kFloatingVisibleKey, true).toBool();
    for (QDockWidget* dock : allDocks())
        dock->setVisible(dock->isFloating() ? floatingVisible : dockedVisible);
    adjustShowOrHideSettingsButtonAndActionsState();

    bool isNumber = false;
    // The window moves only when the stored value is a number that names an existing screen other
    // than the current one. Worked example: with two screens, a stored value of 1 and the window
    // on screen 0, the window goes to screen 1's available top left.
    const int storedScreen = ORVO_lmrv2::getSettingsValue(kScreenNumberKey, 0).toInt(&isNumber);
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (isNumber && storedScreen != screenNumber() && storedScreen >= 0 && storedScreen < screens.size())
        move(screens.at(storedScreen)->availableGeometry().topLeft());
    setupAppModeUI();
    adjustFullScreenButtonPos();
}

// The number of the screen that holds the window, in the order the platform lists them.
int CMainWindow::screenNumber() const
{
    // indexOf gives -1 when the screen is not in the list, and qMax turns that into 0.
    const QScreen* current = screen();
    return qMax(0, QGuiApplication::screens().indexOf(const_cast<QScreen*>(current)));
}

// The signal blockers let both actions be checked and unchecked without emitting their signals
// again. deserializeUI calls this plain form, so a restore adds no undo step; the Manually
// variants add one.
void CMainWindow::onViewSingle()
{
    setActionAllowed(m_ui->actionViewSingle, true);
    setActionAllowed(m_ui->actionViewDouble, true);
    m_ui->stackedWidget->setCurrentIndex(SinglePage);
    m_currentAfterView = m_ui->graphicsViewSingle;
    moduleHost()->setSingleMode();
    const QSignalBlocker blockSingle(m_ui->actionViewSingle);
    const QSignalBlocker blockDouble(m_ui->actionViewDouble);
    m_ui->actionViewSingle->setChecked(true);
    m_ui->actionViewDouble->setChecked(false);
    m_ui->graphicsViewSingle->emitVisibleRectChanged(true);
    emit updateCropSizeLabelUnits();
}

void CMainWindow::onViewDouble()
{
    setActionAllowed(m_ui->actionViewSingle, true);
    setActionAllowed(m_ui->actionViewDouble, true);
    m_ui->stackedWidget->setCurrentIndex(DoublePage);
    m_currentAfterView = m_ui->graphicsViewDAfter;
    moduleHost()->setSplitedMode();
    const QSignalBlocker blockSingle(m_ui->actionViewSingle);
    const QSignalBlocker blockDouble(m_ui->actionViewDouble);
    m_ui->actionViewDouble->setChecked(true);
    m_ui->actionViewSingle->setChecked(false);
    m_ui->graphicsViewDBefore->emitVisibleRectChanged(true);
    m_ui->graphicsViewDAfter->emitVisibleRectChanged(true);
    emit updateCropSizeLabelUnits();
}

void CMainWindow::onViewSingleManually()
{
    onViewSingle();
    CUndoController::instance()->createUndoCommand(tr("Switch to Single view"));
}

void CMainWindow::onViewDoubleManually()
{
    onViewDouble();
    CUndoController::instance()->createUndoCommand(tr("Switch to Double view"));
}

// Worked example: a window 900 high, a tool bar of 40, a docked loupe of 200 and a menu bar of 25
// leave 900 - 40 - 200 - 25 = 635.
int CMainWindow::getDockAvailableHeight()
{
    int available = height() - m_ui->toolBar->height();
    if (!m_ui->dockWidgetLoupe->isFloating())
        available -= m_ui->dockWidgetLoupe->height();
    available -= application()->isPluginMode() ? m_ui->bottomToolBar->height() : m_ui->menuBar->height();
    return available;
}

void CMainWindow::setCloseEnabled(bool enabled)
{
    setActionAllowed(m_ui->action_Exit, enabled);
    enableCloseButton(enabled);
}

bool CMainWindow::isCorrectionToolActive()
{
    // True for every tool except the crop.
    return moduleHost()->currentCorrectionId() != CorrectionId::Crop;
}

QList<QWidget*> CMainWindow::getGraphicsViews()
{
    return m_graphicsViews;
}

QString CMainWindow::id()
{
    return QString::fromLatin1(kWindowStateId);
}

// Written as the page as a qint32, then a map with the focused widget's address and object name;
// the map is empty when no widget has focus.
QByteArray CMainWindow::serializeUI()
{
    QByteArray state;
    QDataStream stream(&state, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_8);
    QMap<QString, QVariant> focus;
    if (QWidget* focused = QApplication::focusWidget()) {
        focus.insert(kFocusWidgetKey, quint64(reinterpret_cast<quintptr>(focused)));
        focus.insert(kFocusWidgetNameKey, focused->objectName());
    }
    stream << qint32(m_ui->stackedWidget->currentIndex()) << focus;
    return state;
}

void CMainWindow::deserializeUI(const QByteArray& state)
{
    QDataStream stream(state);
    stream.setVersion(QDataStream::Qt_4_8);
    qint32 page = SinglePage;
    QMap<QString, QVariant> focus;
    stream >> page >> focus;
    // The view is switched only when its action is not already checked, so restoring the same mode
    // does not set the view up again.
    if (page == DoublePage) {
        if (!m_ui->actionViewDouble->isChecked())
            onViewDouble();
    } else if (!m_ui->actionViewSingle->isChecked()) {
        onViewSingle();
    }

    // Both keys must be present and the address non-zero, otherwise the focus stays where it is.
    if (!focus.contains(kFocusWidgetKey) || !focus.contains(kFocusWidgetNameKey))
        return;
    const quint64 address = focus.value(kFocusWidgetKey).toULongLong();
    if (address == 0)
        return;
    // The address is only a hint: the widget must still live and carry the same name.
    for (QWidget* widget : QApplication::allWidgets()) {
        // The first widget whose address and name both match gets the focus.
        if (quint64(reinterpret_cast<quintptr>(widget)) == address
            && widget->objectName() == focus.value(kFocusWidgetNameKey).toString()) {
            widget->setFocus();
            return;
        }
    }
}
