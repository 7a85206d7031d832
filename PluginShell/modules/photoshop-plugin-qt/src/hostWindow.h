#pragma once

// The image host's native window, as far as the plug-in library's dialogs
// need it: to sit over it, to keep it disabled while a modal dialog shows,
// and to hand the keyboard focus back to it.

#include <QRect>
#include <QtGlobal>

#include <functional>
#include <memory>

class QWidget;

class IHostWindow
{
public:
    virtual ~IHostWindow() = default;

    // The host window's native handle; 0 when the host has no window.
    virtual quintptr nativeHandle() const = 0;
    // Makes the adapter's native window belong to the host window.
    virtual void adopt(QWidget& adapter) = 0;
    // Where the adapter covers the host window, in the adapter's parent coordinates.
    virtual QRect coveringGeometry() const = 0;
    // Makes a window of ours that shows over the host window belong to it, so
    // that it stays above the host window.
    virtual void holdAbove(QWidget& window) = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual void activate() = 0;
    virtual void bringToTop() = 0;
    // The host's native window that has the keyboard focus; 0 when none has.
    virtual quintptr focusedWindow() const = 0;
    // Gives the keyboard focus to a native window of the host.
    virtual void giveFocus(quintptr window) = 0;
};

// No host window: the adapter stays a plain hidden Qt widget.
class CNoHostWindow : public IHostWindow
{
public:
    quintptr nativeHandle() const override { return 0; }
    void adopt(QWidget&) override {}
    QRect coveringGeometry() const override { return QRect(); }
    void holdAbove(QWidget&) override {}
    void setEnabled(bool) override {}
    void activate() override {}
    void bringToTop() override {}
    quintptr focusedWindow() const override { return 0; }
    void giveFocus(quintptr) override {}
};

// Finds the host's active window when an adapter is made.
class CHostWindows
{
public:
    using Finder = std::function<std::unique_ptr<IHostWindow>()>;

    // The host's active window at this moment, or a CNoHostWindow.
    static std::unique_ptr<IHostWindow> activeWindow();
    // Replaces how the active window is found; an empty finder restores the
    // platform's (CX11HostWindow::findActive).
    static void setFinder(Finder finder);

private:
    static Finder& finder();
};
