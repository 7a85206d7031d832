#pragma once

#include "hostWindow.h"

#include <QWindow>

#include <memory>

// The host's window on an X11 desktop: a top-level window of another client.
// A window of ours that shows over it becomes its transient window
// (WM_TRANSIENT_FOR), which the window manager keeps above the host window
// and, when modal, treats as the host's dialog. Input, stacking and focus of
// another client's window are the window manager's to rule: the host window
// is neither disabled, raised nor focused from here.
class CX11HostWindow : public IHostWindow
{
public:
    // The window that the desktop names active (_NET_ACTIVE_WINDOW) when it
    // is another client's; null when there is none, when it is gone, when it
    // is one of this program's own windows, and on any other platform.
    static std::unique_ptr<IHostWindow> findActive();

    quintptr nativeHandle() const override { return m_window; }
    // The adapter stays a hidden top-level widget of ours, placed over the host window.
    void adopt(QWidget&) override {}
    // The host window's rectangle on the desktop.
    QRect coveringGeometry() const override;
    void holdAbove(QWidget& window) override;
    void setEnabled(bool) override {}
    void activate() override {}
    void bringToTop() override {}
    quintptr focusedWindow() const override { return 0; }
    void giveFocus(quintptr) override {}

private:
    explicit CX11HostWindow(quint32 window);

    quint32 m_window;
    // The host window as Qt knows a window of another client.
    std::unique_ptr<QWindow> m_foreign;
};
