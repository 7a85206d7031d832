#pragma once

// A small X client of a test's own, beside the program's Qt windows on the
// same server: it plays the desktop (properties of the root window), another
// program's window, and reads what the program gave its windows.

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

class X11TestClient
{
public:
    X11TestClient() : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection) == 0)
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~X11TestClient() { xcb_disconnect(m_connection); }
    X11TestClient(const X11TestClient&) = delete;
    X11TestClient& operator=(const X11TestClient&) = delete;

    bool connected() const { return m_root != 0; }
    xcb_window_t root() const { return m_root; }

    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    // Sets the property and waits until the server has it.
    void setProperty(xcb_window_t window, const char* name, xcb_atom_t type, uint8_t format, const void* data,
                     uint32_t items)
    {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom(name), type, format, items, data);
        sync();
    }

    void deleteProperty(xcb_window_t window, const char* name)
    {
        xcb_delete_property(m_connection, window, atom(name));
        sync();
    }

    // The first 32-bit item of the window's property of that type; 0 when it has none.
    uint32_t propertyItem(xcb_window_t window, const char* name, xcb_atom_t type)
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, atom(name), type, 0, 1), nullptr);
        uint32_t item = 0;
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
            std::memcpy(&item, xcb_get_property_value(reply), sizeof(item));
        std::free(reply);
        return item;
    }

    // A top-level window of this client, shown on the screen.
    xcb_window_t createWindow(int16_t x, int16_t y, uint16_t width, uint16_t height)
    {
        const xcb_window_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, x, y, width, height, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_map_window(m_connection, window);
        sync();
        return window;
    }

    // An id of this client that names no window.
    xcb_window_t windowNeverMade() { return xcb_generate_id(m_connection); }

private:
    // A round trip: every request sent before it has been carried out.
    void sync() { std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
};
