// The two docks on the right (the correction settings and the loupe): their
// fixed widths, showing and hiding them, the expand strip beside the picture
// area, and the picture area's background.

#include "mainWindow.h"

#include "ui_mainWindow.h"

#include "dockWidget/dockWidget.h"
#include "languageSupport/languageManager.h"
#include "loupeTool/loupeWidget.h"
#include "settingsWidget/settingsWidget.h"
#include "utilsDll/debugOutput.h"
#include "utilsDll/messageBox.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"

#include <QDebug>
#include <QDir>
#include <QDockWidget>
#include <QFile>

namespace {

// QString::arg fills every %1 with the same value, so a grey of 50 gives rgb(50, 50, 50) for the
// stacked widget, its pages, the tool panes and every graphics view, all over the grain picture.
const char kBackgroundStyle[] =
    "QMainWindow#MainWindow QStackedWidget, QWidget#page_3, QWidget#page_4,QWidget#correctionToolPane, "
    "CHorizonToolPane, CKeystoningToolPane, CCropToolPane{background-color: rgb(%1, %1, %1); background-image: "
    "url(:/icons/background_grain.png);}QGraphicsView{background-color: rgb(%1, %1, %1); border: none; "
    "background-image: url(:/icons/background_grain.png);}";

// The style of the expand strip; `arrow` is "hide-arrow" or "show-arrow".
QString expandButtonStyle(const QString& arrow)
{
    // For "hide-arrow" the strip uses ":/icons/settingsPanel/hide-arrow.png", with -hover,
    // -active, -disabled and -focus variants for those states.
    const QString base = QStringLiteral(":/icons/settingsPanel/") + arrow;
    return QStringLiteral("QWidget#settingsExpandCollapseButton{image: url(%1.png);\tpadding: 0px; border: none; "
                          "background-color: transparent;}"
                          "QWidget#settingsExpandCollapseButton:hover{image: url(%1-hover.png);}"
                          "QWidget#settingsExpandCollapseButton:pressed{image: url(%1-active.png);}"
                          "QWidget#settingsExpandCollapseButton:disabled{image: url(%1-disabled.png);}"
                          "QWidget#settingsExpandCollapseButton:focus{image: url(%1-focus.png);}")
        .arg(base);
}

// With equal minimum and maximum, the width is fixed.
void setFixedWidthRange(QWidget* widget, int minimum, int maximum)
{
    widget->setMinimumWidth(minimum);
    widget->setMaximumWidth(maximum);
}

} // namespace

void CMainWindow::loadViewBackground()
{
    // The grey comes from the stored settings, with the shared default when nothing is stored; a
    // stored value that is not a number reads as 0.
    const int grey =
        ORVO_lmrv2::getSettingsValue(ORVO_lmrv2::kSceneBackgroundColorKey, ORVO_lmrv2::kSceneBackgroundColorDefault)
            .toInt();
    // The sheet goes on the stacked widget, so it reaches the views and panes inside it.
    m_ui->stackedWidget->setStyleSheet(QString::fromLatin1(kBackgroundStyle).arg(grey));
}

void CMainWindow::setBackgroundColor()
{
    // Reads the stored grey again and replaces the whole background sheet.
    loadViewBackground();
}

void CMainWindow::initDockWidgets()
{
    CDockWidget* settingsDock = m_ui->dockWidgetSettings;
    CDockWidget* loupeDock = m_ui->dockWidgetLoupe;
    // Height changes of the loupe widget resize the loupe dock.
    connect(m_ui->loupeWidget, &CLoupeWidget::heightIsChanged, loupeDock, &CDockWidget::onWidgetHeightChanged);
    // The settings dock is as high as its column until the column reports
    // its panels' height.
    if (auto* column = m_ui->settingsWidget->findChild<CSettingsWidget*>())
        connect(column, &CSettingsWidget::heightIsChanged, settingsDock, &CDockWidget::onWidgetHeightChanged);
    // The starting height is the column's size hint, clamped at 0, since an invalid hint reports a
    // negative height.
    settingsDock->onWidgetHeightChanged(qMax(0, m_ui->settingsWidget->sizeHint().height()));
    // Both docks size themselves against the main window.
    settingsDock->setAdjustSizeWidget(this);
    loupeDock->setAdjustSizeWidget(this);
    settingsDock->enableSizeAdjusting(true);
    // The settings dock takes the height the loupe and the window leave it.
    connect(m_ui->loupeWidget, &CLoupeWidget::heightIsChanged, settingsDock, &CDockWidget::adjustDockHeight);
    connect(this, &CMainWindow::resizeSignal, settingsDock, &CDockWidget::adjustDockHeight);
    connect(loupeDock, &QDockWidget::topLevelChanged, settingsDock, &CDockWidget::adjustDockHeight);
    // Docking or floating either dock updates the expand strip and the Hide Controls text.
    connect(m_ui->dockWidgetLoupe, &QDockWidget::topLevelChanged, this, &CMainWindow::onDockTopLevelChanged);
    connect(m_ui->dockWidgetSettings, &QDockWidget::topLevelChanged, this, &CMainWindow::onDockTopLevelChanged);
    setupDockWidgetsWidth();
}

void CMainWindow::setupDockWidgetsWidth()
{
    // Both docks are fixed at 320 pixels. The settings scroll area is fixed at 314, and the column
    // inside it may range from 301 to 314.
    setFixedWidthRange(m_ui->dockWidgetSettings, 320, 320);
    setFixedWidthRange(m_ui->scrollArea, 314, 314);
    setFixedWidthRange(m_ui->settingsWidget, 301, 314);
    setFixedWidthRange(m_ui->dockWidgetLoupe, 320, 320);
    setFixedWidthRange(m_ui->scrollArea_2, 320, 320);
    setFixedWidthRange(m_ui->loupeWidget, 320, 320);
}

void CMainWindow::onPinUnpinDockWidget()
{
    // Each docked dock flips on its own, hidden to shown and shown to hidden; floating docks are
    // untouched.
    for (QDockWidget* dock : dockedDocks())
        dock->setVisible(dock->isHidden());
    adjustShowOrHideSettingsButtonAndActionsState();
}

void CMainWindow::onShowOrHideDockWidget()
{
    // If any dock, docked or floating, is hidden, all are shown; only when all show are all
    // hidden. A shown settings dock with a hidden loupe gives both shown.
    bool anyHidden = false;
    for (QDockWidget* dock : allDocks())
        anyHidden = anyHidden || dock->isHidden();
    for (QDockWidget* dock : allDocks())
        dock->setVisible(anyHidden);
    adjustShowOrHideSettingsButtonAndActionsState();
}

void CMainWindow::showHideDockWidget(bool show)
{
    // Floating docks keep their visibility.
    for (QDockWidget* dock : dockedDocks())
        dock->setVisible(show);
    adjustShowOrHideSettingsButtonAndActionsState();
}

void CMainWindow::onDockTopLevelChanged()
{
    const QList<QDockWidget*> docked = dockedDocks();
    // The expand strip shows only while at least one dock is docked, and every docked dock is
    // shown again.
    m_ui->settingsWidgetWithButton->setVisible(!docked.isEmpty());
    for (QDockWidget* dock : docked)
        dock->show();
    adjustShowOrHideSettingsButtonAndActionsState();
}

void CMainWindow::adjustShowOrHideSettingsButtonAndActionsState()
{
    // The strip shows the hide arrow while any docked dock is visible, and the show arrow
    // otherwise.
    bool dockedVisible = false;
    for (QDockWidget* dock : dockedDocks())
        dockedVisible = dockedVisible || !dock->isHidden();
    m_ui->settingsExpandCollapseButton->setStyleSheet(
        expandButtonStyle(dockedVisible ? QStringLiteral("hide-arrow") : QStringLiteral("show-arrow")));

    // The menu text offers Show Controls while any dock, docked or floating, is hidden, matching
    // onShowOrHideDockWidget; the tool tip is the same text without its '&'.
    bool anyHidden = false;
    for (QDockWidget* dock : allDocks())
        anyHidden = anyHidden || dock->isHidden();
    const QString text = anyHidden ? tr("&Show Controls") : tr("&Hide Controls");
    m_ui->actionHide_Controls->setText(text);
    m_ui->actionHide_Controls->setToolTip(QString(text).remove('&'));
}

namespace {

// The text of a style sheet of the source tree; empty when it does not open.
QString readStyleSheet(const QString& path)
{
    QFile file(path);
    // A file that does not open gives an empty sheet; only custom.qss is required by onUpdate_qss.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

void CMainWindow::onUpdate_qss()
{
    // The folder is the compile-time source directory, with native separators and a trailing
    // separator.
    const QString folder = QDir::toNativeSeparators(QStringLiteral(LMRV_QSS_SOURCE_DIR)) + QDir::separator();
    QFile custom(folder + "custom.qss");
    if (!custom.open(QIODevice::ReadOnly)) {
        ORVO_lmrv2::CMessageBox::warning(this, tr("Warning"),
                                         tr("Error opening custom css file") + ": " + custom.fileName());
        return;
    }
    const QString customText = QString::fromUtf8(custom.readAll());
    const QString platformText = readStyleSheet(folder + "win.qss");
    // The platform sheet's text goes to the developer output.
    qCDebug(ORVO_lmrv2::developerOutput).noquote() << platformText;
    // The language abbreviation "ja" picks the Japanese extra sheet; any other language takes the
    // English one.
    const bool japanese = ORVO_lmrv2::CLanguageManager::instance()->currentLanguageAbbrv() == QLatin1String("ja");
    const QString extraText = readStyleSheet(folder + (japanese ? "extra-jp.qss" : "extra-en.qss"));
    // The extra, custom and platform sheets are joined in that order and replace the window's
    // whole style sheet.
    setStyleSheet(extraText + customText + platformText);
}
