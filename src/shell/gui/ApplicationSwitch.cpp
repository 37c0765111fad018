#include "shell/gui/ApplicationSwitch.h"

#include "core/gui/XcbAtom.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#ifdef FENTO_HAVE_XCB
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#endif

namespace fento::gui {

namespace {

#ifdef FENTO_HAVE_XCB
// The windows named by a property of the root window (up to 4096 of them).
std::vector<xcb_window_t> RootWindows(xcb_connection_t* connection, xcb_window_t root, const char* name) {
    std::vector<xcb_window_t> windows;
    const xcb_atom_t atom = InternAtom(connection, name);
    if (atom == XCB_ATOM_NONE) return windows;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, atom, XCB_ATOM_WINDOW, 0, 4096), nullptr);
    if (!reply) return windows;
    if (reply->format == 32) {
        const auto* values = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
        windows.assign(values, values + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return windows;
}
#endif

}  // namespace

bool AnotherApplicationIsActive() {
#ifdef FENTO_HAVE_XCB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return true;
    xcb_connection_t* connection = x11->connection();
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (!screens.rem) return true;
    const xcb_window_t root = screens.data->root;
    const std::vector<xcb_window_t> active = RootWindows(connection, root, "_NET_ACTIVE_WINDOW");
    if (active.empty() || active.front() == 0) return false;  // no window is active: no other application either
    // Every window the program made, also one that has just been closed (a dialog the window
    // manager still names for a moment), carries the program's own resource base.
    if ((active.front() & ~setup->resource_id_mask) == setup->resource_id_base) return false;
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window->internalWinId() == active.front()) return false;
    // A window the window manager does not manage as an application's (its own, or one that
    // has gone) is no other application.
    const std::vector<xcb_window_t> clients = RootWindows(connection, root, "_NET_CLIENT_LIST");
    return std::find(clients.begin(), clients.end(), active.front()) != clients.end();
#else
    return true;
#endif
}

}  // namespace fento::gui
