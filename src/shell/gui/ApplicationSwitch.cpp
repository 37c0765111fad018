#include "shell/gui/ApplicationSwitch.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#ifdef FENTO_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace fento::gui {

namespace {

#ifdef FENTO_HAVE_XCB
// The root window's _NET_ACTIVE_WINDOW, or 0 when it cannot be read.
xcb_window_t ActiveWindowOfWindowManager(xcb_connection_t* connection) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (!screens.rem) return 0;
    static constexpr char Name[] = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, sizeof Name - 1, Name), nullptr);
    if (!atom) return 0;
    const xcb_atom_t activeAtom = atom->atom;
    std::free(atom);
    if (activeAtom == XCB_ATOM_NONE) return 0;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, screens.data->root, activeAtom, XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    if (!reply) return 0;
    xcb_window_t active = 0;
    if (reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        std::memcpy(&active, xcb_get_property_value(reply), sizeof active);
    std::free(reply);
    return active;
}
#endif

}  // namespace

bool AnotherApplicationIsActive() {
#ifdef FENTO_HAVE_XCB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return true;
    const xcb_window_t active = ActiveWindowOfWindowManager(x11->connection());
    if (active == 0) return false;  // no window is active: no other application either
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window->internalWinId() == active) return false;
    return true;
#else
    return true;
#endif
}

}  // namespace fento::gui
