/*
 * Returns the window that the replacement finder or the X11 lookup gives, and turns a null result
 * into a CNoHostWindow, so callers always get an object.
 */
#include "hostWindow.h"

#include "hostWindowX11.h"

std::unique_ptr<IHostWindow> CHostWindows::activeWindow()
{
    std::unique_ptr<IHostWindow> window = finder() ? finder()() : CX11HostWindow::findActive();
    if (!window)
        window = std::make_unique<CNoHostWindow>();
    return window;
}

void CHostWindows::setFinder(Finder replacement)
{
    finder() = std::move(replacement);
}

CHostWindows::Finder& CHostWindows::finder()
{
    static Finder replacement;
    return replacement;
}
