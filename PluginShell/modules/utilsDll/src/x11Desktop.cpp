/*
 * Queries the X desktop through its own xcb connection, which the constructor opens only on the
 * xcb platform and the destructor closes. Properties of the root window of the display's default
 * screen are read, such as the active window and per-screen colour profiles, with a size check
 * before the value is fetched; windowGeometry finds a window's place relative to that root. A
 * caller watching root property changes can map an event to the atom that changed. Without a
 * connection every query gives its empty value.
 */
#include "utilsDll/x11Desktop.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace ORVO_lmrv2 {

namespace {

// A reply of the X server, which the caller frees.
template <class Reply>
std::unique_ptr<Reply, decltype(&std::free)> owned(Reply* reply)
{
    // xcb replies are allocated with malloc, so free is the matching deleter; a null reply stays
    // null and nothing is freed.
    return std::unique_ptr<Reply, decltype(&std::free)>(reply, &std::free);
}

} // namespace

CX11Desktop::CX11Desktop()
{
    // On any other platform there is no X server to ask, and the connection is never assigned.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // xcb_connect with no display name uses the DISPLAY environment variable and sets screenNumber
    // to that display's default screen.
    int screenNumber = 0;
    // An X connection always needs xcb_disconnect, also one that failed.
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Steps the root iterator to that screen; a number past the listed screens leaves rem at 0 and
    // the constructor gives up.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem <= 0) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    m_root = screens.data->root;
}

CX11Desktop::~CX11Desktop()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

quint32 CX11Desktop::activeWindow() const
{
    // The active window is one 32-bit window id, so the bound is four bytes; any other length
    // gives 0.
    const QByteArray value = rootWindowProperty(atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 32, sizeof(quint32));
    quint32 window = 0;
    if (value.size() == int(sizeof(window)))
        std::memcpy(&window, value.constData(), sizeof(window));
    return window;
}

QByteArray CX11Desktop::screenProfile(int index, quint32 maxBytes) const
{
    return rootWindowProperty(screenProfileAtom(index), XCB_ATOM_CARDINAL, 8, maxBytes);
}

quint32 CX11Desktop::screenProfileAtom(int index) const
{
    if (index < 0)
        return XCB_ATOM_NONE;
    // Only the first screen goes by the name without a number: another
    // screen without a property of its own has no profile.
    const QByteArray name = index == 0 ? QByteArray("_ICC_PROFILE") : "_ICC_PROFILE_" + QByteArray::number(index);
    return atom(name.constData(), true);
}

// Takes a raw xcb event as void so callers need no xcb header; gives the changed atom only for a
// property change on this root, for comparing with atom() or screenProfileAtom().
quint32 CX11Desktop::changedRootWindowProperty(const void* event) const
{
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    // The top bit marks an event another client sent.
    if (!m_connection || (generic->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return XCB_ATOM_NONE;
    const auto* change = static_cast<const xcb_property_notify_event_t*>(event);
    return change->window == m_root ? change->atom : quint32(XCB_ATOM_NONE);
}

QRect CX11Desktop::windowGeometry(quint32 window) const
{
    if (!m_connection || window == 0)
        return QRect();
    // Geometry gives the size; translating the window's (0,0) into root coordinates gives its
    // place on the desktop, which geometry alone gives relative to the parent.
    const auto size = owned(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    const auto origin = owned(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr));
    if (!size || !origin)
        return QRect();
    return QRect(origin->dst_x, origin->dst_y, size->width, size->height);
}

QByteArray CX11Desktop::rootWindowProperty(quint32 property, quint32 type, quint8 format, quint32 maxBytes) const
{
    // The callers here take the atom from atom(), which is XCB_ATOM_NONE without a connection, so
    // this also stops queries when there is no connection.
    if (property == XCB_ATOM_NONE)
        return QByteArray();
    // The size first: the value is fetched only when it is within the bound.
    const auto size = owned(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, m_root, property, type, 0, 0), nullptr));
    // A zero-length request returns no data, and bytes_after is then the full size of the value; a
    // wrong type or format, an empty value or one over maxBytes is refused before any data is
    // fetched.
    if (!size || size->type != type || size->format != format || size->bytes_after == 0 || size->bytes_after > maxBytes)
        return QByteArray();
    // Lengths are requested in 32-bit units, rounded up: 3000 bytes request 750 units, 3001
    // request 751.
    const quint32 words = (size->bytes_after + 3) / 4;
    const auto value = owned(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, m_root, property, type, 0, words), nullptr));
    if (!value || value->type != type || value->format != format)
        return QByteArray();
    const int length = xcb_get_property_value_length(value.get());
    // Checked again because the property may have grown between the two requests.
    if (length <= 0 || quint32(length) > maxBytes)
        return QByteArray();
    return QByteArray(static_cast<const char*>(xcb_get_property_value(value.get())), length);
}

quint32 CX11Desktop::atom(const char* name, bool make) const
{
    if (!m_connection)
        return XCB_ATOM_NONE;
    // Without `make`, only an atom that exists can name a property that is set.
    const auto reply = owned(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, make ? 0 : 1, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : quint32(XCB_ATOM_NONE);
}

} // namespace ORVO_lmrv2
