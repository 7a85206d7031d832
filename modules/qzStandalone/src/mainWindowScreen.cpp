// Full screen and back: the full-screen button on the tool bar, its command,
// the Escape key and what the window keeps to come back as it was.

#include "mainWindow.h"

#include "ui_mainWindow.h"

#include "baseApplication.h"

#include "utilsDll/windowHelpers.h"

#include <QApplication>
#include <QDockWidget>
#include <QResizeEvent>
#include <QShortcut>
#include <QToolButton>

namespace {

// Distances in pixels between the full-screen button and the tool bar's right and bottom edges;
// adjustFullScreenButtonPos subtracts them together with the button's own size.
const int kButtonRightMargin = 6;
const int kButtonBottomMargin = 7;

// Builds one icon from four files that share a base path, one file per mode: the plain name for
// Normal, "-disabled" for Disabled, "-active" for Active and "-hover" for Selected, all in the Off
// state.
QIcon screenModeIcon(const QString& base)
{
    QIcon icon;
    icon.addFile(base + ".png", QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(base + "-disabled.png", QSize(), QIcon::Disabled, QIcon::Off);
    icon.addFile(base + "-active.png", QSize(), QIcon::Active, QIcon::Off);
    icon.addFile(base + "-hover.png", QSize(), QIcon::Selected, QIcon::Off);
    return icon;
}

} // namespace

void CMainWindow::initEscapeShortcut()
{
    m_escapeShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_escapeShortcut->setContext(Qt::WindowShortcut);
    // Escape starts muted and stays so until updateFullScreenActionText unblocks it on entering
    // full screen, so outside full screen the key reaches the window as before.
    m_escapeShortcut->blockSignals(true);
    connect(m_escapeShortcut, &QShortcut::activated, this, &CMainWindow::onExitFullScreenModeShortcut);
}

void CMainWindow::initFullScreenButton()
{
    m_fullScreenIcon = screenModeIcon(QStringLiteral(":/icons/fullScreen/fullscreen"));
    m_minimizeIcon = screenModeIcon(QStringLiteral(":/icons/fullScreen/minimize"));
    m_fullScreenButton = new QToolButton(m_ui->toolBar);
    m_fullScreenButton->setObjectName(QStringLiteral("fullScreenButton"));
    m_fullScreenButton->setFocusPolicy(Qt::NoFocus);
    m_fullScreenButton->setIcon(m_fullScreenIcon);
    // The button takes the first size the normal icon reports; when no file of that mode loads,
    // the list is empty and the button keeps its default size.
    const QList<QSize> sizes = m_fullScreenIcon.availableSizes(QIcon::Normal, QIcon::Off);
    if (!sizes.isEmpty()) {
        m_fullScreenButton->setFixedSize(sizes.first());
        m_fullScreenButton->setIconSize(sizes.first());
    }
    connect(m_fullScreenButton, &QToolButton::clicked, this, &CMainWindow::onChangeScreenMode);
    updateFullScreenButtonToolTip();
}

void CMainWindow::updateFullScreenButtonToolTip()
{
    // Worked example: a tool tip "Full Screen" and a shortcut written "F11" give "Full Screen
    // (F11)".
    m_fullScreenButton->setToolTip(m_ui->actionFull_Screen->toolTip() + " ("
                                   + m_ui->actionFull_Screen->shortcut().toString(QKeySequence::PortableText) + ")");
}

void CMainWindow::adjustFullScreenButtonPos()
{
    // resizeEvent and loadSettings both call this; it does nothing until initFullScreenButton has
    // made the button.
    if (!m_fullScreenButton)
        return;
    // Worked example: a tool bar of 800 by 40 and a button of 24 by 24 put the button at x = 800 -
    // 24 - 6 = 770, y = 40 - 24 - 7 = 9.
    m_fullScreenButton->move(m_ui->toolBar->width() - m_fullScreenButton->width() - kButtonRightMargin,
                             m_ui->toolBar->height() - m_fullScreenButton->height() - kButtonBottomMargin);
}

// Entering, onFullScreenMode runs before showFullScreen because it stores the geometry and the
// maximized flag, which afterwards would describe the full-screen window. Leaving returns to
// maximized if the window was maximized, otherwise to the normal size and the stored geometry.
void CMainWindow::onChangeScreenMode()
{
    if (isFullScreen()) {
        if (m_wasMaximizedBeforeFullScreen) {
            showMaximized();
        } else {
            showNormal();
            if (!m_geometryBeforeFullScreen.isEmpty())
                restoreGeometry(m_geometryBeforeFullScreen);
        }
        onNormalScreenMode();
    } else {
        onFullScreenMode();
        showFullScreen();
    }
    // After either change the settings dock's height is fitted again and the loupe dock is put
    // right below it.
    m_ui->dockWidgetSettings->adjustDockHeight();
    m_ui->dockWidgetLoupe->move(m_ui->dockWidgetSettings->pos() + QPoint(0, m_ui->dockWidgetSettings->height()));
}

void CMainWindow::onFullScreenMode()
{
    m_geometryBeforeFullScreen = saveGeometry();
    m_wasMaximizedBeforeFullScreen = isMaximized();
    if (!application()->isPluginMode())
        m_ui->menuBar->hide();
    // Queued, so it runs from the event loop after showFullScreen has returned; a direct call
    // would still find isFullScreen false and set the wrong icon and text.
    QMetaObject::invokeMethod(this, &CMainWindow::onScreenModeChanged, Qt::QueuedConnection);
}

void CMainWindow::onNormalScreenMode()
{
    if (!application()->isPluginMode())
        m_ui->menuBar->show();
    // onChangeScreenMode has already restored from it at this point; the next entry into full
    // screen stores a fresh one.
    m_geometryBeforeFullScreen.clear();
    QMetaObject::invokeMethod(this, &CMainWindow::onScreenModeChanged, Qt::QueuedConnection);
}

void CMainWindow::onScreenModeChanged()
{
    // The tool bar drops a hover left from before the change and lays itself out again.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m_ui->toolBar, &leave);
    // A resize to the same size makes the tool bar lay itself out again, and the pending events
    // are handled before the text and icon follow the new mode.
    QResizeEvent resize(m_ui->toolBar->size(), m_ui->toolBar->size());
    QApplication::sendEvent(m_ui->toolBar, &resize);
    QCoreApplication::processEvents();
    updateFullScreenActionText();
}

void CMainWindow::updateFullScreenActionText()
{
    const bool fullScreen = isFullScreen();
    m_fullScreenButton->setIcon(fullScreen ? m_minimizeIcon : m_fullScreenIcon);
    const QString text = "&" + (fullScreen ? tr("Standard Display") : tr("Full Screen"));
    // Escape is live only while the window is full screen.
    m_escapeShortcut->blockSignals(!fullScreen);
    m_ui->actionFull_Screen->setText(text + QStringLiteral("     "));
    updateFullScreenButtonToolTip();
}

void CMainWindow::onExitFullScreenModeShortcut()
{
    // Escape only leaves full screen and never enters it.
    if (isFullScreen())
        onChangeScreenMode();
}
