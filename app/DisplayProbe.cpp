/*
 * Finds out before Qt starts whether a display opens. The X probe makes and drops an xcb
 * connection, and the Wayland probe connects a Unix socket and closes it, so nothing is kept
 * between calls. ChooseDisplay uses these probes with the platform list and the plugin flag to
 * fill a DisplayChoice. NoDisplayLine then turns an unusable choice's Why into the line the
 * windowed program prints.
 */
#include "DisplayProbe.h"

#include <cstring>
#include <string_view>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#ifdef FENTO_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace fento::app {

namespace {

bool Set(const char* text) { return text != nullptr && *text != '\0'; }

// Drops each name's options and any empty entry: "xcb:a=1;;wayland" gives xcb and wayland. The
// views point into list's own storage.
std::vector<std::string_view> PlatformNames(std::string_view list) {
    std::vector<std::string_view> names;
    while (!list.empty()) {
        const auto semicolon = list.find(';');
        std::string_view name = list.substr(0, semicolon);
        // "xcb:option=value" names xcb with options.
        name = name.substr(0, name.find(':'));
        if (!name.empty()) names.push_back(name);
        if (semicolon == std::string_view::npos) break;
        list.remove_prefix(semicolon + 1);
    }
    return names;
}

}  // namespace

bool XDisplayOpens(const char* display) {
    if (!Set(display)) return false;
#ifdef FENTO_HAVE_XCB
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    const bool opened = connection != nullptr && xcb_connection_has_error(connection) == 0;
    if (connection) xcb_disconnect(connection);
    return opened;
#else
    // Without the X library nothing can be asked: the display is taken at its word.
    return true;
#endif
}

bool WaylandDisplayOpens(const char* waylandDisplay, const char* runtimeDir) {
    if (!Set(waylandDisplay)) return false;
    std::string path = waylandDisplay;
    // A bare name is joined to the runtime folder, so "wayland-0" under "/run/user/1000" becomes
    // "/run/user/1000/wayland-0". A name starting with '/' is used as it is.
    if (path.front() != '/') {
        if (!Set(runtimeDir)) return false;
        path = std::string(runtimeDir) + "/" + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must fit with its terminating null; a longer one counts as not opening rather than
    // being cut.
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // Only whether something accepts is tested; the socket is closed at once.
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

DisplayChoice ChooseDisplay(const DisplayEnvironment& environment) {
    DisplayChoice choice;
    const auto xOpens = [&] { return XDisplayOpens(environment.Display); };
    const auto waylandOpens = [&] {
        return environment.WaylandPluginPresent &&
               WaylandDisplayOpens(environment.WaylandDisplay, environment.RuntimeDir);
    };
    const auto unusable = [&] {
        std::string why;
        // Names each variable that is set, joined by " and ", as in "DISPLAY=:0 and
        // WAYLAND_DISPLAY=wayland-0 cannot be opened".
        if (Set(environment.Display)) why = std::string("DISPLAY=") + environment.Display;
        if (Set(environment.WaylandDisplay))
            why += (why.empty() ? "" : " and ") + std::string("WAYLAND_DISPLAY=") + environment.WaylandDisplay;
        choice.Why = why.empty() ? "neither DISPLAY nor WAYLAND_DISPLAY is set" : why + " cannot be opened";
        return choice;
    };
    if (Set(environment.ChosenPlatform)) {
        // A platform that needs no display (offscreen, vnc, ...) is taken as chosen; one that
        // does is usable when its display opens.
        for (const std::string_view name : PlatformNames(environment.ChosenPlatform)) {
            const bool x = name == "xcb";
            const bool wayland = name.starts_with("wayland");
            // The first usable name in the list wins; if none is usable, the choice is unusable.
            if ((!x && !wayland) || (x && xOpens()) || (wayland && waylandOpens())) {
                choice.Usable = true;
                return choice;
            }
        }
        return unusable();
    }
    const bool x = xOpens();
    const bool wayland = waylandOpens();
    if (!x && !wayland) return unusable();
    choice.Usable = true;
    // Where only one of them opens, Qt is told to take that one rather than its default.
    if (x != wayland) choice.Platform = x ? "xcb" : "wayland";
    return choice;
}

std::string NoDisplayLine(const DisplayChoice& choice, const char* problemFile) {
    // With no file named, the example uses "problem.dat".
    const std::string problem = Set(problemFile) ? problemFile : "problem.dat";
    return "FENTO needs a display for its windows, and there is none (" + choice.Why +
           "). A batch job runs without one, for example: fento " + problem + " s nowait";
}

}  // namespace fento::app
