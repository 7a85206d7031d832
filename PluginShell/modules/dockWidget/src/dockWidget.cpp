/*
 * A frameless QDockWidget that sizes itself to its content plus the 23-pixel title. While docked,
 * the one dock holding the static size-adjusting claim also stays within the main window's room
 * for docks. onWidgetHeightChanged stores the content height and adjustDockHeight fixes minimum
 * and maximum to the result; onTopLevelChanged, connected in the constructor, records the new
 * floating state first and then reapplies the height, the pin and the window mask. While floating,
 * moveEvent undoes moves that would leave the screens, and saveState and loadState keep floating
 * and position under keys built from the object name.
 */
#include "dockWidget/dockWidget.h"

#include "baseStandaloneApplication/mainWindowInterface.h"
#include "utilsDll/logging.h"
#include "utilsDll/settings.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMoveEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

namespace {

// How much of a floating dock stays on the screens at the sides and how high
// its top stays above the bottom.
constexpr int kKeptOnScreen = 69;

// The bounding rectangle of every screen's available area, so gaps between screens count as
// allowed.
QRect allScreensArea()
{
    QRect area;
    for (const QScreen* screen : QGuiApplication::screens())
        area |= screen->availableGeometry();
    return area;
}

} // namespace

QPointer<CDockWidget> CDockWidget::s_sizeAdjustingDock;

CDockWidget::CDockWidget(QMainWindow* parent) : QDockWidget(parent, Qt::FramelessWindowHint)
{
    connect(this, &QDockWidget::topLevelChanged, this, &CDockWidget::onTopLevelChanged);
    m_title = new CDockTitle(this);
    setTitleBarWidget(m_title);
    // Filters its own events so resize cursors can be replaced.
    installEventFilter(this);
}

CDockWidget::~CDockWidget() = default;

void CDockWidget::setAdjustSizeWidget(QWidget* mainWindow)
{
    m_mainWindow = mainWindow;
}

bool CDockWidget::enableSizeAdjusting(bool on)
{
    if (on) {
        // Refused while another living dock holds the claim; asking again from the holder
        // succeeds.
        if (s_sizeAdjustingDock && s_sizeAdjustingDock != this)
            return false;
        s_sizeAdjustingDock = this;
    } else if (s_sizeAdjustingDock == this) {
        // Only the dock that holds the claim gives it up.
        s_sizeAdjustingDock = nullptr;
    }
    // Set even when switching off without the claim, so that dock only stops limiting itself.
    m_sizeAdjusting = on;
    return true;
}

QToolButton* CDockWidget::addTitleButton(const QSize& size, const QString& toolTip, const QString& objectName)
{
    return m_title ? m_title->addButton(size, toolTip, objectName, Qt::NoFocus) : nullptr;
}

void CDockWidget::onWidgetHeightChanged(int height)
{
    // The title is added back: 500 of content gives 523.
    m_contentHeight = height + CDockTitle::kHeight;
    adjustDockHeight();
}

void CDockWidget::adjustDockHeight()
{
    int height = m_contentHeight;
    if (m_sizeAdjusting && !m_floating) {
        auto* window = dynamic_cast<IMainWindowInterface*>(m_mainWindow.data());
        // The window's available height minus 5, e.g. 400 gives 395; without a main window 20.
        const int available = window ? window->getDockAvailableHeight() - 5 : 20;
        height = qMin(available, m_contentHeight);
    }
    setMinimumHeight(height);
    // Equal minimum and maximum fix the height exactly.
    setMaximumHeight(minimumHeight());
}

void CDockWidget::onTopLevelChanged(bool floating)
{
    // The new state first: a floating dock follows its content unlimited.
    m_floating = floating;
    adjustDockHeight();
    m_title->setFloatButtonToolTip((floating ? tr("Pin palette") : tr("Unpin palette")) + "  ");
    m_title->setPinState(!floating);
    doSetWindowMask();
}

void CDockWidget::doSetWindowMask()
{
    if (!m_floating) {
        clearMask();
        return;
    }
    // Rounded top corners; a strip off at the right and at the bottom.
    QBitmap mask(size());
    mask.fill(Qt::color0);
    QPainter painter(&mask);
    painter.setPen(Qt::color0);
    painter.setBrush(Qt::color1);
    // The rounded shape ends 5 pixels short at the right and 10 at the bottom; the fill from (1,
    // 3) to (width-7, height-4) squares off the lower corners. For 320 by 223 that is x 0–314, y
    // 0–212 and x 1–313, y 3–219.
    painter.drawRoundedRect(QRect(0, 0, width() - 5, height() - 10), 3, 3);
    painter.fillRect(QRect(1, 3, width() - 7, height() - 6), Qt::color1);
    painter.end();
    setMask(mask);
}

void CDockWidget::resizeEvent(QResizeEvent* event)
{
    QDockWidget::resizeEvent(event);
    doSetWindowMask();
    // The caption follows the dock's window title on every resize.
    m_title->setTitle(windowTitle());
}

void CDockWidget::moveEvent(QMoveEvent* event)
{
    // m_inMove lets the move back further down pass straight through; a docked dock is never
    // confined.
    if (m_inMove || !isFloating()) {
        QDockWidget::moveEvent(event);
        return;
    }
    QRect allowed = allScreensArea();
    // In full screen the whole area of the screens is allowed, without the margins.
    if (!m_mainWindow || !m_mainWindow->isFullScreen()) {
        // At most all but 69 pixels may leave at the left: with width 320 the left bound is 251
        // pixels left of the area.
        allowed.setLeft(allowed.left() + kKeptOnScreen - width());
        allowed.setRight(allowed.right() - kKeptOnScreen);
        allowed.setBottom(allowed.bottom() - kKeptOnScreen);
    }
    // Only the top-left position is checked against the shrunk area.
    if (allowed.contains(event->pos())) {
        QDockWidget::moveEvent(event);
        return;
    }
    event->ignore();
    m_inMove = true;
    // Back to where the dock was before the move.
    move(event->oldPos());
    m_inMove = false;
}

bool CDockWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The dock is not resized by its edges: no resize cursor is offered.
    if (watched == this && event->type() == QEvent::CursorChange) {
        const Qt::CursorShape shape = cursor().shape();
        if (shape == Qt::SizeVerCursor || shape == Qt::SizeHorCursor)
            setCursor(Qt::ArrowCursor);
    }
    return QDockWidget::eventFilter(watched, event);
}

QString CDockWidget::settingsKey(const char* prefix) const
{
    return QString(prefix) + objectName();
}

void CDockWidget::saveState()
{
    ORVO_lmrv2::CSettings settings;
    settings.setValue(settingsKey("app_floating"), isFloating());
    if (isFloating())
        settings.setValue(settingsKey("app_pos"), pos());
}

void CDockWidget::loadState()
{
    ORVO_lmrv2::CSettings settings;
    // No stored flag counts as docked.
    if (!settings.value(settingsKey("app_floating"), false).toBool()) {
        setFloating(false);
        return;
    }
    const QPoint position = settings.value(settingsKey("app_pos")).toPoint();
    // With no screen at the point, the empty rectangle fails the check below and the dock docks.
    const QScreen* screen = QGuiApplication::screenAt(position);
    const QRect available = screen ? screen->availableGeometry() : QRect();
    // The title bar must stay reachable.
    if (available.contains(position) && available.bottom() - position.y() > CDockTitle::kHeight) {
        setFloating(true);
        LOG_DEBUG("Move floating dock widget to: " << position.x() << ", " << position.y());
        // The stored position is used only after the check that the title bar stays reachable on
        // that screen.
        move(position);
        return;
    }
    setFloating(false);
}
