// Reads, in one go, what the window manager shows of one program's windows: the stacking order,
// titles, whether each is shown, the client rectangles on the screen, the frame extents and the
// active window. The desktop tests call it at every poll; one small process is cheap enough to
// poll with on a loaded machine, where a dozen xprop calls per read are not.
//
// usage: fento_desktop_probe PID
// Prints, bottom of the stack first, one line per managed window of process PID:
//   id|title|hidden|x y w h|left right top bottom
// (hidden is 1 for a minimised or unmapped window), then "active|id|title" for the active window
// (id 0 when none).

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

std::vector<unsigned long> Cardinals(Display* display, Window window, const char* name, Atom type) {
    std::vector<unsigned long> values;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False, type,
                           &actualType, &format, &count, &after, &data) == Success && data) {
        if (format == 32) {
            const auto* longs = reinterpret_cast<const unsigned long*>(data);
            values.assign(longs, longs + count);
        }
        XFree(data);
    }
    return values;
}

std::string Title(Display* display, Window window) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 4096, False,
                           utf8, &actualType, &format, &count, &after, &data) == Success && data) {
        title.assign(reinterpret_cast<const char*>(data), count);
        XFree(data);
        return title;
    }
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

bool Hidden(Display* display, Window window) {
    const Atom hiddenState = XInternAtom(display, "_NET_WM_STATE_HIDDEN", False);
    for (unsigned long atom : Cardinals(display, window, "_NET_WM_STATE", XA_ATOM))
        if (atom == hiddenState) return true;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) return true;
    return attributes.map_state != IsViewable;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fento_desktop_probe PID\n");
        return 2;
    }
    const unsigned long pid = std::strtoul(argv[1], nullptr, 10);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "fento_desktop_probe: cannot open the display\n");
        return 2;
    }
    // Windows come and go while they are read; a vanished one is left out.
    XSetErrorHandler(IgnoreErrors);
    const Window root = DefaultRootWindow(display);
    for (unsigned long id : Cardinals(display, root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW)) {
        const Window window = id;
        const std::vector<unsigned long> owner = Cardinals(display, window, "_NET_WM_PID", XA_CARDINAL);
        if (owner.empty() || owner[0] != pid) continue;
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, window, &attributes)) continue;
        int x = 0, y = 0;
        Window child = None;
        XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
        std::vector<unsigned long> frame = Cardinals(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
        frame.resize(4, 0);
        std::printf("%lu|%s|%d|%d %d %d %d|%lu %lu %lu %lu\n", id, Title(display, window).c_str(),
                    Hidden(display, window) ? 1 : 0, x, y, attributes.width, attributes.height, frame[0],
                    frame[1], frame[2], frame[3]);
    }
    const std::vector<unsigned long> active = Cardinals(display, root, "_NET_ACTIVE_WINDOW", XA_WINDOW);
    const unsigned long activeId = active.empty() ? 0 : active[0];
    std::printf("active|%lu|%s\n", activeId, activeId ? Title(display, activeId).c_str() : "");
    XCloseDisplay(display);
    return 0;
}
