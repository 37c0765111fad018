// Reads what the window manager shows of one program's windows: the stacking order, titles,
// whether each is shown, the client rectangles on the screen, the frame extents and the active
// window. The desktop tests read through it, and wait through it: a wait is one process with one
// X connection that reads again whenever the window manager announces a change (and at least
// every 100 ms) until the condition holds or the time is up. Starting a reader per poll cost
// more than the tests themselves on a loaded machine.
//
// usage: fento_desktop_probe PID
//        fento_desktop_probe PID wait SECONDS CONDITION [ARGUMENT]
// The first prints, bottom of the stack first, one line per managed window of process PID:
//   id|title|hidden|x y w h|left right top bottom
// (hidden is 1 for a minimised or unmapped window), then "active|id|title" for the active window
// (id 0 when none).
// The second returns 0 as soon as the condition holds, 1 when SECONDS have passed first (then it
// prints the last reads). Conditions:
//   shown GLOB    a shown window of the program has a title matching GLOB (as the shell's [[ == ]])
//   gone GLOB     no shown window of the program has such a title
//   gone-id ID    the window ID is no longer a shown window of the program
//   active GLOB   the active window's title matches GLOB
//   settle        the windows have come to rest: stacking, shown state, geometry, frames and
//                 the active window unchanged over five reads 100 ms apart, and the program has
//                 answered a ping sent since the last change (its event loop has caught up with
//                 the window manager). Titles do not count: a running calculation changes them.
//   wm            a window manager runs on the display (PID is not used)
//   exited        process PID has ended

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fnmatch.h>
#include <signal.h>
#include <sys/select.h>
#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

double Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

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

struct WindowRead {
    unsigned long Id = 0;
    std::string Title;
    bool Hidden = false;
    int X = 0, Y = 0, Width = 0, Height = 0;
    unsigned long Frame[4] = {0, 0, 0, 0};

    // Everything but the title.
    bool SamePlace(const WindowRead& other) const {
        return Id == other.Id && Hidden == other.Hidden && X == other.X && Y == other.Y && Width == other.Width &&
               Height == other.Height && std::memcmp(Frame, other.Frame, sizeof Frame) == 0;
    }
};

struct Read {
    std::vector<WindowRead> Windows;  // bottom of the stack first
    unsigned long Active = 0;
    std::string ActiveTitle;

    bool SamePlaces(const Read& other) const {
        if (Active != other.Active || Windows.size() != other.Windows.size()) return false;
        for (size_t n = 0; n < Windows.size(); ++n)
            if (!Windows[n].SamePlace(other.Windows[n])) return false;
        return true;
    }
};

// Windows come and go while they are read; a vanished one is left out.
Read ReadWindows(Display* display, unsigned long pid) {
    Read read;
    const Window root = DefaultRootWindow(display);
    for (unsigned long id : Cardinals(display, root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW)) {
        const Window window = id;
        const std::vector<unsigned long> owner = Cardinals(display, window, "_NET_WM_PID", XA_CARDINAL);
        if (owner.empty() || owner[0] != pid) continue;
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, window, &attributes)) continue;
        WindowRead entry;
        entry.Id = id;
        Window child = None;
        XTranslateCoordinates(display, window, root, 0, 0, &entry.X, &entry.Y, &child);
        entry.Width = attributes.width;
        entry.Height = attributes.height;
        std::vector<unsigned long> frame = Cardinals(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
        frame.resize(4, 0);
        std::copy(frame.begin(), frame.end(), entry.Frame);
        entry.Title = Title(display, window);
        entry.Hidden = Hidden(display, window);
        read.Windows.push_back(std::move(entry));
    }
    const std::vector<unsigned long> active = Cardinals(display, root, "_NET_ACTIVE_WINDOW", XA_WINDOW);
    read.Active = active.empty() ? 0 : active[0];
    if (read.Active) read.ActiveTitle = Title(display, read.Active);
    return read;
}

void Print(const Read& read) {
    for (const WindowRead& window : read.Windows)
        std::printf("%lu|%s|%d|%d %d %d %d|%lu %lu %lu %lu\n", window.Id, window.Title.c_str(), window.Hidden ? 1 : 0,
                    window.X, window.Y, window.Width, window.Height, window.Frame[0], window.Frame[1],
                    window.Frame[2], window.Frame[3]);
    std::printf("active|%lu|%s\n", read.Active, read.ActiveTitle.c_str());
}

bool Matches(const std::string& title, const char* glob) { return fnmatch(glob, title.c_str(), 0) == 0; }

bool TitleShown(const Read& read, const char* glob) {
    for (const WindowRead& window : read.Windows)
        if (!window.Hidden && Matches(window.Title, glob)) return true;
    return false;
}

bool IdShown(const Read& read, unsigned long id) {
    for (const WindowRead& window : read.Windows)
        if (!window.Hidden && window.Id == id) return true;
    return false;
}

// Ended, or ended and not yet waited for by its parent.
bool ProcessEnded(unsigned long pid) {
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return true;
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    FILE* stat = std::fopen(path.c_str(), "r");
    if (!stat) return false;
    char line[512] = {};
    const size_t length = std::fread(line, 1, sizeof line - 1, stat);
    std::fclose(stat);
    // "pid (name) S ...": the state follows the last ')'.
    const char* close = std::strrchr(line, ')');
    return length > 0 && close && close[1] == ' ' && close[2] == 'Z';
}

bool WindowManagerRuns(Display* display) {
    return !Cardinals(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
}

// Asks the program's window to answer a ping (the window manager's way of asking whether a
// program still handles its events); the answer comes to the root window.
void SendPing(Display* display, Window window, unsigned long token) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "_NET_WM_PING", False));
    event.xclient.data.l[1] = static_cast<long>(token);
    event.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// Waits for an event of the display or at most `seconds`; returns the token of a ping answer
// among the events that came (0 when none).
unsigned long WaitForEvents(Display* display, double seconds) {
    if (!XPending(display)) {
        const int fd = ConnectionNumber(display);
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval timeout{};
        timeout.tv_sec = static_cast<long>(seconds);
        timeout.tv_usec = static_cast<long>((seconds - static_cast<double>(timeout.tv_sec)) * 1e6);
        select(fd + 1, &readable, nullptr, nullptr, &timeout);
    }
    unsigned long answered = 0;
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    while (XPending(display)) {
        XEvent event{};
        XNextEvent(display, &event);
        if (event.type == ClientMessage && event.xclient.message_type == protocols &&
            static_cast<Atom>(event.xclient.data.l[0]) == ping)
            answered = static_cast<unsigned long>(event.xclient.data.l[1]);
    }
    return answered;
}

// Tokens of our pings, apart from the window manager's own serial numbers.
constexpr unsigned long FirstPingToken = 0x5e771e00;

int Wait(Display* display, unsigned long pid, double seconds, const std::string& condition, const char* argument) {
    const Window root = DefaultRootWindow(display);
    // Changes of the stacking and the active window, frames that move, and ping answers (sent
    // to the root window for structure notes) wake the wait up; anything else is seen at the
    // next read.
    XSelectInput(display, root, PropertyChangeMask | SubstructureNotifyMask | StructureNotifyMask);
    const double end = Now() + seconds;
    Read last, before;
    int sameReads = -1;
    unsigned long pingSent = 0, nextToken = FirstPingToken;
    bool pingAnswered = false;
    double pingTime = 0;
    for (;;) {
        bool done = false;
        if (condition == "wm") {
            done = WindowManagerRuns(display);
        } else if (condition == "exited") {
            done = ProcessEnded(pid);
        } else {
            const Read now = ReadWindows(display, pid);
            if (condition == "shown") done = TitleShown(now, argument);
            else if (condition == "gone") done = !TitleShown(now, argument);
            else if (condition == "gone-id") done = !IdShown(now, std::strtoul(argument, nullptr, 10));
            else if (condition == "active") done = now.Active && Matches(now.ActiveTitle, argument);
            else if (condition == "settle") {
                if (sameReads >= 0 && now.SamePlaces(last)) {
                    ++sameReads;
                } else {
                    sameReads = 0;
                    pingSent = 0;
                    pingAnswered = false;
                    before = std::move(last);
                }
                last = now;
                // A ping since the last change, sent again when its answer is long in coming.
                const WindowRead* target = nullptr;
                for (const WindowRead& window : last.Windows)
                    if (!window.Hidden) target = &window;
                if (!target) pingAnswered = true;
                else if (!pingAnswered && (!pingSent || Now() - pingTime > 2.0)) {
                    pingSent = nextToken++;
                    pingTime = Now();
                    SendPing(display, target->Id, pingSent);
                }
                done = sameReads >= 5 && pingAnswered;
            }
            if (condition != "settle") last = now;
        }
        if (done) return 0;
        if (Now() >= end) {
            if (condition == "settle") {
                std::printf("--- the last two reads before the windows stopped changing\n");
                Print(before);
            }
            Print(last);
            return 1;
        }
        if (condition == "settle") {
            // Reads 100 ms apart, so that five quiet reads cover half a second; ping answers
            // are taken in meanwhile.
            const double next = Now() + 0.1;
            for (double left = 0.1; left > 0; left = next - Now()) {
                const unsigned long answer = WaitForEvents(display, left);
                if (answer && answer == pingSent) pingAnswered = true;
            }
        } else {
            // Read again at the next change the window manager announces, or after 100 ms.
            WaitForEvents(display, 0.1);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool wait = argc >= 5 && std::strcmp(argv[2], "wait") == 0;
    if (argc != 2 && !wait) {
        std::fprintf(stderr, "usage: fento_desktop_probe PID [wait SECONDS CONDITION [ARGUMENT]]\n");
        return 2;
    }
    const unsigned long pid = std::strtoul(argv[1], nullptr, 10);
    if (wait) {
        const std::string condition = argv[4];
        const char* argument = argc > 5 ? argv[5] : "";
        const double seconds = std::strtod(argv[3], nullptr);
        if (condition == "exited" && ProcessEnded(pid)) return 0;
        Display* display = XOpenDisplay(nullptr);
        if (!display) {
            std::fprintf(stderr, "fento_desktop_probe: cannot open the display\n");
            return 2;
        }
        XSetErrorHandler(IgnoreErrors);
        const int result = Wait(display, pid, seconds, condition, argument);
        XCloseDisplay(display);
        return result;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "fento_desktop_probe: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    Print(ReadWindows(display, pid));
    XCloseDisplay(display);
    return 0;
}
