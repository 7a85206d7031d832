#pragma once

#include "utilsDll/utilsDllExport.h"

#include <QByteArray>
#include <QRect>
#include <QtGlobal>

struct xcb_connection_t;

namespace ORVO_lmrv2 {

// What the X11 desktop publishes about itself that Qt does not offer: the
// properties of the root window that name the active window and the screen's
// colour profile, and where a window of another program lies. It talks to the
// X server only while Qt shows the program's windows through X11 (the "xcb"
// platform), with a connection of its own to the display of the environment;
// under any other platform, or without a server, every answer is empty.
class UTILSDLL_EXPORT CX11Desktop
{
public:
    CX11Desktop();
    ~CX11Desktop();
    CX11Desktop(const CX11Desktop&) = delete;
    CX11Desktop& operator=(const CX11Desktop&) = delete;

    bool isConnected() const { return m_connection != nullptr; }

    // The window the window manager names active (_NET_ACTIVE_WINDOW); 0 when none.
    quint32 activeWindow() const;
    // The ICC profile the desktop publishes for its screen number `index` in
    // its screen list, which starts with the primary screen: _ICC_PROFILE for
    // the first, _ICC_PROFILE_<index> for any other. Empty when that screen
    // has none or it is longer than `maxBytes`, and for a negative index (a
    // screen the list does not hold).
    QByteArray screenProfile(int index, quint32 maxBytes) const;
    // The atom that names the property of the profile of screen number
    // `index`, made when the server has none yet, so that the profile's first
    // publication can be told too; 0 for a negative index and without a server.
    quint32 screenProfileAtom(int index) const;
    // The property of the root window that the X server's event says changed
    // (an xcb event as Qt's native event filters receive it; Qt's windows of
    // the X11 platform hear of the root window's property changes); 0 for
    // any other event.
    quint32 changedRootWindowProperty(const void* event) const;
    // The window's rectangle in the root window's coordinates; null when the
    // window does not exist.
    QRect windowGeometry(quint32 window) const;

private:
    // The value of the root window's property: items of `format` bits of the
    // given type, in the program's byte order; empty when the property is
    // missing, of another type or format, or longer than `maxBytes`.
    QByteArray rootWindowProperty(quint32 property, quint32 type, quint8 format, quint32 maxBytes) const;
    // The atom of that name; with `make`, made when the server has none yet,
    // otherwise 0 then.
    quint32 atom(const char* name, bool make = false) const;

    xcb_connection_t* m_connection = nullptr;
    quint32 m_root = 0;
};

} // namespace ORVO_lmrv2
