/*
 * Builds the adapter from the host's active window. When that window has a native handle, the
 * widget is adopted into it and gets an EmbeddingControl event; it then takes the host window's
 * covering geometry. Focus is saved and restored through the host, and a flag records whether this
 * widget disabled the host, so the destructor can re-enable it.
 */
#include "qWinWidget.h"

#include "utilsDll/logging.h"

#include <QCoreApplication>
#include <QEvent>

QWinWidget::QWinWidget(QObject* parent, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), m_host(CHostWindows::activeWindow())
{
    TRACE_SCOPE;
    if (parent)
        QObject::setParent(parent);
    init();
}

QWinWidget::~QWinWidget()
{
    TRACE_SCOPE;
    if (m_hostDisabled)
        releaseHost();
}

void QWinWidget::init()
{
    TRACE_SCOPE;
    if (m_host->nativeHandle()) {
        m_host->adopt(*this);
        QEvent embedding(QEvent::EmbeddingControl);
        QCoreApplication::sendEvent(this, &embedding);
    }
    center();
}

void QWinWidget::center()
{
    TRACE_SCOPE;
    // Warns once if any child widget is not a top-level window; the geometry is set anyway.
    for (QObject* child : children()) {
        if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow()) {
            qWarning("QWinWidget::center: Call this function only for QWinWidgets with toplevel children");
            break;
        }
    }
    const QRect host = m_host->coveringGeometry();
    setGeometry(host.x(), host.y(), host.width(), host.height());
}

void QWinWidget::show()
{
    TRACE_SCOPE;
    saveFocus();
    QWidget::show();
}

void QWinWidget::showCentered()
{
    TRACE_SCOPE;
    center();
    show();
}

quintptr QWinWidget::parentWindow() const
{
    return m_host->nativeHandle();
}

void QWinWidget::saveFocus()
{
    TRACE_SCOPE;
    // Only the first save counts: later calls keep the window that was focused originally.
    if (m_focusSaved)
        return;
    m_savedFocus = m_host->focusedWindow();
    // Falls back to the host's own handle when no window has focus.
    if (!m_savedFocus)
        m_savedFocus = m_host->nativeHandle();
    m_focusSaved = true;
}

void QWinWidget::resetFocus()
{
    TRACE_SCOPE;
    m_host->giveFocus(m_focusSaved ? m_savedFocus : m_host->nativeHandle());
}

void QWinWidget::keepHostDisabled()
{
    m_host->setEnabled(false);
    m_hostDisabled = true;
}

void QWinWidget::releaseHost()
{
    m_host->setEnabled(true);
    m_hostDisabled = false;
}
