#include "core/gui/WindowOwnerHint.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef FENTO_HAVE_XCB
#include <xcb/xcb.h>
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

}  // namespace fento::gui
