#include "core/gui/WindowOwnerHint.h"

#include "core/gui/WindowRoles.h"
#include "core/gui/XcbAtom.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>
#include <QWindow>

#ifdef FENTO_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#endif

namespace fento::gui {

#ifdef FENTO_HAVE_XCB
namespace {

// Reads the messages that ask the window manager to minimise a window. They go to the root
// window for whoever listens to its children's changes; the program listens on a connection of
// its own, because on the connection it draws with, Qt would take every frame that moves on the
// desktop for a change of the screens.
class MinimiseRequestReader : public QObject {
public:
    MinimiseRequestReader(xcb_connection_t* connection, xcb_atom_t changeState)
        : QObject(qApp), connection_(connection), changeState_(changeState) {
        notifier_ = new QSocketNotifier(xcb_get_file_descriptor(connection), QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &MinimiseRequestReader::Read);
    }
    ~MinimiseRequestReader() override {
        notifier_->setEnabled(false);
        xcb_disconnect(connection_);
    }

    void Read() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
                if (message->type == changeState_ && message->format == 32 && message->data.data32[0] == IconicState)
                    Note(message->window);
            }
            std::free(event);
        }
        if (xcb_connection_has_error(connection_)) notifier_->setEnabled(false);
    }

    QWidget* Take() {
        Read();
        QWidget* asked = std::exchange(asked_, nullptr);
        // A request the window manager did not carry out (a window it does not minimise) is
        // not left waiting for the next time the main window is minimised.
        if (!asked || !asked->isVisible() || askedAt_.elapsed() > RequestLifeMs) return nullptr;
        return asked;
    }

private:
    static constexpr std::uint32_t IconicState = 3;
    static constexpr qint64 RequestLifeMs = 5000;

    void Note(xcb_window_t id) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->internalWinId() != id) continue;
            // The program minimises its windows by the same message; it has set their state
            // already when the message comes back here. Apart from the main window, a window
            // without an owner among the program's windows (one minimised alone) is minimised
            // by itself: nothing is to be told apart. The main window is noted even when it is
            // minimised already: on a busy desktop the window manager's answer can reach the
            // program before the request is read here, and the main window asked for (by a
            // taskbar or by the program) takes every window with it all the same.
            if (window->isVisible() &&
                (window == ProgramMainWindow() || (!window->isMinimized() && HasProgramOwner(id)))) {
                asked_ = window;
                askedAt_.start();
            }
            return;
        }
    }

    bool HasProgramOwner(xcb_window_t id) {
        xcb_window_t owner = 0;
        if (xcb_get_property_reply_t* reply = xcb_get_property_reply(
                connection_, xcb_get_property(connection_, 0, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1),
                nullptr)) {
            if (reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
                std::memcpy(&owner, xcb_get_property_value(reply), sizeof owner);
            std::free(reply);
        }
        if (!owner) return false;
        for (const QWidget* window : QApplication::topLevelWidgets())
            if (window->internalWinId() == owner) return window->isVisible();
        return false;
    }

    xcb_connection_t* connection_;
    xcb_atom_t changeState_;
    QSocketNotifier* notifier_ = nullptr;
    QPointer<QWidget> asked_;
    QElapsedTimer askedAt_;
};

QPointer<MinimiseRequestReader> minimiseRequests;

}  // namespace
#endif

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

void WatchMinimiseRequests() {
#ifdef FENTO_HAVE_XCB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (minimiseRequests || !x11 || !x11->connection()) return;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (; screens.rem && screenNumber > 0; --screenNumber) xcb_screen_next(&screens);
    const xcb_atom_t changeState = InternAtom(connection, "WM_CHANGE_STATE");
    if (!screens.rem || changeState == XCB_ATOM_NONE) {
        xcb_disconnect(connection);
        return;
    }
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screens.data->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    minimiseRequests = new MinimiseRequestReader(connection, changeState);
#endif
}

QWidget* TakeMinimiseRequest() {
#ifdef FENTO_HAVE_XCB
    return minimiseRequests ? minimiseRequests->Take() : nullptr;
#else
    return nullptr;
#endif
}

bool AskWindowManagerToMinimise(QWidget* window) {
#ifdef FENTO_HAVE_XCB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !window || !window->isVisible()) return false;
    const QWindow* handle = window->windowHandle();
    const WId id = window->internalWinId();
    if (!handle || !handle->isVisible() || !id) return false;
    xcb_connection_t* connection = x11->connection();
    const xcb_atom_t changeState = InternAtom(connection, "WM_CHANGE_STATE");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (changeState == XCB_ATOM_NONE || !screen) return false;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(id);
    message.type = changeState;
    message.data.data32[0] = 3;  // iconic
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    return true;
#else
    (void)window;
    return false;
#endif
}

bool AskWindowManagerToRestore(QWidget* window) {
#ifdef FENTO_HAVE_XCB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !window || !window->isVisible()) return false;
    const WId id = window->internalWinId();
    if (!id) return false;
    // Mapping an iconic window is how its program asks for it back; a mapped one stays as it is.
    xcb_map_window(x11->connection(), static_cast<xcb_window_t>(id));
    xcb_flush(x11->connection());
    return true;
#else
    (void)window;
    return false;
#endif
}

}  // namespace fento::gui
