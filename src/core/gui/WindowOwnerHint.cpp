#include "core/gui/WindowOwnerHint.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef FENTO_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace fento::gui {

void WriteWindowOwner(QWidget* window, QWidget* owner) {
#ifdef FENTO_HAVE_XCB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !window || !owner) return;
    const WId ownId = window->internalWinId();
    const WId ownerId = owner->window()->internalWinId();
    if (!ownId || !ownerId || ownId == ownerId) return;
    const auto ownerWindow = static_cast<xcb_window_t>(ownerId);
    xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(ownId),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &ownerWindow);
    xcb_flush(x11->connection());
#else
    (void)window;
    (void)owner;
#endif
}

void ClearWindowOwner(QWidget* window) {
#ifdef FENTO_HAVE_XCB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !window) return;
    const WId ownId = window->internalWinId();
    if (!ownId) return;
    xcb_connection_t* connection = x11->connection();
    const auto own = static_cast<xcb_window_t>(ownId);
    // Without any owner a dialog or tool window counts as owned by every main window of the
    // program; the program's client leader, a window never shown, is an owner that is none.
    static constexpr char LeaderName[] = "WM_CLIENT_LEADER";
    xcb_window_t leader = 0;
    if (xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, sizeof LeaderName - 1, LeaderName), nullptr)) {
        if (xcb_get_property_reply_t* reply = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, own, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr)) {
            if (reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
                std::memcpy(&leader, xcb_get_property_value(reply), sizeof leader);
            std::free(reply);
        }
        std::free(atom);
    }
    if (leader && leader != own)
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, own, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                            &leader);
    else
        xcb_delete_property(connection, own, XCB_ATOM_WM_TRANSIENT_FOR);
    xcb_flush(connection);
#else
    (void)window;
#endif
}

}  // namespace fento::gui
