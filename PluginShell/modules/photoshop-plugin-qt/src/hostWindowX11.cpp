#include "hostWindowX11.h"

#include "utilsDll/x11Desktop.h"

#include <QGuiApplication>
#include <QWidget>

namespace {

bool isOwnWindow(quint32 window)
{
    for (const QWindow* own : QGuiApplication::allWindows()) {
        // A window without its native side has no id yet, and is asked for none.
        if (own->handle() && own->winId() == window)
            return true;
    }
    return false;
}

} // namespace

std::unique_ptr<IHostWindow> CX11HostWindow::findActive()
{
    const ORVO_lmrv2::CX11Desktop desktop;
    const quint32 active = desktop.activeWindow();
    if (active == 0 || isOwnWindow(active) || desktop.windowGeometry(active).isNull())
        return nullptr;
    return std::unique_ptr<IHostWindow>(new CX11HostWindow(active));
}

CX11HostWindow::CX11HostWindow(quint32 window) : m_window(window), m_foreign(QWindow::fromWinId(window)) {}

QRect CX11HostWindow::coveringGeometry() const
{
    return ORVO_lmrv2::CX11Desktop().windowGeometry(m_window);
}

void CX11HostWindow::holdAbove(QWidget& window)
{
    // Called before the window maps: its transient parent goes out with it.
    if (QWindow* handle = window.windowHandle())
        handle->setTransientParent(m_foreign.get());
}
